#pragma once

#include "core/imaging/ImageProcessingRecolour.h"
#include "core/operations/BatchProcessing.h"

#include <string>
#include <vector>

namespace gs {

class ZipArchiver;

// The marker that the maker's cursor themes carry in their archive names.
inline constexpr const char* CursorThemeMarker = ".hgcursors";

// Whether the archive is a cursor theme (its file name holds the marker, in
// any case); such archives are not recoloured.
bool IsCursorThemeArchive(const std::string& archivePath);
// The text telling the user that a cursor theme is not recoloured.
std::string CursorThemeRefusal(const std::string& archivePath);

// The save question's filter for an archive with this extension (".zip"):
// "%s Files (*%s)|*%s|All Files (*.*)|*.*" with the extension in all three places.
std::string ZipSaveFilter(const std::string& extension);

// An archive unpacked into a fresh work folder of its own under the
// temporary folder, removed with everything in it when the object goes.
// The folder is always a new one, so no folder of the user's is ever
// written into or removed.
class TUnpackedArchive {
public:
    // Unpacks `archive`; throws EFileError when no work folder can be made or
    // the archive cannot be read (the work folder is removed again).
    TUnpackedArchive(const std::string& archive, const std::string& temporaryFolder, ZipArchiver& zip);
    ~TUnpackedArchive();
    TUnpackedArchive(const TUnpackedArchive&) = delete;
    TUnpackedArchive& operator=(const TUnpackedArchive&) = delete;

    // The folder holding the archive's files, with a trailing delimiter.
    const std::string& Folder() const { return FFolder; }
    // The entries that were refused (names outside the folder, links, too large).
    const std::vector<std::string>& Refused() const { return FRefused; }
    // The pictures, .ico icons and .icl libraries among the files, sub-folders
    // included, as full paths sorted by name.
    std::vector<std::string> RecolourableFiles() const;

private:
    std::string FWorkFolder;
    std::string FFolder;
    std::vector<std::string> FRefused;
};

// Recolours `files` of the unpacked archive in place and packs the whole
// folder into `archiveTarget`; Written counts the files recoloured into it.
// Nothing is packed, an existing archive there stays as it was and Written
// is 0, when the batch was cancelled, a file could not be recoloured or no
// file was: the report's last problem says why.
TBatchReport RecolourUnpackedArchive(const TUnpackedArchive& unpacked, const std::vector<std::string>& files,
                                     const RecolourSettings& settings, const std::string& archiveTarget,
                                     ZipArchiver& zip, const TBatchEnvironment& environment);

} // namespace gs
