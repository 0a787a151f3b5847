/*
 * Implements extract: it loads an icon source named FILE or FILE,N, warns about images that could
 * not be read, and writes the selected icons into an output folder. With --ico they become icon or
 * cursor files; otherwise each image becomes one PNG file. The folder is committed only after
 * every write succeeds, so a failure removes what this run created. PNG writing runs one task per
 * image through RunParallelTasks, relying on TOutputFolder::Write accepting calls from several
 * threads.
 */
#include "cli/CliCommands.h"

#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"
#include "core/app/ApplicationIdentity.h"
#include "core/base/ParallelTasks.h"
#include "core/icons/IconDibCodec.h"
#include "core/imaging/PngUnit.h"

#include "cli/CliOutput.h"

namespace gs {

namespace {

struct TExtractOptions {
    std::string Input;
    std::string Folder;
    bool IconFiles = false;
};

TExtractOptions ParseExtractOptions(const std::vector<std::string>& arguments)
{
    TExtractOptions options;
    TOptionReader reader(arguments);
    while (reader.Next()) {
        if (reader.Is("-o")) {
            options.Folder = reader.Value("a folder");
        } else if (reader.Is("--ico")) {
            options.IconFiles = true;
        } else if (reader.IsOption()) {
            reader.RefuseOption();
        } else if (options.Input.empty()) {
            options.Input = reader.Argument();
        } else {
            throw ECliError("more than one input file given");
        }
    }
    if (options.Input.empty() || options.Folder.empty())
        throw ECliError("usage: extract FILE[,N] -o DIR [--ico]");
    return options;
}

// "<icon>-<format>-<W>x<H>-<BITS>.png", numbers counted from 0 in file order.
std::string PngFileName(std::size_t iconIndex, std::size_t formatIndex, const TIconImage& image)
{
    // For example, the third image of icon 2, 48x48 at 32 bits, becomes "2-2-48x48-32.png". The
    // two indexes keep the names unique without TUniqueNames.
    return std::to_string(iconIndex) + "-" + std::to_string(formatIndex) + "-" + std::to_string(image.PixelWidth()) +
           "x" + std::to_string(image.PixelHeight()) + "-" + std::to_string(image.BitCount()) + ".png";
}

// The PNG file of a format: its data as stored when that is such a file
// already, else its picture decoded and encoded.
std::string PngFileOf(const TIconSource& source, std::size_t iconIndex, std::size_t formatIndex,
                      const TIconImage& image, const std::string& software)
{
    const TByteBlock& data = image.Data();
    // Data already stored as an intact RGBA PNG is written byte for byte, which skips a decode and
    // a new encode.
    if (IsIntactRgbaPng(data))
        return std::string(data.begin(), data.end());
    TBitmap bitmap;
    try {
        bitmap = image.GetBitmap();
    } catch (const std::exception& error) {
        // A decoding failure is reported with the file, icon and format numbers, so the user can
        // find the bad image.
        throw ECliError(source.Path + ": icon " + std::to_string(iconIndex) + ", format " +
                        std::to_string(formatIndex) + ": " + error.what());
    }
    if (bitmap.PixelFormat() != pf32bit)
        bitmap.SetPixelFormat(pf32bit);
    return EncodePng(bitmap, software);
}

// Decoding and encoding the formats take most of the time; each format is
// a task of its own, so that a program's many icons use every core.
std::size_t WritePngFiles(const TIconSource& source, TOutputFolder& folder)
{
    struct TFormatRef {
        std::size_t IconIndex;
        std::size_t FormatIndex;
        const TIconImage* Image;
    };
    std::vector<TFormatRef> formats;
    // The list is built before any task starts, so each task only reads its own entry. The image
    // pointers stay valid because source is not changed while the tasks run.
    for (const std::size_t i : source.Selected) {
        const TMultiResIcon& icon = *source.Icons.Icons(i);
        for (std::size_t k = 0; k < icon.Count(); ++k)
            formats.push_back({i, k, icon.Images().Items(k)});
    }
    if (formats.empty())
        throw ECliError(source.Path + (source.Selected.empty() ? " holds no icons" : ": no image to extract"));
    // This is computed once and shared by every task, each of which passes it to EncodePng as the
    // software of its PNG.
    const std::string software = AboutLine();
    RunParallelTasks(formats.size(), [&](std::size_t index) {
        const TFormatRef& format = formats[index];
        folder.Write(PngFileName(format.IconIndex, format.FormatIndex, *format.Image),
                     PngFileOf(source, format.IconIndex, format.FormatIndex, *format.Image, software));
    });
    return formats.size();
}

} // namespace

int CommandExtract(const std::vector<std::string>& arguments, TCliOutput&, TCliOutput& err)
{
    const TExtractOptions options = ParseExtractOptions(arguments);
    const TIconSource source = LoadIconSource(options.Input);
    for (const std::string& problem : source.Problems)
        err << "glyphsmith-cli extract: warning: " << source.Path << ": " << problem << '\n';
    TOutputFolder folder(options.Folder);
    if (options.IconFiles)
        WriteIconFiles(source, folder, "extract", err);
    else
        WritePngFiles(source, folder);
    folder.Commit();
    return 0;
}

} // namespace gs
