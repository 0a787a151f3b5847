/*
 * Checks what MakeDefinitionEnvironment takes from where. The definitions folder comes from the
 * language folder and the plugins folder from the program folder. The version text and title come
 * from the current identity, and the given settings and prompt pointers are kept as they are.
 */
#include "core/app/DefinitionSetup.h"

#include "core/app/AppSettings.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"
#include "support/ShellFakes.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(DefinitionSetupTest, TheEnvironmentOfAStartedProgram)
{
    TFolderTable folders;
    // SetApplicationFolders derives the other folders from the program folder, given with its
    // trailing slash.
    SetApplicationFolders(folders, "/opt/glyphsmith/");
    folders.SetPath(Folder::LANGUAGE, LanguageFolder("/opt/glyphsmith/", "English"));
    TAppSettings settings;
    test::RecordingPrompt prompt;
    const TDefinitionEnvironment environment = MakeDefinitionEnvironment(folders, &settings, &prompt);
    EXPECT_EQ(environment.DefinitionsFolder, "/opt/glyphsmith/English/");
    EXPECT_EQ(environment.PluginsFolder, "/opt/glyphsmith/Plugins/");
    EXPECT_EQ(environment.VersionText, CurrentApplicationIdentity().VersionText());
    EXPECT_EQ(environment.ApplicationTitle, CurrentApplicationIdentity().Title());
    EXPECT_EQ(environment.Preferences, &settings);
    EXPECT_EQ(environment.Prompt, &prompt);
}

} // namespace
} // namespace gs
