/*
 * Runs the built glyphsmith and glyphsmith-cli programs as child processes through RunProgram,
 * each against a fresh TempDir used as the home folder, and then checks what they left on disk.
 * The install test counts and reads the keys of the settings file that /install writes. The
 * read-only test copies the data folder, strips its write permission, points GLYPHSMITH_HOME at
 * it, and checks that both programs write only under the home folder. The uninstall test checks
 * which keys a /uninstall run still writes. KeyCount turns a settings section into a number the
 * tests can pin.
 */
#include "core/imaging/ImageFormatConversions.h"
#include "core/ini/AcceleratedIniFile.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

// The real executables, run the way an installer or a user runs them, with
// every folder they touch inside a temporary folder.
namespace gs {
namespace {

using test::RunProgram;
using test::TRun;

// Counts the key names that ReadSection lists for one section, so a test can pin how many settings
// a run wrote.
std::size_t KeyCount(const TAcceleratedIniFile& ini, const std::string& section)
{
    TStrings keys;
    ini.ReadSection(section, keys);
    return keys.size();
}

TEST(ProgramRunTest, InstallLeavesASettingsFileWithEverySetting)
{
    test::TempDir home;
    const TRun run = RunProgram("glyphsmith", {"/install"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    const TAcceleratedIniFile settings(home.File("gsm.ini"), IniOptions::Settings);
    // These counts are exact, so any setting added to or dropped from what /install writes changes
    // them.
    EXPECT_EQ(KeyCount(settings, "GENERAL"), 34u);
    EXPECT_EQ(KeyCount(settings, "Paths"), 4u);
    for (const char* key : {"Debug", "SectionBehaviour", "RemeberGrouping", "WMPKPXPaint", "WMPNoThumbs"})
        EXPECT_TRUE(settings.KeyExists("GENERAL", key)) << key;
    EXPECT_EQ(settings.ReadString("GENERAL", "CustomColourSupport", ""), "0");
    EXPECT_EQ(settings.ReadString("GENERAL", "BackupFolder", ""), "Backup");
    // USFFolder is stored as an absolute path under this run's home folder, ending in a slash, so
    // the expected text is built from the TempDir path.
    EXPECT_EQ(settings.ReadString("Paths", "USFFolder", ""), home.Path().string() + "/Universal Skins/");
}

// As after an installation into /usr: the program's own folder is read-only,
// and what it writes goes to the user's folders.
TEST(ProgramRunTest, AReadOnlyInstallationWritesOnlyIntoTheUsersFolders)
{
    // Root can write whatever the permissions say, so removing owner_write would prove nothing and
    // the test is skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; ./test.sh runs this as an ordinary user";
    namespace fs = std::filesystem;
    test::TempDir home;
    const fs::path installed = home.Path() / "share" / "glyphsmith";
    fs::create_directories(installed.parent_path());
    fs::copy(test::DataPath(""), installed, fs::copy_options::recursive);
    // Write permission is removed from every copied entry and then from the top folder itself, so
    // nothing can be changed or added anywhere in the installation.
    for (const auto& entry : fs::recursive_directory_iterator(installed))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(installed, fs::perms::owner_write, fs::perm_options::remove);

    const TRun install = RunProgram("glyphsmith", {"/install"}, home,
                                    {{"GLYPHSMITH_HOME", installed.string()}});
    EXPECT_EQ(install.ExitCode, 0) << install.Err;
    // With the installation read-only, the settings file must appear under home/config/glyphsmith
    // rather than beside the program.
    EXPECT_TRUE(fs::exists(home.Path() / "config" / "glyphsmith" / "gsm.ini"));

    TBitmap picture(48, 48, pf32bit);
    ASSERT_TRUE(SaveBitmapToFile(picture, home.File("picture.png"), test::WriteOptions, false));
    const TRun convert = RunProgram("glyphsmith-cli", {"convert", QString::fromStdString(home.File("picture.png")),
                                                       "-o", QString::fromStdString(home.File("picture.ico"))},
                                    home,
                                    {{"GLYPHSMITH_HOME", installed.string()}});
    EXPECT_EQ(convert.ExitCode, 0) << convert.Err;
    EXPECT_TRUE(fs::exists(home.File("picture.ico")));
    // The conversion's work folders go under home/tmp, and that folder must be empty once the
    // command ends.
    EXPECT_TRUE(fs::is_empty(home.Path() / "tmp")) << "work folders are removed after use";

    // Write permission goes back on the top folder before the loop below restores it on every
    // entry, so the temporary tree can be removed afterwards.
    fs::permissions(installed, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_FALSE(fs::exists(installed / "gsm.ini"));
    for (const auto& entry : fs::recursive_directory_iterator(installed))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

TEST(ProgramRunTest, UninstallEndsAtOnceAndStillWritesTheSettings)
{
    test::TempDir home;
    const TRun run = RunProgram("glyphsmith", {"/uninstall"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TAcceleratedIniFile settings(home.File("gsm.ini"), IniOptions::Settings);
    // An /uninstall run still leaves a settings file, but not the full set: BackupStyle is written
    // while Debug is not.
    EXPECT_TRUE(settings.KeyExists("GENERAL", "BackupStyle"));
    EXPECT_FALSE(settings.KeyExists("GENERAL", "Debug"));
}

} // namespace
} // namespace gs
