/*
 * Tests the theme navigator: pure rules for captions, sorting, package info, selection, deletion
 * and the product's command line, plus a TNavigatorTree that fills nodes through workers. The
 * fixture lays out a theme folder on disk. Workers post their results to a CollectingPoster, whose
 * queued tasks the tests run explicitly, so the tree changes only when Poster runs them. A
 * RecordingListener logs each notification and checks that it arrives on the main thread. Node ids
 * are ints, and 0 stands for no node.
 */
#include "core/app/Navigator.h"

#include "support/CollectingPoster.h"
#include "support/ShellFakes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gs {
namespace {

namespace fs = std::filesystem;

// Records what the window would hear, and checks that it hears it on the main thread.
struct RecordingListener : TNavigatorListener {
    // Records each event as text so tests can check order, for example 'cleared' first and 'idle'
    // last.
    explicit RecordingListener(const test::CollectingPoster& poster) : Poster(poster) {}
    void TreeCleared() override { Record("cleared"); }
    void NodeAdded(const TBrowserNode& node) override { Record("added " + node.Caption); }
    void NodeRemoved(int id) override { Record("removed " + std::to_string(id)); }
    void NodeChanged(const TBrowserNode& node) override { Record("changed " + node.Caption); }
    void PopulatingChanged(bool running) override { Record(running ? "busy" : "idle"); }
    void Record(std::string event)
    {
        // Fails the test for any notification sent straight from a worker thread.
        EXPECT_TRUE(Poster.OnMainThread()) << event;
        Events.push_back(std::move(event));
    }
    const test::CollectingPoster& Poster;
    std::vector<std::string> Events;
};

// A theme folder as the icon-theme product installs it: one folder per
// theme holding its ".gctheme" file and its icons.
class NavigatorTest : public ::testing::Test {
protected:
    // Aqua gets five copies of one valid icon, with a '~!' work file, a library name and a copy in
    // a sub-folder with an upper-case extension among them, plus a text file. 'Other Skins' and
    // 'bronze', whose .GCTHEME is upper-case and empty, exercise sorting and extension case.
    void SetUp() override
    {
        const fs::path aqua = Themes() / "Aqua";
        fs::create_directories(aqua / "sub");
        test::WriteFileBytes(aqua / "Aqua.gctheme", "[Package Info]\nAuthor=Ann\nWebsite=https://aqua.example\n"
                                                    "Email=\nComments=Blue things\n");
        const fs::path icon = test::TestDataPath("icons/png_colour_types.ico");
        for (const char* name : {"Aqua_Folder.ico", "Aqua.ico", "icons.icl", "~!work.ico", "sub/aqua, Deep.ICO"})
            fs::copy_file(icon, aqua / name);
        test::WriteFileBytes(aqua / "notes.txt", "not an icon");
        fs::create_directories(Themes() / "Other Skins");
        test::WriteFileBytes(Themes() / "Other Skins" / "Other Skins.gctheme", "[Package Info]\n");
        fs::create_directories(Themes() / "bronze");
        test::WriteFileBytes(Themes() / "bronze" / "bronze.GCTHEME", "");
    }

    fs::path Themes() const { return Dir.Path() / "Glyphcrate" / "Themes"; }
    // Ends in '/', the form the tree is built with and from which node paths are joined.
    std::string ThemeFolder() const { return Themes().string() + "/"; }

    std::vector<std::string> Captions(int id) const
    {
        std::vector<std::string> captions;
        for (const int child : Tree.Node(id)->Children)
            captions.push_back(Tree.Node(child)->Caption);
        return captions;
    }
    // Expand only starts a worker; RunUntil then runs posted tasks until the tree stops
    // populating, and fails if that never happens.
    void ExpandAndWait(int id)
    {
        Tree.Expand(id);
        ASSERT_TRUE(Poster.RunUntil([this] { return !Tree.Populating(); }));
    }
    // Returns 0 when no child has the caption, matching the tree's value for no node.
    int Child(int parent, const std::string& caption) const
    {
        for (const int child : Tree.Node(parent)->Children)
            if (Tree.Node(child)->Caption == caption)
                return child;
        return 0;
    }

