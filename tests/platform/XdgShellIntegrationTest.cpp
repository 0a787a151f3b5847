/*
 * Tests XdgShellIntegration, which makes the program the handler of file extensions on freedesktop
 * desktops. It writes desktop entries, defaults in mimeapps.list, a file that remembers the
 * defaults it displaced, a MIME package and icon copies, all under the data and config folders
 * given to its constructor. The fixture points those folders into a temporary directory, so each
 * test reads the resulting files and compares them with expected text. Associate records the
 * default it displaces, RemoveAssociation restores that default only while the type is still ours,
 * and GuardAssociations reclaims extensions the settings mark as associated. ExecValue,
 * MimeTypesOf and DesktopIdOf are tested without any files.
 */
#include "platform/XdgShellIntegration.h"

#include "core/app/ShellAssociations.h"
#include "core/base/DebugLog.h"
#include "core/ini/AcceleratedIniFile.h"
#include "support/TestSupport.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace gs {
namespace {

namespace fs = std::filesystem;

// Throwing logic_error makes a test that names an extension missing from the table fail at once
// instead of using some other row.
const AssociationRow& Row(const std::string& extension)
{
    for (const AssociationRow& row : AssociableRows()) {
        if (row.Extension == extension)
            return row;
    }
    throw std::logic_error("no row " + extension);
}

// A user's mimeapps.list with comments, other groups and a foreign default
// for icons; every test checks that only our lines change.
const std::string UserMimeApps = "# written by hand\n"
                                 "[Added Associations]\n"
                                 "image/vnd.microsoft.icon=gimp.desktop;\n"
                                 "\n"
                                 "[Default Applications]\n"
                                 "image/vnd.microsoft.icon=org.gnome.eog.desktop\n"
                                 "text/plain=org.gnome.TextEditor.desktop\n"
                                 "\n"
                                 "[Removed Associations]\n"
                                 "image/png=firefox.desktop;\n";

class XdgShellIntegrationTest : public ::testing::Test {
protected:
    // The program path holds a space, so every Exec line shows the quoting. Only the
    // ExecValue-independent MimeDatabase test passes true as the third field and then expects
    // update-mime-database to have rebuilt the database. The last folder is where the program's
    // icons are copied from.
    XdgShellIntegrationTest()
        : FShell("/opt/Glyph smith/bin/glyphsmith",
                 {FTemp.Path() / "data", FTemp.Path() / "config", false, FTemp.Path() / "theme"})
    {
        fs::create_directories(FTemp.Path() / "config");
        // DebugLog holds process-wide state, so it is reset before and after each test to keep one
        // test's LastDebugText out of the next.
        DebugLog::Reset();
    }
    ~XdgShellIntegrationTest() override { DebugLog::Reset(); }

    void WriteMimeApps(const std::string& text) { test::WriteFileBytes(FShell.MimeAppsListPath(), text); }
    std::string MimeApps() const { return test::ReadFileBytes(FShell.MimeAppsListPath()); }
    std::string Previous() const { return test::ReadFileBytes(FShell.PreviousDefaultsPath()); }
    // Another program making itself the default handler of the type.
    void TakeOver(const std::string& type, const std::string& desktopId)
    {
        std::string text = MimeApps();
        const std::string key = "\n" + type + "=";
        // The search starts at the [Default Applications] header and includes the newline before
        // the key, so only a whole key line in that group matches, not the same type under Added
        // or Removed Associations.
        const std::size_t at = text.find(key, text.find("[Default Applications]"));
        ASSERT_NE(at, std::string::npos);
        const std::size_t end = text.find('\n', at + 1);
        // Only the value between the equals sign and the line end is replaced; for the key
        // "\nimage/x-icon=", 14 characters long, the value starts at at + 14.
        text.replace(at + key.size(), end - at - key.size(), desktopId);
        WriteMimeApps(text);
    }

