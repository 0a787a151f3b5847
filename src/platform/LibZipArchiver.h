#pragma once

#include "core/operations/ZipArchiver.h"

#include <cstdint>

namespace gs {

// Zip archives through libzip.
class LibZipArchiver : public ZipArchiver {
public:
    // Entries larger than this are refused rather than unpacked, so that a
    // crafted archive cannot fill the disk.
    static constexpr std::uint64_t MaxEntrySize = std::uint64_t{1} << 31;

    TUnzipReport UnZipFiles(const std::filesystem::path& targetFolder,
                            const std::filesystem::path& archivePath) override;
    std::size_t ZipFiles(const std::filesystem::path& archivePath, const std::filesystem::path& folder) override;
};

} // namespace gs
