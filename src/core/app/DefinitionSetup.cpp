/*
 * Fills a TDefinitionEnvironment from the folder table, the current application identity and the
 * caller's settings and prompt pointers.
 */
#include "core/app/DefinitionSetup.h"

#include "core/app/AppSettings.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"

namespace gs {

TDefinitionEnvironment MakeDefinitionEnvironment(const TFolderTable& folders, const TAppSettings* settings,
                                                 UserPrompt* prompt)
{
    TDefinitionEnvironment environment;
    environment.DefinitionsFolder = folders.Path(Folder::LANGUAGE);
    environment.PluginsFolder = folders.Path(Folder::PLUGINS);
    environment.VersionText = CurrentApplicationIdentity().VersionText();
    environment.ApplicationTitle = CurrentApplicationIdentity().Title();
    // Both pointers are stored as given; neither is checked for null here.
    environment.Preferences = settings;
    environment.Prompt = prompt;
    return environment;
}

} // namespace gs
