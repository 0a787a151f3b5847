/*
 * Tests for the Preferences logic: reading and writing the image editor list, recognizing picture
 * files by extension, building the page navigation tree, taking the first start after an update,
 * the edit rules of the editor list, naming a chosen program from desktop entries, and applying
 * the settings state to the ini file, the app settings and the shell's file associations. The
 * Settings helper reads an ini file from a string literal, so each test starts from exactly the
 * text it shows.
 */
#include "core/app/Preferences.h"

#include "core/app/AppSettings.h"
#include "core/app/ImageEditors.h"
#include "core/ini/AcceleratedIniFile.h"
#include "support/ShellFakes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace gs {
namespace {

using P = TPreferencesPage;

// An in-memory settings file read from `text`.
class Settings {
public:
    // FText is declared before FIni, so it is built first and the ini can read from it; swapping
    // the two members would hand the ini an unbuilt stream.
    explicit Settings(const std::string& text = {}) : FText(text), FIni(FText, false, false) {}
    TAcceleratedIniFile& Ini() { return FIni; }

private:
    std::istringstream FText;
    TAcceleratedIniFile FIni;
};

TEST(ImageEditorsTest, ReadsUpToTheFirstMissingFileAndNamesUnnamedEntries)
{
    // Editors 0 and 1 are read, and reading stops at the missing EditorFile2, so entry 3 is never
    // reached. Entry 1 has a file but no name, so it is listed as "UNDEFINED".
    Settings settings("[ImageEditors]\nEditorName0=Paint\nEditorFile0=/usr/bin/paint\nEditorFile1=/opt/x/draw\n"
                      "EditorName3=Lost\nEditorFile3=/usr/bin/lost\n");
    const std::vector<TImageEditor> expected = {{"Paint", "/usr/bin/paint"}, {"UNDEFINED", "/opt/x/draw"}};
    EXPECT_EQ(ReadImageEditors(settings.Ini()), expected);
    EXPECT_EQ(EditorFileOf(settings.Ini(), 1), "/opt/x/draw");
    // An index below zero is clamped to 0, and an index past the last editor read gives an empty
    // string.
    EXPECT_EQ(EditorFileOf(settings.Ini(), -4), "/usr/bin/paint") << "a number below 0 counts as 0";
    EXPECT_EQ(EditorFileOf(settings.Ini(), 2), "");
}

TEST(ImageEditorsTest, PicturesTheUsersEditorsStandInForAreKnownByExtensionInAnyCase)
{
    // Only the extension counts, in any case. A bare "png" with no dot and "d.png.txt" are
    // rejected.
    for (const char* name : {"a.png", "b.BMP", "c.jpg", "d.Jpeg", "e.jpe", "f.wmf", "/w/Icon0.png"})
        EXPECT_TRUE(IsEditorPictureFile(name)) << name;
    for (const char* name : {"a.ico", "b.tga", "c.svg", "png", "d.png.txt", ""})
        EXPECT_FALSE(IsEditorPictureFile(name)) << name;
}

TEST(ImageEditorsTest, WithoutAnEntryTheListOffersTheTwoShellEntriesAndWritingRenumbersFromZero)
{
    // Entry 5 is not read because entry 0 is missing, so the list is empty and the two shell
    // entries are offered in its place.
    Settings settings("[ImageEditors]\nEditorName5=Stale\nEditorFile5=/stale\n");
    const std::vector<TImageEditor> offered = EditorsOrShellEntries(settings.Ini());
    const std::vector<TImageEditor> shell = {{"Shell Edit", "Shell\\Edit"}, {"Shell Open", "Shell\\Open"}};
    EXPECT_EQ(offered, shell);

    // Writing erases the section first and then numbers the entries from 0, so the stale
    // EditorFile5 key is gone.
    WriteImageEditors(settings.Ini(), offered);
    EXPECT_EQ(ReadImageEditors(settings.Ini()), shell);
    EXPECT_FALSE(settings.Ini().ValueExists("ImageEditors", "EditorFile5")) << "the section is erased first";
}

TEST(PreferencesPagesTest, NavigationTreeNestsShownPagesUnderShownParents)
{
    struct Row {
        const char* Name;
        std::vector<P> Shown;
        std::vector<TNavigationNode> Nodes;
    };
    // Parent is an index into the returned nodes, or -1 for a top-level node. The shown pages may
    // come in any order, but the nodes follow page order, and a page whose parent is not shown
    // moves to the top level.
    const Row rows[] = {
        // "Interface" belongs under "Program", which this edition does not show.
        {"standard pages in page order", StandardPreferencePages(),
         {{P::FileTypes, -1}, {P::Interface, -1}, {P::ImageEditors, -1}, {P::Language, -1}}},
        {"children under their shown parent", {P::Language, P::Editing, P::Program, P::Interface},
         {{P::Program, -1}, {P::Interface, 0}, {P::Editing, -1}, {P::Language, 2}}},
        {"one page needs no tree", {P::ImageEditors}, {}},
    };
    for (const Row& row : rows) {
        const std::vector<TNavigationNode> nodes = NavigationTree(row.Shown);
        ASSERT_EQ(nodes.size(), row.Nodes.size()) << row.Name;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nodes[i].Page, row.Nodes[i].Page) << row.Name << " node " << i;
            EXPECT_EQ(nodes[i].Parent, row.Nodes[i].Parent) << row.Name << " node " << i;
        }
    }
}

