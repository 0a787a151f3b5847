/*
 * Recolours the files inside a zip archive. TUnpackedArchive unpacks the archive into a fresh work
 * folder and deletes that folder when it is destroyed. RecolourUnpackedArchive must be called
 * while that object is alive: it recolours the chosen files in place and repacks the folder only
 * when every file succeeded. Cursor-theme archives are recognised by their file name and get a
 * refusal text instead.
 */
#include "core/operations/ZipRecolouring.h"

#include "core/base/Exceptions.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/TextCase.h"
#include "core/operations/BatchFileLists.h"
#include "core/operations/ZipArchiver.h"


namespace gs {

bool IsCursorThemeArchive(const std::string& archivePath)
{
    // The file name is lower-cased before the search, so the marker matches in any case.
    return AsciiLowerCase(ExtractFileName(archivePath)).find(CursorThemeMarker) != std::string::npos;
}

std::string CursorThemeRefusal(const std::string& archivePath)
{
    return ExtractFileName(archivePath) +
           " is a cursor theme. Cursor themes are not recoloured here: their pictures are cursors, not icons.";
}

std::string ZipSaveFilter(const std::string& extension)
{
    // The extension fills all three placeholders of the localized filter text.
    return FillInText(LocalText(GeneralText::tgZipRecolorFileSaveFilter), {extension, extension, extension});
}

TUnpackedArchive::TUnpackedArchive(const std::string& archive, const std::string& temporaryFolder, ZipArchiver& zip)
    : FWorkFolder(CreateWorkFolder(archive, temporaryFolder)), FFolder(FWorkFolder + "files/")
{
    // A throwing constructor never reaches the destructor, so the work folder is removed here
    // before the exception is rethrown.
    try {
        FRefused = zip.UnZipFiles(FFolder, archive).Refused;
    } catch (...) {
        DeleteFolderTree(FWorkFolder);
        throw;
    }
}

TUnpackedArchive::~TUnpackedArchive() { DeleteFolderTree(FWorkFolder); }

std::vector<std::string> TUnpackedArchive::RecolourableFiles() const { return RecolourableFilesOf(FFolder, true); }

TBatchReport RecolourUnpackedArchive(const TUnpackedArchive& unpacked, const std::vector<std::string>& files,
                                     const RecolourSettings& settings, const std::string& archiveTarget,
                                     ZipArchiver& zip, const TBatchEnvironment& environment)
{
    TBatchReport report = RecolourFilesInPlace(files, settings, environment);
    // An archive packed now would hold a mix of recoloured and original files.
    const char* notPacked = nullptr;
    // The order of the checks decides which reason is reported: a cancellation comes before failed
    // files, and failed files come before a batch that changed nothing.
    if (report.Cancelled)
        notPacked = "the batch was cancelled";
    else if (!report.Problems.empty())
        notPacked = "not every file could be recoloured";
    else if (report.Written == 0)
        notPacked = "no file was recoloured";
    if (notPacked != nullptr) {
        report.Problems.push_back(archiveTarget + ": not written, " + notPacked + ".");
        // Written drops to 0 because none of the recoloured files reached an archive.
        report.Written = 0;
        return report;
    }
    try {
        zip.ZipFiles(archiveTarget, unpacked.Folder());
    } catch (const std::exception& failure) {
        // A packing failure becomes the report's last problem instead of propagating; the
        // recoloured files remain only in the work folder.
        report.Problems.push_back(archiveTarget + ": " + failure.what());
        report.Written = 0;
    }
    return report;
}

} // namespace gs
