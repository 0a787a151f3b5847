/*
 * Checks how the application, settings and registry paths are worked out from an injected
 * environment lookup instead of the process environment. Environment turns a map into such a
 * lookup, so each test fixes exactly which variables exist. The tests cover the config-home
 * fallback, a writable versus a missing application folder, and the default taken from the
 * executable's location.
 */
#include "platform/ApplicationPaths.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace gs {
namespace {

// The lambda captures its own copy of the map, so the lookup stays valid after the caller's map is
// gone; a name that is absent gives nullopt, not an empty string.
EnvironmentLookup Environment(std::map<std::string, std::string> variables)
{
    return [variables](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
}

TEST(ApplicationPathsTest, UserConfigHomeFollowsXdgAndIgnoresRelativePaths)
{
    EXPECT_EQ(UserConfigHome(Environment({{"XDG_CONFIG_HOME", "/x/config"}, {"HOME", "/home/u"}})), "/x/config/");
    // A relative XDG_CONFIG_HOME is ignored and HOME plus ".config" is used. Every result ends in
    // exactly one slash, even when HOME already ends in one.
    EXPECT_EQ(UserConfigHome(Environment({{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/u"}})),
              "/home/u/.config/");
    EXPECT_EQ(UserConfigHome(Environment({{"HOME", "/home/u/"}})), "/home/u/.config/");
}

TEST(ApplicationPathsTest, AWritableApplicationFolderHoldsTheSettings)
{
    test::TempDir dir;
    const auto paths = ApplicationPaths::Detect(
        Environment({{"GLYPHSMITH_HOME", dir.Path().string()}, {"XDG_CONFIG_HOME", dir.File("config")}}));
    EXPECT_EQ(paths.ApplicationFolder(), dir.Path().string() + "/");
    EXPECT_EQ(paths.SettingsFileName(), dir.File("gsm.ini"));
    // The registry stays under the user's config folder even when the settings live in the
    // application folder.
    EXPECT_EQ(paths.RegistryFileName(), dir.File("config") + "/glyphsmith/registry.ini");
    EXPECT_TRUE(std::filesystem::exists(paths.ProgramPath()));
}

TEST(ApplicationPathsTest, WithoutAWritableApplicationFolderTheSettingsGoToTheUsersConfiguration)
{
    test::TempDir dir;
    const std::string config = dir.File("config") + "/glyphsmith/";
    // A folder that does not exist cannot be written to.
    const auto paths = ApplicationPaths::Detect(
        Environment({{"GLYPHSMITH_HOME", dir.File("missing")}, {"XDG_CONFIG_HOME", dir.File("config")}}));
    EXPECT_EQ(paths.ApplicationFolder(), dir.File("missing") + "/");
    EXPECT_EQ(paths.SettingsFolder(), config);
    // Detect must not create the settings folder; only EnsureSettingsFolder does.
    EXPECT_FALSE(std::filesystem::exists(config)) << "created only when needed";
    EXPECT_TRUE(paths.EnsureSettingsFolder());
    EXPECT_TRUE(std::filesystem::is_directory(config));

    // Built directly with the last argument false. The settings file is then placed in the third
    // argument's folder, and a folder given without a trailing slash still gets one before the
    // file name.
    const ApplicationPaths readOnly("/usr/bin/glyphsmith", "/usr/share/glyphsmith", "/home/u/.config/glyphsmith",
                                    false);
    EXPECT_EQ(readOnly.SettingsFileName(), "/home/u/.config/glyphsmith/gsm.ini");
}

TEST(ApplicationPathsTest, WithoutGlyphsmithHomeTheExecutablesFolderIsTheApplicationFolder)
{
    // HOME points nowhere and GLYPHSMITH_HOME is not set, so the folder comes from the running
    // test binary's own path.
    const auto paths = ApplicationPaths::Detect(Environment({{"HOME", "/nonexistent"}}));
    EXPECT_EQ(paths.ApplicationFolder(),
              std::filesystem::path(paths.ProgramPath()).parent_path().string() + "/");
}

} // namespace
} // namespace gs