TEST(PreferencesPagesTest, APageToOpenOnIsPutInFrontOnlyWhenMissing)
{
    // A missing start page is put in front of the list, while a page already shown leaves the list
    // unchanged.
    EXPECT_EQ(PagesToShow({P::Interface}, P::ImageEditors), (std::vector<P>{P::ImageEditors, P::Interface}));
    EXPECT_EQ(PagesToShow(StandardPreferencePages(), P::ImageEditors), StandardPreferencePages());
    EXPECT_EQ(PageCaption(P::ImageEditors), "Image editors");
    EXPECT_EQ(PageCaption(P::FileTypes), "File Types");
}

TEST(PreferencesPagesTest, TheFirstStartAfterAnUpdateIsTakenOnce)
{
    Settings settings("[GENERAL]\nLastBuild=1.0\n");
    // The same build gives false. A new build gives true once and is then recorded, so the next
    // call with that build gives false.
    EXPECT_FALSE(TakeFirstStartAfterUpdate(settings.Ini(), "1.0"));
    EXPECT_TRUE(TakeFirstStartAfterUpdate(settings.Ini(), "1.1"));
    EXPECT_FALSE(TakeFirstStartAfterUpdate(settings.Ini(), "1.1"));
    EXPECT_EQ(FirstStartPreferencePages(), (std::vector<P>{P::ImageEditors, P::FileTypes}));
}

TEST(EditorListTest, MovesEditsAndTheShellEntriesRules)
{
    // The list starts with the two shell entries, so the first program added is at index 2.
    TEditorList list({{"Shell Edit", "Shell\\Edit"}, {"Shell Open", "Shell\\Open"}});
    const int added = list.Add({"Paint", "/usr/bin/paint"});
    EXPECT_EQ(added, 2);

    // The shell entries can move but not be renamed, repointed or removed.
    EXPECT_FALSE(list.Rename(0, "x"));
    EXPECT_FALSE(list.SetFile(1, "/bin/x"));
    EXPECT_FALSE(list.Remove(0));
    // The shell entry at index 0 cannot be edited or moved up, but it can move down.
    const TEditorList::TControls shell = list.ControlsFor(0);
    EXPECT_FALSE(shell.Edits);
    EXPECT_FALSE(shell.MoveUp);
    EXPECT_TRUE(shell.MoveDown);

    // Moving the last editor up twice makes it the default editor.
    EXPECT_FALSE(list.MoveDown(2));
    EXPECT_TRUE(list.MoveUp(2));
    EXPECT_TRUE(list.MoveUp(1));
    EXPECT_FALSE(list.MoveUp(0));
    EXPECT_EQ(list.Entries().front().Name, "Paint");
    const TEditorList::TControls first = list.ControlsFor(0);
    EXPECT_TRUE(first.Edits);
    EXPECT_FALSE(first.MoveUp);

    // A program entry cannot be pointed at a shell path, but it can be renamed, repointed to
    // another program or removed.
    EXPECT_FALSE(list.SetFile(0, "Shell\\Open")) << "a program entry cannot become a shell entry";
    EXPECT_TRUE(list.Rename(0, "My Paint"));
    EXPECT_TRUE(list.SetFile(0, "/opt/paint/bin/paint"));
    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.Entries().size(), 2u);
    // An index outside the list gives no controls.
    EXPECT_FALSE(list.ControlsFor(5).MoveUp);
}

