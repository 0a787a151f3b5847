#pragma once

#include <string>
#include <vector>

namespace gs {

class TCustomIniFile;

// Settings sections of the folders recently used by batch commands.
inline constexpr const char* BatchSourcesSection = "BatchSources";
inline constexpr const char* BatchTargetsSection = "BatchTargets";

// The folders stored under "Folder0", "Folder1", ... of the section, up to
// the first missing key; the first is the folder last used.
std::vector<std::string> LoadFolderHistory(const TCustomIniFile& settings, const std::string& section);

// Stores the history with `current` first when it names an existing folder,
// then every other entry of `history` (compared without regard to case) in
// order. Entries that no longer exist are kept.
void StoreFolderHistory(TCustomIniFile& settings, const std::string& section, const std::string& current,
                        const std::vector<std::string>& history);

} // namespace gs
