/*
 * Maps a zip entry name to a path under a target folder. It gives nothing for names that are
 * empty, absolute, drive-qualified, contain a NUL or climb out with "..".
 */
#include "core/operations/ZipArchiver.h"

#include <algorithm>

namespace gs {

std::optional<std::filesystem::path> ZipEntryTarget(const std::filesystem::path& targetFolder,
                                                    std::string_view entryName)
{
    std::string name(entryName);
    std::replace(name.begin(), name.end(), '\\', '/');
    // Checked after the backslash conversion, so "\\server\x" has become "//server/x" and is
    // caught by the leading '/', and "C:" is caught as a drive letter.
    const bool driveLetter = name.size() >= 2 && name[1] == ':';
    if (name.empty() || name.front() == '/' || driveLetter || name.find('\0') != std::string::npos)
        return std::nullopt;

    std::filesystem::path relative;
    std::size_t start = 0;
    // Using `<=` lets the part after the last '/' be handled too. Empty and "." parts are dropped,
    // so "a//./b/" gives "a/b", while "icons\..\x" hits ".." and gives none.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part(name.data() + start, end - start);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            relative /= std::string(part);
        start = end + 1;
    }
    // Names made only of separators and dots, such as "./", leave nothing to write to.
    if (relative.empty())
        return std::nullopt;
    return targetFolder / relative;
}

} // namespace gs
