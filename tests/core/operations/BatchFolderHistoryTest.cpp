/*
 * Tests how a list of folders is stored in and read back from a section of an ini settings file.
 * The current folder goes first, and exact repeats of it further down the list are dropped. Listed
 * folders are kept even when they do not exist. An empty current folder, or one that does not
 * exist, is not written, and rewriting with a shorter list leaves no old entries behind.
 */
#include "core/operations/BatchFolderHistory.h"

#include "core/ini/AcceleratedIniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace gs {
namespace {

using TFolders = std::vector<std::string>;

TEST(BatchFolderHistory, KeepsTheCurrentFolderFirstAndOnlyOnce)
{
    test::TempDir dir;
    const std::string pictures = dir.File("Pictures") + "/";
    const std::string icons = dir.File("Icons") + "/";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(icons);
    const std::string gone = dir.File("Gone") + "/";

    TAcceleratedIniFile settings(dir.File("gsm.ini"), IniOptions::Settings);
    EXPECT_TRUE(LoadFolderHistory(settings, BatchSourcesSection).empty());

    StoreFolderHistory(settings, BatchSourcesSection, icons, {pictures, gone, icons});
    // Icons moves to the front and its second copy at the end is dropped, while Gone stays
    // although it was never created.
    EXPECT_EQ(LoadFolderHistory(settings, BatchSourcesSection), (TFolders{icons, pictures, gone}));

    // A current folder that differs only in case is the same entry.
    std::string shouted = icons;
    // The path ends in "Icons/", so six characters from the end is where "Icons" starts, and those
    // five letters become "ICONS".
    shouted.replace(shouted.size() - 6, 5, "ICONS");
    StoreFolderHistory(settings, BatchSourcesSection, pictures, {shouted, pictures});
    // Pictures becomes first and its repeat is removed, while the upper-case spelling stays as a
    // separate entry, exactly as written.
    EXPECT_EQ(LoadFolderHistory(settings, BatchSourcesSection), (TFolders{pictures, shouted}));
}

TEST(BatchFolderHistory, AMissingCurrentFolderLeavesNoGap)
{
    test::TempDir dir;
    TAcceleratedIniFile settings(dir.File("gsm.ini"), IniOptions::Settings);
    StoreFolderHistory(settings, BatchTargetsSection, "", {"/a/", "/b/", "/c/"});
    // The hand-typed folder does not exist and is not stored, so "/a/" ends up at index 0 instead
    // of leaving a gap.
    StoreFolderHistory(settings, BatchTargetsSection, dir.File("typed-by-hand/"), {"/a/"});
    EXPECT_EQ(LoadFolderHistory(settings, BatchTargetsSection), (TFolders{"/a/"}))
        << "numbering starts at 0 and the old tail is gone";
}

} // namespace
} // namespace gs
