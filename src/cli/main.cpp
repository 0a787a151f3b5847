#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "core/app/AppSettings.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/DefinitionSetup.h"
#include "core/app/FolderTable.h"
#include "core/document/AcceleratedDefinitionFile.h"
#include "core/ini/AcceleratedIniFile.h"
#include "platform/ApplicationPaths.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const gs::TCliOptions options = gs::ParseCliOptions(arguments);

    // The installation is read only as far as the command needs it; the
    // preferences outlive the command, as the definitions keep a pointer.
    const gs::CliNeeds needs = gs::NeedsOf(options);
    std::optional<gs::TAppSettings> preferences;
    if (needs != gs::CliNeeds::Nothing) {
        // The edition of this installation names the program in its about
        // line, which also goes into the PNG files the commands write.
        const auto paths = gs::ApplicationPaths::Detect();
        const gs::TAcceleratedIniFile settings(paths.SettingsFileName(), gs::IniOptions::Settings);
        gs::SetCurrentApplicationIdentity(gs::ApplicationIdentity(gs::ReadEditionName(settings)));

        // The icon documents that commands make read their definition from
        // the installation's language folder, as in the program.
        if (needs == gs::CliNeeds::Documents) {
            gs::ReadAppSettings(settings, preferences.emplace());
            gs::TFolderTable folders;
            folders.SetPath(gs::Folder::LANGUAGE,
                            gs::LanguageFolder(paths.ApplicationFolder(), gs::ReadLanguageName(settings)));
            gs::SetDefinitionEnvironment(gs::MakeDefinitionEnvironment(folders, &*preferences, nullptr));
        }
    }
    gs::TCliOutput out(stdout);
    gs::TCliOutput err(stderr);
    return gs::RunCli(options, out, err);
}
