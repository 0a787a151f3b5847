#pragma once

#include "core/base/Environment.h"

#include <string>

namespace gs {

// Where this installation of the program keeps its files.
class ApplicationPaths {
public:
    // The folders of the running process: the application folder is
    // $GLYPHSMITH_HOME when set, else PREFIX/share/glyphsmith when the
    // executable runs from an installation's PREFIX/bin, else the folder of
    // the executable (a build tree); the
    // settings live there when it is writable, else in the user's
    // configuration folder ($XDG_CONFIG_HOME/glyphsmith, default ~/.config/glyphsmith).
    static ApplicationPaths Detect(const EnvironmentLookup& environment = SystemEnvironment());

    ApplicationPaths(std::string programPath, std::string applicationFolder, std::string userConfigFolder,
                     bool applicationFolderWritable);

    // The executable itself.
    const std::string& ProgramPath() const { return FProgramPath; }
    // The folder of the program's data, with a trailing delimiter.
    const std::string& ApplicationFolder() const { return FApplicationFolder; }
    // $XDG_CONFIG_HOME/glyphsmith/ of this user.
    const std::string& UserConfigFolder() const { return FUserConfigFolder; }
    // The folder of gsm.ini, with a trailing delimiter.
    const std::string& SettingsFolder() const { return FSettingsFolder; }
    std::string SettingsFileName() const { return FSettingsFolder + "gsm.ini"; }
    // The stand-in of the registry: registry.ini in the user's configuration folder.
    std::string RegistryFileName() const { return FUserConfigFolder + "registry.ini"; }

    // Creates the settings folder when it is missing; false when it cannot be made.
    bool EnsureSettingsFolder() const;

private:
    std::string FProgramPath;
    std::string FApplicationFolder;
    std::string FUserConfigFolder;
    std::string FSettingsFolder;
};

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; with a trailing delimiter.
std::string UserConfigHome(const EnvironmentLookup& environment);

} // namespace gs
