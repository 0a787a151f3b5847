/*
 * Tests for the file helpers: backups before a save, recursive file search with wildcard masks,
 * deleting a folder tree without following links, file name parsing, untitled numbers, joining
 * paths and creating private work folders. Backups depend on the numeric style of `TBackupPolicy`
 * together with its folder name and copy count. `FindFiles` appends matches to the caller's list
 * and leaves out names that begin with "~!" or ".". `CreateWorkFolder` takes its random letters
 * from an injectable source, so the tests can force name collisions and check that no existing
 * entry is reused or changed.
 */
#include "core/base/FileServices.h"

#include "core/base/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <filesystem>

namespace gs {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const fs::path& folder)
{
    // `directory_iterator` gives entries in no set order, so the names are sorted before they are
    // compared.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Saves `versions` one after another, making a backup before each overwrite,
// as the document save does.
void SaveVersions(const std::string& path, const std::vector<std::string>& versions, const TBackupPolicy& policy)
{
    for (const auto& version : versions) {
        // The backup runs before each write, so the first save of a new file has nothing to copy.
        BackupBeforeSave(path, policy);
        WriteFileBytes(path, version);
    }
}

TEST(BackupBeforeSaveTest, StylesThatKeepNoCopy)
{
    // Style 4 and a negative style act like 0: the test expects that no backup is made.
    for (int style : {0, 4, -1}) {
        TempDir dir;
        SaveVersions(dir.File("a.ico"), {"v1", "v2"}, {style, "Backup", 10});
        EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"a.ico"}) << "style " << style;
    }
}

TEST(BackupBeforeSaveTest, StyleOneKeepsThePreviousVersionAsTilde)
{
    TempDir dir;
    const std::string file = dir.File("a.ico");
    SaveVersions(file, {"v1", "v2", "v3"}, {1, "Backup", 10});
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"a.ico", "a.ico~"}));
    // Only one "~" copy is kept, and each save overwrites it. After v1, v2 and v3 it holds v2, the
    // version that the last save replaced.
    EXPECT_EQ(ReadFileBytes(file + "~"), "v2");
}

TEST(BackupBeforeSaveTest, StyleTwoRotatesNumberedCopiesDroppingTheOldest)
{
    TempDir dir;
    const std::string file = dir.File("a.ico");
    // Five saves: four backups of v1..v4 with room for three.
    SaveVersions(file, {"v1", "v2", "v3", "v4", "v5"}, {2, "Backup", 3});
    // Higher numbers are newer. Saves 2 to 4 fill ~1, ~2 and ~3 with v1, v2 and v3. Save 5 drops
    // v1, moves v2 and v3 down to ~1 and ~2, and puts v4 in ~3.
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"a.ico", "a.ico~1", "a.ico~2", "a.ico~3"}));
    EXPECT_EQ(ReadFileBytes(file + "~1"), "v2");
    EXPECT_EQ(ReadFileBytes(file + "~2"), "v3");
    EXPECT_EQ(ReadFileBytes(file + "~3"), "v4");
}

TEST(BackupBeforeSaveTest, StyleTwoFillsTheFirstGapBeforeRotating)
{
    TempDir dir;
    const std::string file = dir.File("a.ico");
    WriteFileBytes(file, "current");
    WriteFileBytes(file + "~2", "old");
    BackupBeforeSave(file, {2, "Backup", 3});
    // The first free number is used before any rotation, so the existing ~2 is left as it is.
    EXPECT_EQ(ReadFileBytes(file + "~1"), "current");
    EXPECT_EQ(ReadFileBytes(file + "~2"), "old");
}

TEST(BackupBeforeSaveTest, StyleTwoWithACountBelowOneKeepsOneCopy)
{
    TempDir dir;
    const std::string file = dir.File("a.ico");
    SaveVersions(file, {"v1", "v2", "v3"}, {2, "Backup", 0});
    // With a count of 0, the number of copies is treated as one, so ~1 is overwritten each time
    // and ends up holding v2.
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"a.ico", "a.ico~1"}));
    EXPECT_EQ(ReadFileBytes(file + "~1"), "v2");
}