TEST(EditorListTest, AChosenProgramIsNamedByItsDesktopEntryElseByItsFileName)
{
    const std::vector<TDesktopApplication> installed = {
        {"GNU Image Manipulation Program", "gimp-2.10", {"image/png"}, {"Graphics", "RasterGraphics"}},
        {"Krita", "/usr/bin/krita", {"image/png"}, {}},
        {"Text Editor", "gedit", {"text/plain"}, {"TextEditor"}},
        {"mtPaint", "mtpaint", {}, {"Graphics", "RasterGraphics"}},
        {"Krita", "/opt/krita/krita", {"image/png"}, {}},
    };
    // An entry matches when its Exec is the full path, or when a bare Exec equals the file name.
    // "/usr/local/bin/krita" matches neither Krita entry, so it is named by its file name.
    EXPECT_EQ(EditorNameFor("/usr/bin/gimp-2.10", installed), "GNU Image Manipulation Program");
    EXPECT_EQ(EditorNameFor("/usr/bin/krita", installed), "Krita");
    EXPECT_EQ(EditorNameFor("/usr/local/bin/krita", installed), "krita") << "Exec names another path";
    EXPECT_EQ(EditorNameFor("/usr/bin/my-paint.sh", installed), "my-paint.sh");

    std::vector<std::string> names;
    // The text editor is dropped. mtPaint is kept by its graphics categories alone, and the second
    // Krita entry does not appear again.
    for (const TDesktopApplication& editor : ImageEditorApplications(installed))
        names.push_back(editor.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"GNU Image Manipulation Program", "Krita", "mtPaint"}));
}

// The settings the Preferences of this edition write; the keys of the pages
// it does not show must come through an apply untouched.
TEST(ApplyPreferencesTest, AppliesInOrderAndTouchesOnlyChangedAssociations)
{
    // The GENERAL and Author keys here belong to pages this edition does not show, and they must
    // still be there after the apply.
    Settings settings("[GENERAL]\nCacheDefinitions=1\nBackupCount=7\n[Author]\nName=Someone\n"
                      "[ImageEditors]\nEditorName0=Paint\nEditorFile0=/usr/bin/paint\n");
    TAppSettings app;
    test::RecordingShell shell;
    // The shell reports .ico and .gctheme as owned, so of the four rows .ico starts ticked and
    // .icl unticked.
    shell.Owned = {".ico", ".gctheme"};
    TPreferencesState state = ReadPreferences(settings.Ini(), app, shell);
    ASSERT_EQ(state.Associations.size(), 4u);
    EXPECT_TRUE(state.Associations[0].Ticked);
    EXPECT_FALSE(state.Associations[1].Ticked);

    state.Associations[0].Ticked = false; // ".ico" unticked
    state.Associations[1].Ticked = true;  // ".icl" ticked
    state.ShellIntegration = false;
    state.BigIcons = true;
    state.MaxRecent = 2;
    state.Editors = {{"Shell Open", "Shell\\Open"}, {"Paint", "/usr/bin/paint"}};
    // Only the two changed rows reach the shell, and turning shell integration off removes the
    // verbs.
    ApplyPreferences(state, settings.Ini(), app, shell);

    EXPECT_EQ(shell.Calls, (std::vector<std::string>{"remove .ico", "associate .icl", "remove verbs"}))
        << "unchanged rows (.gctheme ticked, .gc unticked) are left alone";
    TAcceleratedIniFile& ini = settings.Ini();
    // The ticks and the shell integration switch are stored under Associations.
    EXPECT_FALSE(ini.ReadBool("Associations", ".ico", true));
    EXPECT_TRUE(ini.ReadBool("Associations", ".icl", false));
    EXPECT_TRUE(ini.ReadBool("Associations", ".gctheme", false));
    EXPECT_FALSE(ini.ReadBool("Associations", "ShellIntegration", true));
    EXPECT_TRUE(app.BigIcons);
    EXPECT_EQ(ini.ReadInteger("GENERAL", "MaxRecent", 0), 2);
    EXPECT_EQ(ReadImageEditors(ini), state.Editors);
    EXPECT_EQ(ini.ReadString("GENERAL", "CacheDefinitions", ""), "1");
    EXPECT_EQ(ini.ReadString("GENERAL", "BackupCount", ""), "7");
    EXPECT_EQ(ini.ReadString("Author", "Name", ""), "Someone");

    // Applying again changes no association: an unticked row is not removed a
    // second time, which would restore an old default over another program's.
    shell.Calls.clear();
    state.ShellIntegration = true;
    // The second apply has no association changes, so only re-enabling shell integration reaches
    // the shell.
    ApplyPreferences(state, settings.Ini(), app, shell);
    EXPECT_EQ(shell.Calls, (std::vector<std::string>{"register verbs"}));
}

TEST(ApplyPreferencesTest, DefaultUnticksEveryRow)
{
    Settings settings;
    TAppSettings app;
    test::RecordingShell shell;
    shell.Owned = {".ico", ".icl", ".gctheme", ".gc"};
    TPreferencesState state = ReadPreferences(settings.Ini(), app, shell);
    // DefaultAssociations unticks every row, even when the shell reports all four extensions as
    // owned.
    DefaultAssociations(state);
    for (const TAssociationTick& tick : state.Associations)
        EXPECT_FALSE(tick.Ticked) << tick.Row.Extension;
}

} // namespace
} // namespace gs
