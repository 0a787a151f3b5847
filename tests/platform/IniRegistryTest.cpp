/*
 * Tests a registry emulation kept in an INI file, where each section header is a root name joined
 * to a backslash key path and each section holds string values. Lookups ignore case in both
 * section and value names. A parent of a stored key counts as existing, and a missing file reads
 * as an empty registry. SetString is visible at once, and the reread tests find it on disk after
 * Save or RecordProgramPath. RecordProgramPath stores the program's path under a fixed key and
 * leaves the file's bytes alone when that value is unchanged.
 */
#include "platform/IniRegistry.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

using enum RegistryRoot;

TEST(IniRegistryTest, SectionNamesJoinRootAndKeyPath)
{
    EXPECT_EQ(IniRegistry::SectionName(CurrentUser, "Software\\Harrowgate\\Sitedrape"),
              "HKEY_CURRENT_USER\\Software\\Harrowgate\\Sitedrape");
    // Leading and trailing backslashes of the key path are dropped before the join.
    EXPECT_EQ(IniRegistry::SectionName(LocalMachine, "\\Software\\X\\"), "HKEY_LOCAL_MACHINE\\Software\\X");
    EXPECT_EQ(IniRegistry::SectionName(ClassesRoot, ".ico"), "HKEY_CLASSES_ROOT\\.ico");
}

TEST(IniRegistryTest, ReadsKeysAndValuesWithoutRegardToCase)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.File("registry.ini"),
                         "[HKEY_LOCAL_MACHINE\\Software\\Harrowgate\\Deskcraft\\Railstrip]\n"
                         "Path=/opt/railstrip\n"
                         "Empty=\n"
                         "[hkey_current_user\\software\\koala\\player]\n"
                         "SkinsPath=/opt/kp\n"
                         "[HKEY_CLASSES_ROOT\\.png]\n"
                         "@=pngfile\n");
    const IniRegistry registry(dir.File("registry.ini"));

    EXPECT_EQ(registry.ReadString(LocalMachine, "\\Software\\Harrowgate\\Deskcraft\\Railstrip", "Path"),
              "/opt/railstrip");
    // A value written with nothing after "=" reads as an empty string, unlike an absent value,
    // which gives nullopt; "empty" matches "Empty".
    EXPECT_EQ(registry.ReadString(LocalMachine, "Software\\Harrowgate\\Deskcraft\\Railstrip", "empty"), "");
    EXPECT_EQ(registry.ReadString(LocalMachine, "Software\\Harrowgate\\Deskcraft\\Railstrip", "Other"),
              std::nullopt);
    EXPECT_EQ(registry.ReadString(CurrentUser, "SOFTWARE\\Koala\\Player", "skinspath"), "/opt/kp");
    // An empty value name reads the "@" entry of the key.
    EXPECT_EQ(registry.ReadString(ClassesRoot, ".png", ""), "pngfile");
    EXPECT_EQ(registry.ReadString(CurrentUser, "Software\\Harrowgate\\Deskcraft\\Railstrip", "Path"),
              std::nullopt)
        << "roots are kept apart";

    EXPECT_TRUE(registry.KeyExists(LocalMachine, "Software\\Harrowgate\\Deskcraft\\Railstrip"));
    // The parent check goes by whole path components: "Software\\Harrow" is a text prefix of a
    // stored key but no key itself.
    EXPECT_TRUE(registry.KeyExists(LocalMachine, "Software\\Harrowgate")) << "a parent of a stored key";
    EXPECT_FALSE(registry.KeyExists(LocalMachine, "Software\\Harrow"));
    EXPECT_FALSE(registry.KeyExists(ClassesRoot, ".ico"));
}

TEST(IniRegistryTest, AMissingFileIsAnEmptyRegistryAndSetValuesAreSaved)
{
    test::TempDir dir;
    const std::string file = dir.File("registry.ini");
    {
        IniRegistry registry(file);
        EXPECT_FALSE(registry.KeyExists(CurrentUser, "Software"));
        registry.SetString(CurrentUser, "Software\\Harrowgate\\Sitedrape", "SitedrapeDir", "/opt/sd");
        EXPECT_EQ(registry.ReadString(CurrentUser, "Software\\Harrowgate\\Sitedrape", "SitedrapeDir"), "/opt/sd");
        // Save writes the file; the second object reads it back from disk.
        registry.Save();
    }
    const IniRegistry reread(file);
    EXPECT_EQ(reread.ReadString(CurrentUser, "Software\\Harrowgate\\Sitedrape", "SitedrapeDir"), "/opt/sd");
}

TEST(IniRegistryTest, TheProgramPathIsRecordedForTheSuitesOtherPrograms)
{
    test::TempDir dir;
    const std::string file = dir.File("registry.ini");
    // A temporary registry records the path and is destroyed; the reread shows the path reached
    // the file without an explicit Save in the test.
    IniRegistry(file).RecordProgramPath("/opt/glyphsmith/bin/glyphsmith");
    const IniRegistry reread(file);
    EXPECT_EQ(reread.ReadString(CurrentUser, "Software\\Harrowgate\\Deskcraft\\Tegument", "Path"),
              "/opt/glyphsmith/bin/glyphsmith");
    // The same path again leaves the file as it is; another one is written.
    const std::string unchanged = test::ReadFileBytes(file) + "; a line of its own\n";
    test::WriteFileBytes(file, unchanged);
    IniRegistry(file).RecordProgramPath("/opt/glyphsmith/bin/glyphsmith");
    EXPECT_EQ(test::ReadFileBytes(file), unchanged);
    IniRegistry(file).RecordProgramPath("/usr/bin/glyphsmith");
    EXPECT_EQ(IniRegistry(file).ReadString(CurrentUser, "Software\\Harrowgate\\Deskcraft\\Tegument", "Path"),
              "/usr/bin/glyphsmith");
}

} // namespace
} // namespace gs