TEST(BackupBeforeSaveTest, StyleThreeNumbersCopiesInABackupFolderBesideTheFile)
{
    TempDir dir;
    const std::string file = dir.File("a.ico");
    SaveVersions(file, {"v1", "v2", "v3"}, {3, "Backup", 1});
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"Backup", "a.ico"}));
    // With count 1, three saves leave two numbered copies in the folder: ~1 from the second save
    // and ~2 holding v2 from the third.
    EXPECT_EQ(NamesIn(dir.Path() / "Backup"), (std::vector<std::string>{"a.ico~1", "a.ico~2"}));
    EXPECT_EQ(ReadFileBytes(dir.Path() / "Backup" / "a.ico~2"), "v2");
}

TEST(BackupBeforeSaveTest, StyleThreeCreatesMissingParentFolders)
{
    TempDir dir;
    const std::string file = dir.File("a.ico");
    SaveVersions(file, {"v1", "v2"}, {3, "old/copies", 10});
    EXPECT_EQ(ReadFileBytes(dir.Path() / "old" / "copies" / "a.ico~1"), "v1");
}

TEST(BackupBeforeSaveTest, NothingHappensForAMissingFileOrAFailingCopy)
{
    TempDir dir;
    BackupBeforeSave(dir.File("missing.ico"), {2, "Backup", 3});
    EXPECT_TRUE(NamesIn(dir.Path()).empty());

    // The backup folder's name is taken by a file: the copy fails quietly.
    WriteFileBytes(dir.File("a.ico"), "v1");
    WriteFileBytes(dir.File("Backup"), "in the way");
    // A file named like the backup folder makes the copy fail. `BackupBeforeSave` must not throw
    // here, and the existing files must stay unchanged.
    BackupBeforeSave(dir.File("a.ico"), {3, "Backup", 3});
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"Backup", "a.ico"}));
}

class FindFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tree holds a work folder ("~!work_"), a hidden folder, a lock name and a dot name.
        // Each contains a .ico file, so the tests can show that every one of them is skipped.
        for (const char* folder : {"sub", "sub/deeper", "~!work_ABCDEFGH", ".hidden"})
            fs::create_directories(FDir.Path() / folder);
        for (const char* file : {"b.ico", "A.ICO", "notes.txt", "~!lock.ico", ".x.ico", "sub/c.ico",
                                 "sub/deeper/d.Ico", "~!work_ABCDEFGH/definition.ico", ".hidden/e.ico"})
            WriteFileBytes(FDir.Path() / file, "x");
    }

    std::vector<std::string> Find(const std::string& mask, bool recurse, bool fullPaths)
    {
        std::vector<std::string> files;
        FindFiles(Folder(), mask, files, recurse, fullPaths);
        return files;
    }

    // The folder is passed with a trailing "/", and full paths in the results start with exactly
    // this text.
    std::string Folder() const { return FDir.Path().string() + "/"; }

    TempDir FDir;
};

TEST_F(FindFilesTest, MatchesTheMaskWithoutRegardToCaseAndSkipsWorkAndDotNames)
{
    // "A.ICO" comes before "b.ico" because uppercase letters sort before lowercase ones.
    // "~!lock.ico" and ".x.ico" match the mask but are left out.
    EXPECT_EQ(Find("*.ico", false, false), (std::vector<std::string>{"A.ICO", "b.ico"}));
}

TEST_F(FindFilesTest, RecursionGivesPathsRelativeToTheFolderAndSkipsWorkFolders)
{
    // Nested matches use "/" between folders and are relative to the searched folder. Nothing is
    // listed from inside "~!work_ABCDEFGH" or ".hidden".
    EXPECT_EQ(Find("*.ico", true, false),
              (std::vector<std::string>{"A.ICO", "b.ico", "sub/c.ico", "sub/deeper/d.Ico"}));
}

TEST_F(FindFilesTest, FullPathsPutTheFolderInFront)
{
    EXPECT_EQ(Find("*.txt", true, true), std::vector<std::string>{Folder() + "notes.txt"});
}

TEST_F(FindFilesTest, AppendsToTheListAndListsMatchingFolders)
{
    std::vector<std::string> files{"kept"};
    FindFiles(Folder(), "su*", files, false, false);
    // Existing entries stay at the front, and a folder whose name matches the mask is listed like
    // a file.
    EXPECT_EQ(files, (std::vector<std::string>{"kept", "sub"}));
}

