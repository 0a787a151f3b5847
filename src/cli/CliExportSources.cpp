/*
 * Reads the source of an export command, either a picture or any icon container, into a
 * TExportSource that lists each icon with its pictures in all sizes, and writes the produced files
 * into a folder. Pictures are recognised by name before any icon reading is tried. Everything else
 * goes through LoadIconSource, where file problems and unreadable icons become warnings unless no
 * icon is left. WriteExportFolder commits only after every file has been written, so a failure
 * partway through leaves TOutputFolder to remove what it made.
 */
#include "cli/CliExportSources.h"

#include "cli/CliIconFiles.h"
#include "core/icons/BitmapList.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/operations/BatchProcessing.h"

#include <filesystem>

namespace gs {

namespace {

bool IsPictureName(const std::string& fileName)
{
    return ImageKindOfFileName(fileName) != ikOther || ReadVectorSource(fileName).has_value();
}

} // namespace

TExportSource LoadExportSource(const std::string& argument, std::string_view command, TCliOutput& err)
{
    TExportSource source;
    if (IsPictureName(argument)) {
        source.Path = argument;
        source.IsPicture = true;
        std::error_code error;
        // The picture path does not go through LoadIconSource, so the file's existence is checked
        // here. The error_code overload does not throw.
        if (!std::filesystem::is_regular_file(argument, error))
            throw ECliError("no such file: " + argument);
        try {
            source.Vector = ReadVectorSource(argument);
            source.Icons.push_back({0, TIconPictureSizes::FromPicture(ReadIconPicture(argument, std::nullopt))});
        } catch (const std::exception& failure) {
            throw ECliError(argument + ": " + failure.what());
        }
        // A picture always counts as one icon, with index 0.
        source.IconCount = 1;
        return source;
    }
    const TIconSource icons = LoadIconSource(argument);
    for (const std::string& problem : icons.Problems)
        err << "glyphsmith-cli " << command << ": warning: " << icons.Path << ": " << problem << '\n';
    source.Path = icons.Path;
    // IconCount counts every icon in the file, including those not selected by FILE,N.
    source.IconCount = icons.Icons.Count();
    for (const std::size_t index : icons.Selected) {
        TMultiResIcon icon(*icons.Icons.Icons(index));
        // Icons with no readable image are skipped with a warning, not treated as errors.
        if (icon.Count() == 0) {
            err << "glyphsmith-cli " << command << ": warning: " << icons.Path << ": icon " << index
                << " has no image that can be read; left out\n";
            continue;
        }
        try {
            source.Icons.push_back({index, TIconPictureSizes::FromFormats(TBitmapList::CreateFromIcon(icon))});
        } catch (const std::exception& failure) {
            throw ECliError(icons.Path + ": icon " + std::to_string(index) + ": " + failure.what());
        }
    }
    // This is reached only when every selected icon was skipped, or when none was selected.
    if (source.Icons.empty())
        throw ECliError(icons.Path + " holds no icon to export");
    return source;
}

void WriteExportFolder(const std::string& folder, const TExportFiles& files)
{
    TOutputFolder output(folder);
    for (const TExportFile& file : files)
        output.Write(file.Path, file.Bytes);
    // If Write throws, Commit is skipped and the folder's destructor removes the files and folders
    // made so far.
    output.Commit();
}

} // namespace gs
