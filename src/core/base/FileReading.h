#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

// Reading whole files. Every reader of a whole file goes through here, so
// that a failure reads the same wherever it happens:
//   "NAME is a folder, not a file", "cannot open NAME: REASON",
//   "cannot read NAME: REASON".
namespace gs {

// The bytes of the file. Throws EFileError with one of the texts above.
std::string ReadWholeFile(const std::filesystem::path& fileName);

// The bytes of the file, or nothing when there is no such file (a missing
// folder on the way counts as missing too). Throws EFileError for any other
// failure.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& fileName);

// The bytes of a whole file, mapped rather than read: programs run to
// megabytes of which the icons are a small part, and copying them all costs
// more than decoding the icons. Readers copy what they keep, so a mapping
// lives only while a file is loaded. (A file cut short by another program
// during that time ends the process with SIGBUS, as with any program that
// maps its input.) Throws EFileError with one of the texts above.
class TMappedFile {
public:
    explicit TMappedFile(const std::filesystem::path& fileName);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    std::span<const std::uint8_t> Bytes() const { return {FData, FSize}; }

private:
    const std::uint8_t* FData = nullptr;
    std::size_t FSize = 0;
};

} // namespace gs
