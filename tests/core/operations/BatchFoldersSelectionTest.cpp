/*
 * Tests TBatchFoldersSelection, which holds the source and target folder text a user edits before
 * a batch. A new selection starts from the first entry of each folder history in the settings.
 * CanProceed decides whether the batch may start. Store writes the chosen folders back so they
 * head their histories. The folders handed on always end with a delimiter, even when typed without
 * one.
 */
#include "core/operations/BatchFoldersSelection.h"

#include "core/ini/AcceleratedIniFile.h"
#include "core/operations/BatchFolderHistory.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace gs {
namespace {

TEST(BatchFoldersSelection, NextNeedsAnExistingSourceAndATargetThatIsNotAFile)
{
    test::TempDir dir;
    std::filesystem::create_directories(dir.File("pictures"));
    std::filesystem::create_directories(dir.File("icons"));
    test::WriteFileBytes(dir.File("note.txt"), "not a folder");
    // The rules these rows check: the source must be an existing folder, and the target may be
    // missing because the batch creates it, but it must not be blank or an existing file. Spaces
    // around either path are ignored.
    const struct {
        const char* Name;
        std::string Source;
        std::string Target;
        bool Next;
    } cases[] = {
        {"both exist", dir.File("pictures"), dir.File("icons/"), true},
        {"target made by the batch", dir.File("pictures/"), dir.File("new/icons"), true},
        {"same folder", dir.File("pictures"), dir.File("pictures"), true},
        {"spaces around pasted paths", "  " + dir.File("pictures") + " ", " " + dir.File("icons"), true},
        {"source typed by hand, missing", dir.File("picturez"), dir.File("icons"), false},
        {"source is a file", dir.File("note.txt"), dir.File("icons"), false},
        {"no source", "", dir.File("icons"), false},
        {"no target", dir.File("pictures"), "", false},
        {"blank target", dir.File("pictures"), "   ", false},
        {"target is a file", dir.File("pictures"), dir.File("note.txt"), false},
    };
    // A new ini file with no history, so each selection starts only from the text the row sets.
    TAcceleratedIniFile settings(dir.File("gsm.ini"), IniOptions::Settings);
    for (const auto& row : cases) {
        // A new selection for every row, so no row sees text left by an earlier one.
        TBatchFoldersSelection selection(settings);
        selection.SetSourceText(row.Source);
        selection.SetTargetText(row.Target);
        EXPECT_EQ(selection.CanProceed(), row.Next) << row.Name;
    }
}

TEST(BatchFoldersSelection, StartsFromTheHistoryAndStoresTheChosenFoldersFirst)
{
    test::TempDir dir;
    const std::string pictures = dir.File("pictures") + "/";
    const std::string more = dir.File("more") + "/";
    const std::string icons = dir.File("icons") + "/";
    for (const std::string& folder : {pictures, more, icons})
        std::filesystem::create_directories(folder);
    TAcceleratedIniFile settings(dir.File("gsm.ini"), IniOptions::Settings);
    // The source history reads pictures, then more, and the target history holds only icons.
    StoreFolderHistory(settings, BatchSourcesSection, pictures, {more});
    StoreFolderHistory(settings, BatchTargetsSection, icons, {});

    TBatchFoldersSelection selection(settings);
    // Each text starts from the first entry of its history, and the source history list is offered
    // in stored order.
    EXPECT_EQ(selection.SourceText(), pictures);
    EXPECT_EQ(selection.TargetText(), icons);
    EXPECT_EQ(selection.SourceHistory(), (std::vector<std::string>{pictures, more}));

    // Typed without the trailing delimiter: handed on and stored with it,
    // and not repeated further down the history.
    selection.SetSourceText(dir.File("more"));
    // The delimiter is appended, so dir/more becomes dir/more/ and matches the history entry.
    EXPECT_EQ(selection.SourceFolder(), more);
    EXPECT_EQ(selection.TargetFolder(), icons);
    selection.Store(settings);
    // More is moved to the front and appears only once, and pictures follows it.
    EXPECT_EQ(LoadFolderHistory(settings, BatchSourcesSection), (std::vector<std::string>{more, pictures}));
    EXPECT_EQ(LoadFolderHistory(settings, BatchTargetsSection), (std::vector<std::string>{icons}));
}

} // namespace
} // namespace gs