    // Poster and Listener are declared before Tree, so they are built before the tree that refers
    // to them and destroyed after it.
    test::TempDir Dir;
    test::CollectingPoster Poster;
    RecordingListener Listener{Poster};
    TNavigatorTree Tree{ThemeFolder(), Poster, Listener};
};

// IconNodeCaption removes the first occurrence of the theme name, ignoring case, then strips
// leading marks such as '.', ',', space and '_'. If nothing is left, the plain file name is used.
// Every .icl is captioned 'Icon library'.
TEST(NavigatorRulesTest, IconCaptionsDropTheThemeName)
{
    struct Case {
        const char* Path;
        const char* Theme;
        const char* Caption;
    };
    const Case cases[] = {
        {"/t/Aqua/Aqua_Folder.ico", "Aqua", "Folder"},
        {"/t/Aqua/Aqua.ico", "Aqua", "Aqua"},           // nothing left: the plain name
        {"/t/Aqua/icons.icl", "Aqua", "Icon library"},  // every library
        {"/t/Aqua/AQUA., _Trash.ico", "aqua", "Trash"}, // case ignored, leading marks stripped
        {"/t/Aqua/MyAquaAqua.ico", "Aqua", "MyAqua"},   // only the first occurrence
        {"/t/Aqua/._.ico", "Aqua", "._"},               // only marks: the plain name
        {"/t/Aqua/Folder.ico", "", "Folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IconNodeCaption(c.Path, c.Theme), c.Caption) << c.Path;
}

// Captions compare without case, and 'Other Skins' in any case sorts after every other caption.
// stable_sort keeps the two spellings in input order, showing they compare equal.
TEST(NavigatorRulesTest, SiblingsSortWithoutCaseAndOtherSkinsLast)
{
    std::vector<std::string> captions = {"other skins", "beta", "Alpha", "Zulu", "Other Skins"};
    std::stable_sort(captions.begin(), captions.end(),
                     [](const std::string& a, const std::string& b) { return BrowserCaptionLess(a, b); });
    EXPECT_EQ(captions, (std::vector<std::string>{"Alpha", "beta", "Zulu", "other skins", "Other Skins"}));
}

// CRLF line ends are read as well as LF.
TEST(NavigatorRulesTest, PackageInfoComesFromTheFirst2048Bytes)
{
    test::TempDir dir;
    const std::string inside = "[Package Info]\r\nAuthor=Ann\r\nEmail=ann@example.org\r\nWebsite=w\r\nComments=c\r\n";
    test::WriteFileBytes(dir.Path() / "a.gctheme", inside);
    const TThemePackageInfo info = ReadThemePackageInfo(dir.File("a.gctheme"));
    EXPECT_EQ(info.Author, "Ann");
    EXPECT_EQ(info.Email, "ann@example.org");
    EXPECT_EQ(info.Website, "w");
    EXPECT_EQ(info.Comments, "c");

    // A key that starts beyond the header is not part of it; the binary
    // rest of a large theme file is never parsed.
    std::string large = "[Package Info]\nAuthor=Bo\n";
    // The Padding line runs past the 2048-byte limit, so Author before it is read while Comments
    // after it is not.
    large += "Padding=" + std::string(2048, 'x') + "\nComments=late\n";
    test::WriteFileBytes(dir.Path() / "b.gctheme", large);
    const TThemePackageInfo cut = ReadThemePackageInfo(dir.File("b.gctheme"));
    EXPECT_EQ(cut.Author, "Bo");
    EXPECT_EQ(cut.Comments, "");

    // A missing file gives empty fields rather than failing.
    EXPECT_EQ(ReadThemePackageInfo(dir.File("missing.gctheme")).Author, "");
}

TEST(NavigatorRulesTest, SelectedNamesKeepOrderOnceAndOnlyWhatExists)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.Path() / "a.ico", "");
    test::WriteFileBytes(dir.Path() / "b.ico", "");
    const std::string a = dir.File("a.ico"), b = dir.File("b.ico"), gone = dir.File("gone.ico");
    const std::string folder = dir.Path().string();
    // A repeated name is dropped after its first appearance, missing and empty names are dropped,
    // and an existing folder is kept.
    EXPECT_EQ(FetchSelectedFileNames({b, gone, a, b, "", folder}), (std::vector<std::string>{b, a, folder}));
}

TEST(NavigatorRulesTest, DeleteOffersOnlyFoldersInsideTheThemeFolder)
{
    const std::string themes = "/home/u/Glyphcrate/Themes/";
    const std::vector<std::string> selected = {
        themes + "Aqua/Aqua.gctheme", themes + "Aqua/sub/x.ico", themes + "Aqua/Aqua.ico",
        themes + "Loose.gctheme",                   // lies in the theme folder itself
        "/home/u/elsewhere/a.ico", themes + "../Themes2/x.gctheme", ""};
    // Each selected path gives its own folder, with a delimiter, only when that folder lies
    // strictly inside the theme folder, and duplicates collapse into one entry. A file directly in
    // the theme folder, a path outside it or through '..', and an empty entry give nothing. An
    // empty theme folder gives no folders.
    EXPECT_EQ(FoldersToDelete(selected, themes),
              (std::vector<std::string>{themes + "Aqua/", themes + "Aqua/sub/"}));
    EXPECT_TRUE(FoldersToDelete(selected, "").empty());
}

TEST(NavigatorRulesTest, TheProductsProgramNeedsItsFolderAndItsExeValue)
{
    test::FakeRegistry registry;
    // The program is the product folder joined with the Exe value of the local-machine key.
    // Without that value, or without a folder, the result is empty. The flag puts '/a' before the
    // theme file.
    EXPECT_EQ(IconThemeProductProgram("/opt/gc/", registry), "");
    registry.SetValue(RegistryRoot::LocalMachine, "Software\\Harrowgate\\Deskcraft\\Glyphcrate", "Exe", "gc.exe");
    EXPECT_EQ(IconThemeProductProgram("/opt/gc/", registry), "/opt/gc/gc.exe");
    EXPECT_EQ(IconThemeProductProgram("", registry), "");
    EXPECT_EQ(IconThemeProductArguments("/t/A.gctheme", true), (std::vector<std::string>{"/a", "/t/A.gctheme"}));
    EXPECT_EQ(IconThemeProductArguments("/t/A.gctheme", false), (std::vector<std::string>{"/t/A.gctheme"}));
}

TEST_F(NavigatorTest, WithoutThemeFolderTheRootHasNothingToFill)
{
    // With an empty theme folder, the root still exists with its caption but gets no placeholder,
    // and expanding it posts no task.
    TNavigatorTree tree("", Poster, Listener);
    tree.Load();
    const TBrowserNode* root = tree.Node(tree.Root());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Caption, "Glyphcrate Themes");
    EXPECT_TRUE(root->Children.empty());
    tree.Expand(tree.Root());
    EXPECT_EQ(Poster.RunPending(), 0u);
    EXPECT_TRUE(tree.Node(tree.Root())->Children.empty());
}