TEST_F(FindFilesTest, DoesNotFollowLinksToFolders)
{
    TempDir outside;
    WriteFileBytes(outside.Path() / "far.ico", "x");
    fs::create_directory_symlink(outside.Path(), FDir.Path() / "link");
    // The link matches like any entry, but its contents are not searched.
    EXPECT_EQ(Find("*", true, false),
              (std::vector<std::string>{"A.ICO", "b.ico", "link", "notes.txt", "sub", "sub/c.ico", "sub/deeper",
                                        "sub/deeper/d.Ico"}));
}

TEST_F(FindFilesTest, AMissingFolderAddsNothing)
{
    // A folder that does not exist gives an empty result rather than an exception.
    std::vector<std::string> files;
    FindFiles(Folder() + "missing/", "*.*", files, true, false);
    EXPECT_TRUE(files.empty());
}

TEST(MatchesMaskTest, Wildcards)
{
    struct Case {
        const char* Name;
        const char* Mask;
        bool Matches;
    };
    const Case cases[] = {
        {"icon.ico", "*.ico", true},   {"ICON.ICO", "*.ico", true},  {"icon.icon", "*.ico", false},
        {"icon.ico", "*.*", true},     {"noextension", "*.*", true}, {"a.ico", "?.ico", true},
        {"ab.ico", "?.ico", false},    {"abc", "a*c", true},         {"abcbd", "a*b?", true},
        {"", "*", true},               {"a", "", false},             {"x.png", "*.ico", false},
    };
    // "abcbd" against "a*b?" needs a second try. If "*" matches nothing, "b" meets "b" and "?"
    // takes "c", but "bd" is left over. If "*" takes "bc", then "b" meets "b" and "?" takes "d".
    // An empty mask matches nothing, while "*" matches the empty name.
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.Name, c.Mask), c.Matches) << c.Name << " / " << c.Mask;
}

TEST(DeleteFolderTreeTest, RemovesNestedFoldersFilesAndHiddenEntries)
{
    TempDir dir;
    const fs::path tree = dir.Path() / "work";
    fs::create_directories(tree / "a" / "b");
    fs::create_directories(tree / ".cache");
    WriteFileBytes(tree / "a" / "b" / "f.png", "x");
    WriteFileBytes(tree / ".cache" / "g", "x");
    WriteFileBytes(tree / "definition.ici", "x");
    // Hidden entries and files at every depth are removed along with the folder itself. The
    // trailing "/" on the path is accepted.
    EXPECT_TRUE(DeleteFolderTree(tree.string() + "/"));
    EXPECT_FALSE(fs::exists(tree));
}

TEST(DeleteFolderTreeTest, RemovesLinksWithoutTouchingWhatTheyPointAt)
{
    TempDir dir;
    TempDir outside;
    WriteFileBytes(outside.Path() / "precious.txt", "keep");
    const fs::path tree = dir.Path() / "work";
    fs::create_directories(tree);
    fs::create_directory_symlink(outside.Path(), tree / "folder-link");
    fs::create_symlink(outside.Path() / "precious.txt", tree / "file-link");

    // A link inside the tree is removed as a link. Its target, a folder or a file outside the
    // tree, stays intact.
    EXPECT_TRUE(DeleteFolderTree(tree.string()));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(ReadFileBytes(outside.Path() / "precious.txt"), "keep");
}

TEST(DeleteFolderTreeTest, RefusesEmptyPathsLinksAndMissingFolders)
{
    TempDir dir;
    TempDir outside;
    WriteFileBytes(outside.Path() / "precious.txt", "keep");
    fs::create_directory_symlink(outside.Path(), dir.Path() / "link");

    EXPECT_FALSE(DeleteFolderTree(""));
    // The root "/" and the empty path are refused. So are a missing folder and a path that is
    // itself a link, and no deletion reaches through that link.
    EXPECT_FALSE(DeleteFolderTree("/"));
    EXPECT_FALSE(DeleteFolderTree((dir.Path() / "missing").string()));
    EXPECT_FALSE(DeleteFolderTree((dir.Path() / "link").string()));
    EXPECT_EQ(ReadFileBytes(outside.Path() / "precious.txt"), "keep");
}

TEST(FileNamesTest, ExtensionsAndNames)
{
    struct Case {
        const char* Path;
        const char* Extension;
        const char* BaseName;
    };
    const Case cases[] = {
        {"/a/b/icon.ico", ".ico", "icon"},
        {"/a/b.dir/icon", "", "icon"},
        {"lib.icl,3", ".icl", "lib"},
        {"/a/archive.tar.gz", ".gz", "archive.tar"},
        {"name,with,commas.png", ".png", "name,with,commas"},
        {"/a/b/", "", ""},
    };
    // An icon index such as ",3" is dropped before the extension is taken, and only the last dot
    // counts. A dot in a folder name gives no extension, and commas in a plain name are kept.
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileExt(c.Path), c.Extension) << c.Path;
        EXPECT_EQ(FileNameWithoutExtension(c.Path), c.BaseName) << c.Path;
    }
}

