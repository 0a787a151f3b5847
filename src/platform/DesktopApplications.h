#pragma once

#include "core/app/Preferences.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// The arguments of a desktop entry's Exec value (still escaped as a key-file
// string) to open `file`: the key-file escapes and the Exec quoting are
// undone, %f %F %u %U become the file, %% a percent sign, and the other field
// codes are dropped; without a file code the file is appended. Nothing when
// the value is empty or its quoting is broken.
std::optional<std::vector<std::string>> ExecArguments(std::string_view exec, const std::string& file);

// The application folders in the order a desktop looks into them:
// $XDG_DATA_HOME (else ~/.local/share) then $XDG_DATA_DIRS (else
// /usr/local/share and /usr/share), each followed by "applications".
std::vector<std::filesystem::path> ApplicationFolders();

// The desktop entry with this id (its file name) in the first application
// folder that has it; nothing when there is none.
std::optional<std::filesystem::path> FindDesktopEntry(const std::string& desktopId,
                                                      const std::vector<std::filesystem::path>& folders);

// The desktop id of the program the desktop opens the file's type with
// (`xdg-mime query default`, given at most two seconds): empty when none is
// assigned, nothing when the desktop could not be asked.
std::optional<std::string> DefaultApplicationOf(const std::string& file);

// The shown applications of the folders (Type=Application, not NoDisplay or
// Hidden); an id found in an earlier folder hides the same id in later ones.
std::vector<TDesktopApplication> InstalledApplications(const std::vector<std::filesystem::path>& folders);

} // namespace gs