TEST_F(NavigatorTest, ExpandingFillsThemesAndThenTheirIcons)
{
    // A root that can be filled starts with one 'Populating...' placeholder. Expanding replaces it
    // with the themes sorted by the rules above, marks the root FilledRoot, and gives each theme
    // its own placeholder. A theme node's Path is its .gctheme file.
    Tree.Load();
    const int root = Tree.Root();
    EXPECT_EQ(Captions(root), (std::vector<std::string>{"Populating..."}));
    EXPECT_EQ(Tree.Node(root)->Data.Kind, TBrowserNodeKind::ThemeRoot);

    ExpandAndWait(root);
    EXPECT_EQ(Captions(root), (std::vector<std::string>{"Aqua", "bronze", "Other Skins"}));
    EXPECT_EQ(Tree.Node(root)->Data.Kind, TBrowserNodeKind::FilledRoot);
    const int aqua = Child(root, "Aqua");
    EXPECT_EQ(Tree.Node(aqua)->Data.Path, ThemeFolder() + "Aqua/Aqua.gctheme");
    EXPECT_EQ(Captions(aqua), (std::vector<std::string>{"Populating..."}));
    EXPECT_EQ(Listener.Events.front(), "cleared");
    EXPECT_EQ(Listener.Events.back(), "idle");

    ExpandAndWait(aqua);
    // Icons first, then libraries, sorted; the work file "~!work.ico" and
    // the text file are not listed; sub-folders are searched.
    EXPECT_EQ(Captions(aqua), (std::vector<std::string>{"Aqua", "Deep", "Folder", "Icon library"}));
    EXPECT_EQ(Tree.Node(aqua)->Data.Kind, TBrowserNodeKind::FilledTheme);
    const int folder = Child(aqua, "Folder");
    EXPECT_EQ(Tree.Node(folder)->Data.Kind, TBrowserNodeKind::File);
    EXPECT_EQ(Tree.Node(folder)->Data.Path, ThemeFolder() + "Aqua/Aqua_Folder.ico");
    // An icon node's theme file is the Path of the theme node above it.
    EXPECT_EQ(Tree.ThemeFileOf(folder), Tree.Node(aqua)->Data.Path);

    // A filled node is never searched again: a second expansion frees the
    // finished worker and starts none.
    EXPECT_EQ(Tree.WorkerCount(), 2u);
    Tree.Expand(root);
    Tree.Expand(aqua);
    EXPECT_EQ(Poster.RunPending(), 0u);
    EXPECT_EQ(Captions(aqua).size(), 4u);

    // Reloading loses the filled content; a caption can be found again.
    Tree.Load();
    // Right after Load the themes are not filled, so no caption is found. Once filled, lookup
    // ignores case.
    EXPECT_EQ(Tree.FindByCaption("aqua"), 0);
    ExpandAndWait(Tree.Root());
    EXPECT_NE(Tree.FindByCaption("AQUA"), 0);
}

