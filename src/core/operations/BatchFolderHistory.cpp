#include "core/operations/BatchFolderHistory.h"

#include "core/base/TextCase.h"
#include "core/ini/AcceleratedIniFile.h"

#include <filesystem>

namespace gs {

namespace {

std::string FolderKey(std::size_t number) { return "Folder" + std::to_string(number); }

} // namespace

std::vector<std::string> LoadFolderHistory(const TCustomIniFile& settings, const std::string& section)
{
    std::vector<std::string> folders;
    for (;;) {
        std::string folder = settings.ReadString(section, FolderKey(folders.size()), std::string(AbsenceMarker));
        if (folder == AbsenceMarker)
            return folders;
        folders.push_back(std::move(folder));
    }
}

void StoreFolderHistory(TCustomIniFile& settings, const std::string& section, const std::string& current,
                        const std::vector<std::string>& history)
{
    // Numbers start at 0 whether or not the current folder is stored, and
    // the section is rewritten whole: reading stops at the first missing
    // number, so a gap or a stale tail would lose or resurrect folders.
    settings.EraseSection(section);
    std::size_t number = 0;
    std::error_code error;
    if (!current.empty() && std::filesystem::is_directory(current, error))
        settings.WriteString(section, FolderKey(number++), current);
    for (const std::string& folder : history)
        if (!SameText(folder, current))
            settings.WriteString(section, FolderKey(number++), folder);
}

} // namespace gs
