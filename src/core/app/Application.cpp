#include "core/app/Application.h"

#include "core/app/DefinitionSetup.h"
#include "core/app/InstanceChannel.h"
#include "core/app/ShellAssociations.h"
#include "core/app/Translation.h"
#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"
#include "core/base/FileServices.h"
#include "core/document/AcceleratedDefinitionFile.h"
#include "core/ini/AcceleratedIniFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace gs {

namespace {

// The running instance works in another folder: a relative name is made
// absolute against this process's one; a name that cannot be made absolute stays as given.
std::string ForwardedPath(const std::string& name)
{
    if (name.empty())
        return name;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    return error ? name : absolute.string();
}

} // namespace

Application::Application(std::string applicationFolder, std::string settingsFileName,
                         const Registry& registry, ShellIntegration& shell, InstanceChannel& instances,
                         EnvironmentLookup environment)
    : FApplicationFolder(IncludeTrailingPathDelimiter(applicationFolder)),
      FSettingsFileName(std::move(settingsFileName)),
      FRegistry(registry),
      FShell(shell),
      FInstances(instances),
      FEnvironment(std::move(environment))
{
}

Application::~Application() = default;

RunMode Application::Startup(const std::vector<std::string>& arguments)
{
    FArguments = arguments;
    FSwitches = ParseCommandLineSwitches(arguments);

    FFolders.Clear();
    FFolders.SetPath(Folder::TGM, FApplicationFolder);
    FFolders.SetPath(Folder::TEMP, TemporaryFolder(FEnvironment));

    // A missing settings file is no error: every read gives its default and
    // the file is created when the settings are written back.
    FSettings = std::make_unique<TAcceleratedIniFile>(FSettingsFileName, IniOptions::Settings);
    FLinkListFileName = "gsm_links.cfg";
    // The language sets the LANGUAGE folder and translates the built-in texts.
    FTranslation = std::make_unique<TTranslation>(FApplicationFolder, ExtractFilePath(FSettingsFileName), *FSettings,
                                                  FFolders, FPrompt);
    FTranslation->OpenLanguage();

    SetCurrentApplicationIdentity(ApplicationIdentity(ReadEditionName(*FSettings)));

    SetApplicationFolders(FFolders, FApplicationFolder);
    ResetUntitledNumbers();
    ReadAppSettings(*FSettings, FAppSettings);
    ReadPathSettings(*FSettings, FFolders);
    DebugLog::SetDebugMode(FAppSettings.Debug);

    LookUpRegistryFolders(FFolders, FRegistry, FApplicationFolder, FEnvironment);
    FFolders.AddTrailingDelimiters();
    // Documents opened from now on read their definitions from the language
    // folder; the windows add a prompt for a missing definition file.
    SetDefinitionEnvironment(MakeDefinitionEnvironment(FFolders, &FAppSettings, nullptr));

    FMode = DecideRunMode();
    if (FMode == RunMode::Uninstall)
        RemoveShellRegistrations(FShell);
    return FMode;
}

RunMode Application::DecideRunMode()
{
    // An installer's or uninstaller's call does its own work even while the
    // program runs; handing "/uninstall" to the running instance as a file to
    // open would leave the registrations in place.
    if (FSwitches.UninstallMode)
        return RunMode::Uninstall;
    if (FSwitches.InstallMode)
        return RunMode::Install;
    if (FInstances.ForwardToRunningInstance("BringToFront", std::string())) {
        // A switch is no file: handed on, the running instance would report it as missing.
        if (const std::string file = FileArgument(FArguments); !file.empty())
            FInstances.ForwardToRunningInstance("OpenSkin", ForwardedPath(file));
        return RunMode::Forward;
    }
    return FSwitches.ConverterMode ? RunMode::Converter : RunMode::Normal;
}

bool Application::Shutdown()
{
    if (!FSettings)
        return false;
    // The definitions refer to the settings and folders of this run.
    ClearDefinitions();
    SetDefinitionEnvironment({});
    // Closing the language writes its file back, with every key it lacked.
    FTranslation.reset();
    // An installation leaves every setting in the file, so that users and
    // administrators find them all.
    const auto scope = FMode == RunMode::Install ? SettingsWriteScope::EveryKey : SettingsWriteScope::Shutdown;
    WriteAppSettings(*FSettings, FAppSettings, FFolders, scope);
    bool written = true;
    try {
        FSettings->UpdateFile();
    } catch (const Exception& error) {
        DebugMessageImportant(DescribeEscapedException(error));
        written = false;
    }
    FSettings.reset();
    return written;
}

TTranslation& Application::Translation()
{
    if (!FTranslation)
        throw Exception("The language is open only between start-up and shutdown");
    return *FTranslation;
}

TAcceleratedIniFile& Application::Settings()
{
    if (!FSettings)
        throw Exception("The settings file is open only between start-up and shutdown");
    return *FSettings;
}

} // namespace gs