// FindFolder gives the deepest shown node holding the path, with or without a trailing delimiter.
// A theme's sub-folders map to the theme. A name that only starts with a theme's name maps to the
// root. A folder outside the theme folder, or an empty one, gives 0.
TEST_F(NavigatorTest, AFolderIsFoundAsTheDeepestNodeShownThatHoldsIt)
{
    Tree.Load();
    const int root = Tree.Root();
    // Before the themes are filled, a theme's folder is found as the root.
    EXPECT_EQ(Tree.FindFolder(ThemeFolder() + "Aqua/"), root);
    ExpandAndWait(root);
    const int aqua = Child(root, "Aqua");
    const struct {
        std::string Folder;
        int Node;
    } cases[] = {
        {ThemeFolder() + "Aqua/", aqua},
        {ThemeFolder() + "Aqua", aqua},
        {ThemeFolder() + "Aqua/sub/", aqua},
        {ThemeFolder(), root},
        // A name that merely begins like a theme's folder is not inside it.
        {ThemeFolder() + "Aquamarine/", root},
        {(Dir.Path() / "Glyphcrate").string() + "/", 0},
        {"", 0},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Tree.FindFolder(row.Folder), row.Node) << row.Folder;
}

TEST_F(NavigatorTest, AFolderWithoutThemesLosesItsPlaceholder)
{
    // The tree is rooted at Aqua/sub, which holds no theme folders, so filling removes the
    // placeholder and marks the root filled with no children.
    TNavigatorTree tree((Dir.Path() / "Glyphcrate" / "Themes" / "Aqua" / "sub").string() + "/", Poster, Listener);
    tree.Load();
    ASSERT_EQ(tree.Node(tree.Root())->Children.size(), 1u);
    tree.Expand(tree.Root());
    ASSERT_TRUE(Poster.RunUntil([&tree] { return !tree.Populating(); }));
    EXPECT_TRUE(tree.Node(tree.Root())->Children.empty());
    EXPECT_EQ(tree.Node(tree.Root())->Data.Kind, TBrowserNodeKind::FilledRoot);
}