TEST(IconSourceNameTest, OnlyDigitsAfterTheLastCommaMakeAnIconNumber)
{
    struct TCase {
        const char* Name;
        const char* File;
        std::optional<std::size_t> Index;
    };
    const TCase cases[] = {
        {"lib.icl,12", "lib.icl", 12},
        {"/a/prog.exe,0", "/a/prog.exe", 0},
        {"a,b.ico", "a,b.ico", std::nullopt},     // the comma is part of the name
        {"x,", "x,", std::nullopt},               // no digits
        {"x,-1", "x,-1", std::nullopt},           // a sign is not a digit
        {"x,1a", "x,1a", std::nullopt},
        {"a,b.icl,3", "a,b.icl", 3},              // the last comma counts
        {"plain.ico", "plain.ico", std::nullopt},
        {"", "", std::nullopt},
        {"lib.icl,99999999999999999999999", "lib.icl", SIZE_MAX}, // no file holds that icon
    };
    // Digits that overflow `size_t` give `SIZE_MAX` rather than a wrapped number, and the name is
    // still split at the comma. Anything other than digits after the last comma leaves the whole
    // text as the file name.
    for (const TCase& c : cases) {
        const TIconSourceName name = TIconSourceName::Parse(c.Name);
        EXPECT_EQ(name.File, c.File) << c.Name;
        EXPECT_EQ(name.Index, c.Index) << c.Name;
    }
}

TEST(FileNamesTest, SameExtension)
{
    struct Case {
        const char* A;
        const char* B;
        bool Same;
    };
    const Case cases[] = {
        {"a.ico", "B.ICO", true},      {"a.ico", "a.icl", false},      {"lib.icl,12", "x.ICL", true},
        {"README", "readme", true},    {"README", "x.readme", false},  {".ico", "file.Ico", true},
        {"a.png", "a.png.bak", false},
    };
    // Case is ignored and an icon index is dropped. Two names with no extension count as the same,
    // and ".ico" on its own is treated as an extension.
    for (const auto& c : cases)
        EXPECT_EQ(SameExtension(c.A, c.B), c.Same) << c.A << " / " << c.B;
}

TEST(FileNamesTest, PathDelimiters)
{
    // An empty path stays empty, so a relative name joined to it does not become rooted at "/".
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
    // Every trailing delimiter is removed, so "/" becomes empty.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a//"), "/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "");
    EXPECT_EQ(ExtractFilePath("/a/b.ico"), "/a/");
    EXPECT_EQ(ExtractFilePath("b.ico"), "");
    EXPECT_EQ(ExtractFileName("/a/b.ico"), "b.ico");
}

TEST(FileNamesTest, LibraryIconNameAndFileName)
{
    const struct {
        const char* Library;
        const char* Icon;
        const char* Name;
        const char* FileName;
    } cases[] = {
        {"/icons/set.icl", "Icon 3", "set (Icon 3)", "/icons/set (Icon 3).ico"},
        {"/icons/set.icl,7", "Folder", "set (Folder)", "/icons/set (Folder).ico"},
        {"prog.exe", "103", "prog (103)", "prog (103).ico"},
    };
    // The name is the library's base name without folder, extension or index, followed by the icon
    // name in brackets. The file name keeps the library's folder and adds ".ico".
    for (const auto& row : cases) {
        EXPECT_EQ(LibraryIconName(row.Library, row.Icon), row.Name);
        EXPECT_EQ(LibraryIconFileName(row.Library, row.Icon), row.FileName);
    }
}

TEST(UntitledNumbersTest, CountFromOneAndRestart)
{
    // The counter is shared by the whole process, so the reset makes the test independent of
    // numbers other tests may have drawn.
    ResetUntitledNumbers();
    EXPECT_EQ(NextUntitledNumber(), 1);
    EXPECT_EQ(NextUntitledNumber(), 2);
    ResetUntitledNumbers();
    EXPECT_EQ(NextUntitledNumber(), 1);
}

