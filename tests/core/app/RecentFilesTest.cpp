/*
 * Checks the recent-files list, the glyph of each document kind and the start folders of the open
 * dialog. Every case reads and writes in-memory settings built from INI text, so no real settings
 * file is used. The tests that remember a file create real files in a temporary folder, because a
 * file that does not exist is never listed. `Stored` reads the list back in menu order and stops
 * at the first gap, so each expectation is the whole list as the next run would show it.
 */
#include "core/app/RecentFiles.h"

#include "core/app/FolderTable.h"
#include "core/ini/AcceleratedIniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace gs {
namespace {

// Parses the given INI text into settings, so a test starts from exactly the sections it spells
// out; "" gives empty settings.
TAcceleratedIniFile SettingsOf(const std::string& text)
{
    std::istringstream stream(text);
    return TAcceleratedIniFile(stream, false, false);
}

// The stored list as "name=file" texts, entry 0 first, up to the first gap.
std::vector<std::string> Stored(const TCustomIniFile& settings)
{
    std::vector<std::string> entries;
    // `RecentMenuItems` is the most entries the list can hold, so the loop cannot run past the
    // stored keys.
    for (int n = 0; n < RecentMenuItems; ++n) {
        const std::string file = RecentFileAt(settings, n);
        // An empty file ends the list, so entries written behind a gap are never reported.
        if (file.empty())
            break;
        entries.push_back(settings.ReadString(RecentlyUsedSection, "Name" + std::to_string(n), "") + "=" + file);
    }
    return entries;
}

TEST(RecentFilesTest, TheMenusShowEntriesUpToMaxRecent)
{
    // Five entries are stored, but `MaxRecent=4` limits the menus to entries 0 to 3. Entry 1 has
    // an empty name, and entry 2 has no `Type` key.
    TAcceleratedIniFile settings = SettingsOf("[GENERAL]\nMaxRecent=4\n[RecentlyUsed]\n"
                                              "Name0=a\nFile0=/a.ico\nType0=255\n"
                                              "Name1=\nFile1=/b.ico\n"
                                              "Name2=c\nFile2=/c.ico\n"
                                              "Name3=d\nFile3=/d.ico\nName4=e\nFile4=/e.ico\n");
    const auto entries = LoadRecentList(settings);
    // Four entries, not five: File4 lies beyond `MaxRecent`.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], (TRecentFile{"a", "/a.ico", 255}));
    EXPECT_FALSE(entries[1]) << "an empty name hides the item";
    // With no `Type` key the entry takes `DefaultRecentGlyph`.
    EXPECT_EQ(entries[2], (TRecentFile{"c", "/c.ico", DefaultRecentGlyph}));
    EXPECT_EQ(entries[3]->Name, "d");
    // `RecentFileAt` reads past `MaxRecent`, up to the stored keys; a slot with no key gives "".
    EXPECT_EQ(RecentFileAt(settings, 4), "/e.ico");
    EXPECT_EQ(RecentFileAt(settings, 7), "");
    // The caption is the number after an `&`, then a space, then the name.
    EXPECT_EQ(RecentMenuCaption(3, "d"), "&3 d");

    // A missing key gives 4 and 0 stays 0. Values above 10 are cut to 10 (25 gives 10), and
    // negative values give 0.
    struct {
        const char* Text;
        int Max;
    } const limits[] = {{"", 4}, {"[GENERAL]\nMaxRecent=0\n", 0}, {"[GENERAL]\nMaxRecent=25\n", 10},
                        {"[GENERAL]\nMaxRecent=-3\n", 0}};
    for (const auto& row : limits)
        EXPECT_EQ(ReadMaxRecent(SettingsOf(row.Text)), row.Max) << row.Text;
}

TEST(RecentFilesTest, GlyphsByDocumentKind)
{
    // Kinds 1 and 3 share glyph 53. Kinds missing from the table, such as 4 and 15, give 255.
    const std::pair<int, int> rows[] = {{1, 53}, {3, 53}, {5, 55}, {6, 57}, {7, 66}, {8, 67}, {9, 54},
                                        {10, 56}, {11, 58}, {12, 63}, {13, 64}, {15, 255}, {4, 255}};
    for (const auto& [kind, glyph] : rows)
        EXPECT_EQ(RecentGlyphOfKind(kind), glyph) << kind;
}

// Fixture whose files really exist on disk, since remembering drops paths that are missing.
class RememberRecentFileTest : public ::testing::Test {
protected:
    // Writes a small file under the temporary folder and returns its full path.
    std::string Existing(const std::string& name)
    {
        test::WriteFileBytes(FDir.File(name), "icon");
        return FDir.File(name);
    }
    test::TempDir FDir;
};

TEST_F(RememberRecentFileTest, TheClosedFileComesFirstOnceAndMissingFilesDrop)
{
    const std::string a = Existing("a.ico");
    const std::string b = Existing("b.ico");
    const std::string c = Existing("c.ico");
    // Starts with a, a missing file, b and c, then a fifth entry repeating a beyond `MaxRecent=4`.
    TAcceleratedIniFile settings = SettingsOf("[GENERAL]\nMaxRecent=4\n[RecentlyUsed]\n"
                                              "Name0=a\nFile0=" + a + "\nName1=gone\nFile1=" + FDir.File("gone.ico") +
                                              "\nName2=b\nFile2=" + b + "\nName3=c\nFile3=" + c +
                                              "\nName4=late\nFile4=" + a + "\n");

    // The path spells b with an extra "/.", yet it replaces the old b entry. The new entry goes
    // first, the missing file drops out, and the repeated a is not kept twice.
    RememberRecentFile(settings, {"b again", FDir.File(".") + "/b.ico", 255});
    EXPECT_EQ(Stored(settings), (std::vector<std::string>{"b again=" + FDir.File(".") + "/b.ico", "a=" + a,
                                                          "c=" + c}));
    // The rewritten list is shorter than before, so the stale File4 key must be erased, not only
    // left unread.
    EXPECT_FALSE(settings.ValueExists(RecentlyUsedSection, "File4")) << "nothing stays behind the new list";

    RememberRecentFile(settings, {"Undefined1", "Undefined1.ico", 255});
    // An untitled name with no file on disk leaves the three entries as they were.
    EXPECT_EQ(Stored(settings).size(), 3u) << "a file that does not exist is not listed";

    std::filesystem::remove(a);
    // Once a is deleted, remembering c puts c first and drops a, leaving two entries.
    RememberRecentFile(settings, {"c", c, 255});
    EXPECT_EQ(Stored(settings), (std::vector<std::string>{"c=" + c, "b again=" + FDir.File(".") + "/b.ico"}));
}

// A library icon is written as the library path plus ",2", and it is kept because the library file
// exists. A.ico and a.ico are two different files, so both stay in the list.
TEST_F(RememberRecentFileTest, ALibraryIconCountsByItsLibraryAndFilesDifferByLetterCase)
{
    const std::string library = Existing("tools.icl");
    const std::string upper = Existing("A.ico");
    const std::string lower = Existing("a.ico");
    TAcceleratedIniFile settings = SettingsOf("[RecentlyUsed]\nName0=A\nFile0=" + upper + "\n");
    RememberRecentFile(settings, {"a", lower, 255});
    RememberRecentFile(settings, {"tools - Icon 2", library + ",2", 255});
    EXPECT_EQ(Stored(settings),
              (std::vector<std::string>{"tools - Icon 2=" + library + ",2", "a=" + lower, "A=" + upper}));
}

// `PrepareOpenDialog` returns the start folder and the filter index for a kind word. With no
// stored folder, "uis" starts in the VP folder of the folder table and every other word starts in
// the given current folder. With stored `[Paths]` keys, each word uses its own key, and "zip" and
// "usz" share the zip folder.
TEST(DialogFoldersTest, EachKindOfFileHasItsFolderAndFilter)
{
    TFolderTable folders;
    folders.SetPath(Folder::VP, "/vp/");
    const TAcceleratedIniFile empty = SettingsOf("");
    TAcceleratedIniFile stored = SettingsOf("[Paths]\nRecentSkinFolder=/skins/\nRecentZipFolder=/zips/\n"
                                            "RecentImageFolder=/pictures/\nRecentIconFolder=/icons/\n"
                                            "RecentFolder=/other/\n");
    struct {
        const char* Word;
        TDialogStart Fresh;
        TDialogStart Remembered;
    } const rows[] = {
        {"uis", {"/vp/", 1}, {"/skins/", 1}},  {"zip", {"/cwd/", 2}, {"/zips/", 2}},
        {"usz", {"/cwd/", 2}, {"/zips/", 2}},  {"bmp", {"/cwd/", 3}, {"/pictures/", 3}},
        {"ico", {"/cwd/", 1}, {"/icons/", 1}}, {"exe", {"/cwd/", 4}, {"/other/", 4}},
    };
    for (const auto& row : rows) {
        // The filter index does not depend on stored folders; only the folder changes between the
        // two calls.
        EXPECT_EQ(PrepareOpenDialog(empty, folders, row.Word, "/cwd/"), row.Fresh) << row.Word;
        EXPECT_EQ(PrepareOpenDialog(stored, folders, row.Word, "/cwd/"), row.Remembered) << row.Word;
    }
}

TEST(DialogFoldersTest, TheChosenFileOrTheGivenWordPicksTheKey)
{
    struct {
        const char* File;
        const char* Word;
        const char* Key;
    } const rows[] = {
        {"/p/a.PNG", "", "RecentImageFolder"}, {"/p/a.jfif", "", "RecentImageFolder"},
        {"/p/a.ico", "", "RecentIconFolder"},  {"/p/a.icl", "", "RecentFolder"},
        {"/p/a.zip", "", "RecentZipFolder"},   {"/p/a.uis", "", "RecentSkinFolder"},
        {"/p/a.exe", "ico", "RecentIconFolder"}, {"/p/a.png", "bmp", "RecentImageFolder"},
        {"/p/a.x", "myssd", "RecentSkinFolder"},
    };
    for (const auto& row : rows) {
        // Fresh settings for each row, so a key written by an earlier row cannot satisfy a later
        // one.
        TAcceleratedIniFile settings = SettingsOf("");
        RememberDialogFolder(settings, row.File, row.Word);
        EXPECT_EQ(settings.ReadString("Paths", row.Key, ""), "/p/") << row.File << " " << row.Word;
    }
}

} // namespace
} // namespace gs
