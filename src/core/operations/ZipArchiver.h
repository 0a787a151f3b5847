#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// What unpacking an archive did: the files written and, one sentence each,
// the entries that were refused.
struct TUnzipReport {
    std::size_t FilesWritten = 0;
    std::vector<std::string> Refused;
};

// Unpacks and packs zip archives for the batch commands. The program only
// needs whole archives: every file out into a folder, a whole folder in.
class ZipArchiver {
public:
    virtual ~ZipArchiver() = default;

    // Writes every file of the archive under `targetFolder`, keeping the
    // archive's folders. Entries whose names would land outside the folder,
    // symbolic links and oversized entries are refused and listed in the
    // report; nothing is written for them. Throws EFileError when the archive
    // cannot be opened or a file cannot be written.
    virtual TUnzipReport UnZipFiles(const std::filesystem::path& targetFolder,
                                    const std::filesystem::path& archivePath) = 0;
    // Packs every file under `folder` (subfolders included, names relative to
    // it) into a new archive that replaces `archivePath` only once it is
    // complete. Returns the number of files packed; throws EFileError.
    virtual std::size_t ZipFiles(const std::filesystem::path& archivePath,
                                 const std::filesystem::path& folder) = 0;
};

// Where an archive entry of this name belongs under `targetFolder`, or
// nothing when the name is empty, absolute (also "C:" and "\\" forms), or
// climbs out with "..". Backslashes count as folder separators, as archives
// made on Windows use them. A name ending in a separator is a folder.
std::optional<std::filesystem::path> ZipEntryTarget(const std::filesystem::path& targetFolder,
                                                    std::string_view entryName);

} // namespace gs
