#pragma once

#include "core/app/AppSettings.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/CommandLine.h"
#include "core/app/FolderTable.h"
#include "core/base/Environment.h"

#include <memory>
#include <string>
#include <vector>

namespace gs {

class InstanceChannel;
class Registry;
class ShellIntegration;
class TAcceleratedIniFile;
class TTranslation;
class UserPrompt;

// How this run of the program goes on after start-up.
enum class RunMode {
    Forward,   // another instance runs and was given the command line; end
    Uninstall, // the shell registrations were removed; end
    Install,   // an installer's call: end, leaving a complete settings file
    Converter, // the main window without border and size
    Normal,
};

// The process as a whole: start-up, the settings file, the folder table, the
// identity and the run mode, and the shutdown that writes the settings back.
// The editor's main() and the tests drive it; it holds no window.
class Application {
public:
    // `applicationFolder` holds the program's data; `settingsFileName` is the
    // path of gsm.ini. The collaborators must outlive the Application.
    Application(std::string applicationFolder, std::string settingsFileName, const Registry& registry,
                ShellIntegration& shell, InstanceChannel& instances,
                EnvironmentLookup environment = SystemEnvironment());
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Where start-up reports a language that has no language file; without
    // a prompt the report goes to the debug log only. Not owned.
    void SetPrompt(UserPrompt* prompt) { FPrompt = prompt; }

    // Opens the settings and the language, builds the folder table and the
    // identity, reads the settings and decides how the run goes on.
    // `arguments` are those after the program name. In uninstall mode the
    // shell registrations are removed here.
    RunMode Startup(const std::vector<std::string>& arguments);

    // Writes the language file and the settings back and flushes the settings
    // file; runs in every mode, once. False when the file could not be
    // written (the reason goes to the debug log) or start-up never ran.
    bool Shutdown();

    RunMode Mode() const { return FMode; }
    const TCommandLineSwitches& Switches() const { return FSwitches; }
    const std::vector<std::string>& Arguments() const { return FArguments; }
    // The settings file; valid from Startup to Shutdown, throws gs::Exception outside.
    TAcceleratedIniFile& Settings();
    bool SettingsOpen() const { return FSettings != nullptr; }
    TAppSettings& AppSettings() { return FAppSettings; }
    const TFolderTable& Folders() const { return FFolders; }
    // The registry the folders were looked up in.
    const Registry& SystemRegistry() const { return FRegistry; }
    // The running program's identity, which Startup sets from the settings.
    const ApplicationIdentity& Identity() const { return CurrentApplicationIdentity(); }
    // The language of this run; valid from Startup to Shutdown, throws gs::Exception outside.
    TTranslation& Translation();
    // The name of the file of link menus in the LANGUAGE folder.
    const std::string& LinkListFileName() const { return FLinkListFileName; }
    ShellIntegration& Shell() { return FShell; }

private:
    void BuildFolderTable();
    RunMode DecideRunMode();

    std::string FApplicationFolder;
    std::string FSettingsFileName;
    const Registry& FRegistry;
    ShellIntegration& FShell;
    InstanceChannel& FInstances;
    EnvironmentLookup FEnvironment;
    UserPrompt* FPrompt = nullptr;

    std::vector<std::string> FArguments;
    TCommandLineSwitches FSwitches;
    RunMode FMode = RunMode::Normal;
    std::unique_ptr<TAcceleratedIniFile> FSettings;
    TAppSettings FAppSettings;
    TFolderTable FFolders;
    std::string FLinkListFileName;
    std::unique_ptr<TTranslation> FTranslation; // refers to FSettings and FFolders
};

} // namespace gs
