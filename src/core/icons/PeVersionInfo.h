#pragma once

#include "core/icons/BinaryReading.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace gs {

// The version strings ReadVersionString knows, by index.
inline constexpr std::array<const char*, 10> VersionStringNames = {
    "CompanyName",      "FileDescription", "FileVersion", "InternalName",   "LegalCopyright",
    "LegalTradeMarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments"};

// Version string `index` (into VersionStringNames) of a PE file, from the
// "\StringFileInfo\" block of the first language and code page that
// "\VarFileInfo\Translation" lists. None when the index is out of range, the
// file cannot be read or is not a PE file, or it has no version resource, no
// translation, no block for that translation or no such string. A string
// present but empty is returned empty.
std::optional<std::string> ReadVersionString(const std::filesystem::path& fileName, int index);
// The same on a file already in memory.
std::optional<std::string> ReadVersionStringFromBytes(TByteSpan bytes, int index);

} // namespace gs
