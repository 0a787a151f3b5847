#pragma once

#include "core/operations/ZipArchiver.h"

#include <cstdint>
#include <optional>

namespace gs {

class UserPrompt;
struct TZipFunctions;
struct TZipLibrary;

// Zip archives through libzip, which is opened and checked (CheckZipLibrary)
// when the first archive is handled, not before.
class LibZipArchiver : public ZipArchiver {
public:
    // Entries larger than this are refused rather than unpacked, so that a
    // crafted archive cannot fill the disk.
    static constexpr std::uint64_t MaxEntrySize = std::uint64_t{1} << 31;

    // Works with the process's libzip; `prompt` is told once when it cannot be used.
    explicit LibZipArchiver(UserPrompt& prompt);
    // Works with `library`, which must outlive the archiver.
    LibZipArchiver(UserPrompt& prompt, const TZipLibrary& library);

    // Both throw EFileError when libzip cannot be used, having told the
    // prompt the first time.
    TUnzipReport UnZipFiles(const std::filesystem::path& targetFolder,
                            const std::filesystem::path& archivePath) override;
    std::size_t ZipFiles(const std::filesystem::path& archivePath, const std::filesystem::path& folder) override;

private:
    // The checked functions; throws EFileError when libzip cannot be used.
    const TZipFunctions& Functions();

    UserPrompt& FPrompt;
    const TZipLibrary* FLibrary; // nullptr: the process's, opened on first use
    std::optional<bool> FUsable; // the check's answer, once asked
};

} // namespace gs