TEST_F(NavigatorTest, NothingFoundByAStoppedWorkerReachesTheTree)
{
    Tree.Load();
    Tree.Expand(Tree.Root());
    // WaitForTask returns once the worker has posted. StopWorkers then drops every worker and
    // clears Populating, so the already queued task must neither notify nor change the tree, and
    // the placeholder stays.
    ASSERT_TRUE(Poster.WaitForTask());
    Tree.StopWorkers();
    EXPECT_EQ(Tree.WorkerCount(), 0u);
    EXPECT_FALSE(Tree.Populating());
    const std::size_t heard = Listener.Events.size();
    Poster.RunPending();
    EXPECT_EQ(Listener.Events.size(), heard);
    EXPECT_EQ(Captions(Tree.Root()), (std::vector<std::string>{"Populating..."}));

    // A new expansion after the stop starts clear and fills the node.
    ExpandAndWait(Tree.Root());
    EXPECT_EQ(Captions(Tree.Root()).size(), 3u);
}

TEST_F(NavigatorTest, ResultsPostedForADestroyedTreeAreDropped)
{
    {
        RecordingListener listener(Poster);
        TNavigatorTree tree(ThemeFolder(), Poster, listener);
        tree.Load();
        tree.Expand(tree.Root());
        ASSERT_TRUE(Poster.WaitForTask());
    }
    // The tree and its listener are gone; what its worker posted must not
    // call into them (a sanitizer build sees any use after free).
    Poster.RunPending();
    SUCCEED();
}

TEST_F(NavigatorTest, DetailsFollowTheSelectedNode)
{
    Tree.Load();
    ExpandAndWait(Tree.Root());
    const int aqua = Child(Tree.Root(), "Aqua");
    ExpandAndWait(aqua);

    // The root gives only its path with no actions. A theme enables every action and shows the
    // package info read from its .gctheme file, where an empty Email stays empty.
    const TNavigatorDetails root = DescribeNavigatorNode(Tree, Tree.Root());
    EXPECT_EQ(root.CurrentPath, ThemeFolder());
    EXPECT_FALSE(root.ShowsThemeInfo);
    EXPECT_FALSE(root.DeleteEnabled);
    EXPECT_FALSE(root.ApplyEnabled);
    EXPECT_EQ(root.StatusText, "");

    const TNavigatorDetails theme = DescribeNavigatorNode(Tree, aqua);
    EXPECT_TRUE(theme.ShowsThemeInfo);
    EXPECT_TRUE(theme.IsTheme);
    EXPECT_TRUE(theme.ApplyEnabled);
    EXPECT_TRUE(theme.EditEnabled);
    EXPECT_TRUE(theme.DeleteEnabled);
    EXPECT_TRUE(theme.ExploreEnabled);
    EXPECT_EQ(theme.SkinName, "Aqua");
    EXPECT_EQ(theme.Info.Author, "Ann");
    EXPECT_EQ(theme.Info.Website, "https://aqua.example");
    EXPECT_EQ(theme.Info.Email, "");
    EXPECT_EQ(theme.Info.Comments, "Blue things");
    EXPECT_EQ(theme.SkinFormat, "Glyphcrate Themes");
    EXPECT_EQ(theme.StatusText, "Glyphcrate Themes");

    // An icon shows its own name and its theme's data, and cannot be applied.
    const int folder = Child(aqua, "Folder");
    const TNavigatorDetails icon = DescribeNavigatorNode(Tree, folder);
    EXPECT_TRUE(icon.ShowsThemeInfo);
    EXPECT_FALSE(icon.IsTheme);
    EXPECT_FALSE(icon.ApplyEnabled);
    EXPECT_EQ(icon.SkinName, "Aqua_Folder");
    EXPECT_EQ(icon.Info.Author, "Ann");

    // A file that disappeared after filling is reported as broken.
    fs::remove(Tree.Node(folder)->Data.Path);
    // A missing file turns off the info display and editing but still allows deleting, and the
    // memo repeats the status message.
    const TNavigatorDetails gone = DescribeNavigatorNode(Tree, folder);
    EXPECT_FALSE(gone.ShowsThemeInfo);
    EXPECT_FALSE(gone.EditEnabled);
    EXPECT_TRUE(gone.DeleteEnabled);
    EXPECT_EQ(gone.StatusText, "No Skin found in this directory or the Skin has been broken");
    EXPECT_EQ(gone.MemoText, gone.StatusText);
    EXPECT_EQ(gone.SkinName, "");
}

} // namespace
} // namespace gs