    // FTemp is declared before FShell so that it is constructed first, because FShell's
    // constructor uses FTemp.Path().
    test::TempDir FTemp;
    XdgShellIntegration FShell;
};

TEST_F(XdgShellIntegrationTest, AssociateWritesTheEntryAndTheDefaultsAndRemembersTheOldOne)
{
    WriteMimeApps(UserMimeApps);
    // Before associating, the icon type's default names another program's entry, so the row is not
    // ours.
    EXPECT_FALSE(FShell.BelongsToProgram(Row(".ico")));

    FShell.Associate(Row(".ico"));

    // The entry's file name comes from the row's extension, and MimeType lists every type of that
    // extension, each followed by a semicolon.
    EXPECT_EQ(test::ReadFileBytes(FTemp.Path() / "data/applications/glyphsmith-ico.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Edit with Glyphsmith\n"
              "TryExec=/opt/Glyph smith/bin/glyphsmith\n"
              "Exec=\"/opt/Glyph smith/bin/glyphsmith\" %f\n"
              "Icon=glyphsmith\n"
              "MimeType=image/vnd.microsoft.icon;image/x-icon;\n"
              "NoDisplay=true\n"
              "Terminal=false\n");
    // Our id replaces the existing image/vnd.microsoft.icon line in place. image/x-icon had no
    // default, so its line is added after the group's last key, ahead of the blank line. The other
    // groups, including the same type under Added Associations, are left alone.
    EXPECT_EQ(MimeApps(), "# written by hand\n"
                          "[Added Associations]\n"
                          "image/vnd.microsoft.icon=gimp.desktop;\n"
                          "\n"
                          "[Default Applications]\n"
                          "image/vnd.microsoft.icon=glyphsmith-ico.desktop\n"
                          "text/plain=org.gnome.TextEditor.desktop\n"
                          "image/x-icon=glyphsmith-ico.desktop\n"
                          "\n"
                          "[Removed Associations]\n"
                          "image/png=firefox.desktop;\n");
    // The empty value remembers that the alias type had no default.
    EXPECT_EQ(Previous(), "[Previous Defaults]\n"
                          "image/vnd.microsoft.icon=org.gnome.eog.desktop\n"
                          "image/x-icon=\n");
    EXPECT_TRUE(FShell.BelongsToProgram(Row(".ico")));
    EXPECT_FALSE(FShell.BelongsToProgram(Row(".icl")));
    // Associating .ico alone writes no MIME package.
    EXPECT_FALSE(fs::exists(FShell.MimePackagePath()));
}

// The entries name the icon "glyphsmith"; the desktop finds it in the user's
// icon theme, where the program's pictures are copied with the entries.
TEST_F(XdgShellIntegrationTest, EntriesBringTheProgramIconIntoTheUsersTheme)
{
    // Program icons exist in the theme for two sizes only; the 32x32 folder holds just an
    // unrelated picture.
    for (const char* size : {"16x16", "256x256", "32x32"})
        fs::create_directories(FTemp.Path() / "theme" / size / "apps");
    for (const char* size : {"16x16", "256x256"})
        test::WriteFileBytes(FTemp.Path() / "theme" / size / "apps" / "glyphsmith.png", std::string("png ") + size);
    test::WriteFileBytes(FTemp.Path() / "theme" / "32x32" / "apps" / "other.png", "other");

    FShell.Associate(Row(".ico"));
    FShell.RegisterShellVerbs();

    // Each size that has glyphsmith.png is copied to data/icons/hicolor/<size>/apps. A size
    // without it gets no folder, and other pictures are not copied.
    EXPECT_EQ(test::ReadFileBytes(FShell.ProgramIconPath("16x16")), "png 16x16");
    EXPECT_EQ(test::ReadFileBytes(FShell.ProgramIconPath("256x256")), "png 256x256");
    EXPECT_FALSE(fs::exists(FTemp.Path() / "data/icons/hicolor/32x32"));
    EXPECT_EQ(FShell.ProgramIconPath("16x16"), FTemp.Path() / "data/icons/hicolor/16x16/apps/glyphsmith.png");
}

TEST_F(XdgShellIntegrationTest, AssociatingAgainKeepsTheRememberedDefault)
{
    WriteMimeApps(UserMimeApps);
    FShell.Associate(Row(".ico"));
    const std::string apps = MimeApps(), previous = Previous();
    FShell.Associate(Row(".ico"));
    // A second Associate must not record our own entry as the previous default, or removal would
    // restore us; both files stay byte for byte the same.
    EXPECT_EQ(MimeApps(), apps);
    EXPECT_EQ(Previous(), previous);
}

TEST_F(XdgShellIntegrationTest, RemoveRestoresThePreviousDefaultsAndTheFile)
{
    WriteMimeApps(UserMimeApps);
    FShell.Associate(Row(".ico"));
    FShell.Associate(Row(".icl"));

    FShell.RemoveAssociation(Row(".ico"));
    EXPECT_FALSE(FShell.BelongsToProgram(Row(".ico")));
    EXPECT_FALSE(fs::exists(FShell.DesktopEntryPath(Row(".ico"))));
    EXPECT_TRUE(FShell.BelongsToProgram(Row(".icl")));
    // Only the .ico lines leave the remembered file. The .icl type had no default before, which is
    // kept as an empty value.
    EXPECT_EQ(Previous(), "[Previous Defaults]\napplication/x-icl=\n");

    FShell.RemoveAssociation(Row(".icl"));
    // With the last association gone the list is the user's text again: the old icon default is
    // back, the lines for types that had no default are removed, and the remembered file is
    // deleted instead of being left as an empty group.
    EXPECT_EQ(MimeApps(), UserMimeApps);
    EXPECT_FALSE(fs::exists(FShell.PreviousDefaultsPath()));
    EXPECT_FALSE(fs::exists(FShell.DesktopEntryPath(Row(".icl"))));
}

TEST_F(XdgShellIntegrationTest, GuardTakesTheExtensionBackFromAnotherProgram)
{
    WriteMimeApps(UserMimeApps);
    FShell.Associate(Row(".ico"));
    // Taking just one of the two icon types is enough for BelongsToProgram to report false.
    TakeOver("image/vnd.microsoft.icon", "gimp.desktop");
    EXPECT_FALSE(FShell.BelongsToProgram(Row(".ico")));

    std::istringstream empty;
    // An in-memory settings file stands for the user's saved choices; .ico set to true asks
    // GuardAssociations to associate it again.
    TAcceleratedIniFile settings(empty, false, false);
    settings.WriteBool("Associations", ".ico", true);
    GuardAssociations(FShell, settings);
    EXPECT_TRUE(FShell.BelongsToProgram(Row(".ico")));

    // The program we took it from is now the one to give it back to.
    FShell.RemoveAssociation(Row(".ico"));
    // Unlike AssociatingAgainKeepsTheRememberedDefault, the default here was another program's
    // when Associate ran again, so the remembered value was replaced by it.
    EXPECT_EQ(MimeApps(), "# written by hand\n"
                          "[Added Associations]\n"
                          "image/vnd.microsoft.icon=gimp.desktop;\n"
                          "\n"
                          "[Default Applications]\n"
                          "image/vnd.microsoft.icon=gimp.desktop\n"
                          "text/plain=org.gnome.TextEditor.desktop\n"
                          "\n"
                          "[Removed Associations]\n"
                          "image/png=firefox.desktop;\n");
}

TEST_F(XdgShellIntegrationTest, RemoveLeavesAForeignDefaultAlone)
{
    WriteMimeApps(UserMimeApps);
    // Removing a row that was never associated changes nothing and creates no remembered file.
    FShell.RemoveAssociation(Row(".ico"));
    EXPECT_EQ(MimeApps(), UserMimeApps);
    EXPECT_FALSE(fs::exists(FShell.PreviousDefaultsPath()));

    // Taken over after we associated: the user's later choice stays and the
    // remembered default is forgotten.
    FShell.Associate(Row(".ico"));
    TakeOver("image/vnd.microsoft.icon", "gimp.desktop");
    TakeOver("image/x-icon", "gimp.desktop");
    const std::string takenOver = MimeApps();
    FShell.RemoveAssociation(Row(".ico"));
    // The list is unchanged although a previous default was remembered for the icon type.
    EXPECT_EQ(MimeApps(), takenOver);
    EXPECT_FALSE(fs::exists(FShell.PreviousDefaultsPath()));
}

TEST_F(XdgShellIntegrationTest, RemoveWithoutRememberedDefaultDropsOnlyOurOwnLine)
{
    // Our entry appears under an id other than the one DesktopIdOf gives, first of several ids,
    // and no default was remembered.
    WriteMimeApps("[Default Applications]\nimage/vnd.microsoft.icon=Glyphsmith-old.desktop;eog.desktop;\n"
                  "image/x-icon=eog.desktop\n");
    EXPECT_TRUE(FShell.BelongsToProgram(Row(".ico")));
    FShell.RemoveAssociation(Row(".ico"));
    // Without a remembered default, the whole image/vnd.microsoft.icon line goes, including the
    // ids listed after ours, while image/x-icon, held by another program, stays.
    EXPECT_EQ(MimeApps(), "[Default Applications]\nimage/x-icon=eog.desktop\n");
}

TEST_F(XdgShellIntegrationTest, AssociateCreatesTheFilesWhenNoneExist)
{
    FShell.Associate(Row(".gc"));
    EXPECT_EQ(MimeApps(), "[Default Applications]\napplication/x-glyphsmith-gc=glyphsmith-gc.desktop\n");
    FShell.RemoveAssociation(Row(".gc"));
    // Removal leaves the group header behind; edits remove key lines but not groups.
    EXPECT_EQ(MimeApps(), "[Default Applications]\n");
    EXPECT_FALSE(fs::exists(FShell.PreviousDefaultsPath()));
}

TEST_F(XdgShellIntegrationTest, DeclaresOurOwnMimeTypesWhileTheirRowsAreAssociated)
{
    FShell.Associate(Row(".icl"));
    FShell.Associate(Row(".gc"));
    FShell.Associate(Row(".ico"));
    // Only rows with types of their own are declared, so the associated .ico row adds nothing to
    // the package.
    EXPECT_EQ(test::ReadFileBytes(FShell.MimePackagePath()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-icl\">\n"
              "    <comment>Icon Library</comment>\n"
              "    <glob pattern=\"*.icl\"/>\n"
              "  </mime-type>\n"
              "  <mime-type type=\"application/x-glyphsmith-gc\">\n"
              "    <comment>Glyphcrate Theme Archive</comment>\n"
              "    <glob pattern=\"*.gc\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");

    // The package is rewritten as each of its rows goes and is deleted with the last one.
    FShell.RemoveAssociation(Row(".icl"));
    const std::string package = test::ReadFileBytes(FShell.MimePackagePath());
    EXPECT_EQ(package.find("application/x-icl"), std::string::npos);
    EXPECT_NE(package.find("x-glyphsmith-gc"), std::string::npos);

    FShell.RemoveAssociation(Row(".gc"));
    EXPECT_FALSE(fs::exists(FShell.MimePackagePath()));
}

TEST_F(XdgShellIntegrationTest, MimeDatabaseLearnsOurTypesWhenTheToolIsInstalled)
{
    // The test is skipped, not failed, where the tool is missing, because it reads the database
    // the tool builds.
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    XdgShellIntegration shell("/usr/bin/glyphsmith", {FTemp.Path() / "data", FTemp.Path() / "config", true, {}});
    shell.Associate(Row(".gctheme"));
    const std::string globs = test::ReadFileBytes(FTemp.Path() / "data/mime/globs2");
    EXPECT_NE(globs.find("application/x-glyphsmith-gctheme:*.gctheme"), std::string::npos);

    shell.RemoveAssociation(Row(".gctheme"));
    // After removal the rebuilt database holds none of our types.
    EXPECT_EQ(test::ReadFileBytes(FTemp.Path() / "data/mime/globs2").find("x-glyphsmith"), std::string::npos);
}

TEST_F(XdgShellIntegrationTest, ShellVerbIsOneEntryForTheImageTypes)
{
    WriteMimeApps(UserMimeApps);
    FShell.RegisterShellVerbs();
    // One entry, named for the verb and not for an extension, covers all the image types the verb
    // applies to.
    EXPECT_EQ(test::ReadFileBytes(FShell.ShellVerbEntryPath()),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Create Icon with Glyphsmith\n"
              "TryExec=/opt/Glyph smith/bin/glyphsmith\n"
              "Exec=\"/opt/Glyph smith/bin/glyphsmith\" %f\n"
              "Icon=glyphsmith\n"
              "MimeType=image/bmp;image/png;image/jpeg;image/x-tga;image/svg+xml;\n"
              "NoDisplay=true\n"
              "Terminal=false\n");
    EXPECT_EQ(FShell.ShellVerbEntryPath(), FTemp.Path() / "data/applications/glyphsmith-create-icon.desktop");
    // Registering the verb adds no defaults.
    EXPECT_EQ(MimeApps(), UserMimeApps);

    FShell.RemoveShellVerbs();
    EXPECT_FALSE(fs::exists(FShell.ShellVerbEntryPath()));
    // A second removal, with nothing left to delete, must not write a debug message.
    FShell.RemoveShellVerbs();
    EXPECT_EQ(DebugLog::LastDebugText(), "");
}

TEST_F(XdgShellIntegrationTest, UninstallRemovesEverythingOfOurs)
{
    WriteMimeApps(UserMimeApps);
    for (const AssociationRow& row : AssociableRows())
        FShell.Associate(row);
    FShell.RegisterShellVerbs();

    // Removing everything at once undoes every association and the verb; the applications folder
    // is left empty, so no entry of ours remains.
    RemoveShellRegistrations(FShell);
    EXPECT_EQ(MimeApps(), UserMimeApps);
    EXPECT_TRUE(fs::is_empty(FTemp.Path() / "data/applications"));
    EXPECT_FALSE(fs::exists(FShell.MimePackagePath()));
    EXPECT_FALSE(fs::exists(FShell.PreviousDefaultsPath()));
}

TEST_F(XdgShellIntegrationTest, UnreadableMimeAppsListIsLeftAloneAndLogged)
{
    // A folder in the place of mimeapps.list makes the list unreadable.
    fs::create_directories(FShell.MimeAppsListPath());
    EXPECT_FALSE(FShell.BelongsToProgram(Row(".ico")));
    FShell.Associate(Row(".ico"));
    // Associate logs the failure instead of throwing. It creates neither the desktop entry nor the
    // remembered file, so a failed association leaves nothing behind.
    EXPECT_NE(DebugLog::LastDebugText().find("Cannot associate .ico"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(FShell.MimeAppsListPath()));
    EXPECT_FALSE(fs::exists(FShell.PreviousDefaultsPath()));
    EXPECT_FALSE(fs::exists(FShell.DesktopEntryPath(Row(".ico"))));
}

TEST(XdgShellIntegration, ExecQuotesTheProgramPathAsDesktopEntriesRequire)
{
    // The path is wrapped in double quotes. A quote, dollar sign, backtick or backslash in it gets
    // a backslash, and each backslash is then doubled again for the string escaping of desktop
    // entries. So a"b becomes a\\"b and a\b becomes a\\\\b. Percent signs are doubled, and a
    // newline is written as the two characters \n.
    const struct {
        const char* Name;
        const char* Program;
        const char* Exec;
    } cases[] = {
        {"plain", "/usr/bin/glyphsmith", R"("/usr/bin/glyphsmith" %f)"},
        {"blank", "/opt/my apps/glyphsmith", R"("/opt/my apps/glyphsmith" %f)"},
        {"quote", "/opt/a\"b/glyphsmith", R"("/opt/a\\"b/glyphsmith" %f)"},
        {"dollar and backtick", "/opt/$x`y`/glyphsmith", R"("/opt/\\$x\\`y\\`/glyphsmith" %f)"},
        {"backslash", "/opt/a\\b/glyphsmith", R"("/opt/a\\\\b/glyphsmith" %f)"},
        {"percent", "/opt/100%/glyphsmith", R"("/opt/100%%/glyphsmith" %f)"},
        {"newline", "/opt/a\nb/glyphsmith", R"("/opt/a\nb/glyphsmith" %f)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(XdgShellIntegration::ExecValue(c.Program), c.Exec);
    }
}

TEST(XdgShellIntegration, KnowsTheMimeTypesOfTheTableExtensions)
{
    // Lookup ignores case, and .ICO gives both icon types in this order.
    EXPECT_EQ(XdgShellIntegration::MimeTypesOf(".ICO"),
              (std::vector<std::string>{"image/vnd.microsoft.icon", "image/x-icon"}));
    EXPECT_EQ(XdgShellIntegration::MimeTypesOf(".jpg"), std::vector<std::string>{"image/jpeg"});
    EXPECT_EQ(XdgShellIntegration::MimeTypesOf(".gctheme"),
              std::vector<std::string>{"application/x-glyphsmith-gctheme"});
    // An extension outside the table gives an empty list, not an error.
    EXPECT_TRUE(XdgShellIntegration::MimeTypesOf(".txt").empty());
    // The id is the program name, a hyphen, and the extension without its dot.
    EXPECT_EQ(XdgShellIntegration::DesktopIdOf(Row(".gctheme")), "glyphsmith-gctheme.desktop");
}

TEST(XdgShellIntegration, FoldersFollowTheEnvironmentByDefault)
{
    // Given only a program path, the folders come from the environment; only absoluteness is
    // checked, because their values depend on the machine.
    const XdgShellIntegration shell("glyphsmith");
    EXPECT_TRUE(shell.DataHome().is_absolute());
    EXPECT_TRUE(shell.ConfigHome().is_absolute());
    EXPECT_EQ(shell.MimeAppsListPath(), shell.ConfigHome() / "mimeapps.list");
}

} // namespace
} // namespace gs
