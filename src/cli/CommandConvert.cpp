/*
 * Implements convert, which makes one icon file from one picture, and batch create, which makes an
 * icon in one folder for each picture of another. Both read their arguments with
 * ParseConvertOptions. Convert needs exactly one input and -o; batch needs two folders and no -o.
 * Both warn about a left-out preset before doing any work.
 */
#include "cli/CliBatchOptions.h"
#include "cli/CliCommands.h"
#include "cli/CliIconFiles.h"

#include "core/app/ApplicationIdentity.h"
#include "core/base/MainThreadPoster.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/ImageProcessingPrimitives.h"

#include <filesystem>
#include "cli/CliOutput.h"

namespace gs {

namespace {

// The picture of the convert command; errors name the file, as the batch
// command's do.
TPicture ReadConvertPicture(const std::string& fileName, const TColor& transparentColour)
{
    std::error_code error;
    // The error_code overload keeps an unreadable path from throwing a filesystem error, so such a
    // path simply counts as no such file.
    if (!std::filesystem::is_regular_file(fileName, error))
        throw ECliError("no such file: " + fileName);
    // Any failure while reading is thrown again as ECliError with the file name in front, so the
    // user sees which file failed.
    try {
        return ReadIconPicture(fileName, transparentColour);
    } catch (const std::exception& failure) {
        throw ECliError(fileName + ": " + failure.what());
    }
}

} // namespace

int CommandConvert(const std::vector<std::string>& arguments, TCliOutput&, TCliOutput& err)
{
    const TConvertOptions options = ParseConvertOptions(arguments);
    if (options.Inputs.size() != 1 || options.Output.empty())
        throw ECliError("usage: convert IMAGE -o OUT.ico [--format WxHxBITS]...");
    if (!IsWritableIconFileName(options.Output))
        throw ECliError("the output must be an .ico, .cur or .icns file: " + options.Output);
    WarnPresetLeftOut("convert", options, err);
    // A picture without alpha takes fuchsia as transparent unless told otherwise.
    const TPicture picture = ReadConvertPicture(options.Inputs[0], options.TransparentColour.value_or(clFuchsia));
    CreateIconFromPicture(picture, options.Choices, std::filesystem::absolute(options.Output).string(),
                          CliTemporaryFolder(), CurrentImageWriteOptions(), options.Encoding);
    return 0;
}

int CommandBatch(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err)
{
    if (arguments.empty() || arguments[0] != "create")
        throw ECliError("usage: batch create SRC_DIR DST_DIR [convert options] [--overwrite]");
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // std::erase removes every copy of the flag and returns how many it removed. The flag is
    // therefore on if it appeared at least once, and ParseConvertOptions never sees it.
    const bool overwrite = std::erase(rest, std::string("--overwrite")) > 0;
    const TConvertOptions options = ParseConvertOptions(rest);
    if (options.Inputs.size() != 2 || !options.Output.empty())
        throw ECliError("usage: batch create SRC_DIR DST_DIR [convert options] [--overwrite]");
    if (!std::filesystem::is_directory(options.Inputs[0]))
        throw ECliError("no such folder: " + options.Inputs[0]);
    // This makes the destination and any missing parent folders, and does nothing when they
    // already exist. It throws a filesystem error when a folder cannot be made.
    std::filesystem::create_directories(options.Inputs[1]);

    WarnPresetLeftOut("batch", options, err);
    TCliBatch batch(overwrite);
    batch.SetIconEncoding(options.Encoding);
    const TBatchReport report = CreateIconsFromImages(options.Inputs[0], options.Inputs[1], options.Choices,
                                                      batch.Environment(), options.TransparentColour);
    out << IconsCreatedMessage(report.Written) << '\n';
    // The number of icons written goes to standard output; ReportBatch supplies the exit code from
    // the report.
    return ReportBatch("batch", report, err);
}

} // namespace gs