TEST(JoinPathTest, OneDelimiterBetweenFolderAndName)
{
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/tmp", "a_X", "/tmp/a_X"},
        {"/tmp/", "a_X", "/tmp/a_X"},
        {"", "a.ico", "a.ico"},
        {"/", "a.ico", "/a.ico"},
        {"rel/dir", "sub/a.png", "rel/dir/sub/a.png"},
    };
    // A trailing delimiter on the folder is not doubled, and an empty folder gives the name alone.
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

// Hands out the given letters one after another.
WorkNameLetterSource Letters(std::vector<std::string> sequence)
{
    // The index lives in the lambda's own copy, which is why the lambda is `mutable`. `at` throws
    // `std::out_of_range` if more letters are asked for than were given.
    return [sequence = std::move(sequence), next = std::size_t(0)]() mutable { return sequence.at(next++); };
}

TEST(CreateWorkFolderTest, MakesAPrivateFolderNamedAfterTheSourceWithFreshRandomLetters)
{
    TempDir dir;
    const std::string temp = dir.Path().string();
    const std::string first = CreateWorkFolder("/home/u/My Icon.ico", temp);
    const std::string second = CreateWorkFolder("/home/u/My Icon.ico", temp + "/");
    EXPECT_NE(first, second);
    for (const std::string& folder : {first, second}) {
        const std::string name = ExtractFileName(ExcludeTrailingPathDelimiter(folder));
        // The name is the source's base name with spaces kept, then "_" and eight random letters.
        // The returned folder ends in "/" whether or not the temp path did, and only the owner has
        // access to it.
        ASSERT_EQ(name.size(), std::string("My Icon_ABCDEFGH").size()) << name;
        EXPECT_TRUE(name.starts_with("My Icon_"));
        EXPECT_TRUE(std::all_of(name.end() - 8, name.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << name;
        EXPECT_EQ(folder, JoinPath(temp, name) + "/");
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
    }
    // The icon index ",4" and the extension are dropped from the source name.
    EXPECT_TRUE(ExtractFileName(ExcludeTrailingPathDelimiter(CreateWorkFolder("/x/set.icl,4", temp))).starts_with("set_"));
    // This relies on two independent draws of random letters not coinciding.
    EXPECT_NE(RandomWorkNameLetters(), RandomWorkNameLetters());
}

TEST(CreateWorkFolderTest, NeverTakesANameThatExists)
{
    TempDir dir;
    const fs::path temp = dir.Path();
    // What another user or an earlier run may have left at the names drawn:
    // a folder marked as ours for the same icon, a link to a folder, a file.
    fs::create_directory(temp / "app_AAAAAAAA");
    WriteFileBytes(temp / "app_AAAAAAAA" / "source.txt", "/home/u/app.ico\n");
    fs::create_directory(temp / "elsewhere");
    fs::create_directory_symlink(temp / "elsewhere", temp / "app_BBBBBBBB");
    WriteFileBytes(temp / "app_CCCCCCCC", "a file");

    const std::string folder = CreateWorkFolder(
        "/home/u/app.ico", temp.string(), Letters({"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD"}));
    // All three existing names are skipped: a folder that even names the same source, a link to a
    // folder, and a plain file. The fourth draw is used, and none of the skipped entries or the
    // link's target is changed.
    EXPECT_EQ(folder, (temp / "app_DDDDDDDD").string() + "/");
    EXPECT_EQ(NamesIn(temp / "app_AAAAAAAA"), std::vector<std::string>{"source.txt"});
    EXPECT_TRUE(fs::is_symlink(temp / "app_BBBBBBBB"));
    EXPECT_TRUE(fs::is_empty(temp / "elsewhere"));
    EXPECT_EQ(ReadFileBytes(temp / "app_CCCCCCCC"), "a file");
}

TEST(CreateWorkFolderTest, GivesUpWithAClearErrorWhenNoFolderCanBeMade)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "app_AAAAAAAA");
    // A source that always gives a taken name makes the function give up with `EFileError` instead
    // of retrying without end.
    EXPECT_THROW(CreateWorkFolder("app.ico", dir.Path().string(), [] { return std::string("AAAAAAAA"); }),
                 EFileError);
    // A temp folder that does not exist is an error too.
    EXPECT_THROW(CreateWorkFolder("app.ico", (dir.Path() / "missing").string()), EFileError);
}

} // namespace
} // namespace gs
