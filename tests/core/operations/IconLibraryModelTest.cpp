/*
 * Tests TIconLibraryModel, which holds a loaded icon library as named entries, each with a
 * TBitmapList of formats. It tracks whether the library may be edited and whether it has unsaved
 * changes. Entries can be renamed, removed, moved, added from files, exported or reloaded. SaveAs
 * writes the library, adopts the new name and clears the modified state. QuerySave asks whether to
 * save before closing, opening or editing, and goes on only when nothing is left unsaved.
 * LibraryThumbnailSize and LibraryThumbnail pick and size the picture shown for an entry.
 */
#include "core/operations/IconLibraryModel.h"

#include "core/icons/IconLibraryErrors.h"
#include "core/icons/IconProcessingStorageLibrary.h"
#include "support/AppTestSupport.h"
#include "support/IconTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gs {
namespace {

using test::NamesInFile;

using test::ScriptedPrompt;
using test::TempDir;

// Collects the entry names in index order.
std::vector<std::string> Names(const TIconLibraryModel& model)
{
    std::vector<std::string> names;
    for (std::size_t index = 0; index < model.EntryCount(); ++index)
        names.push_back(model.Name(index));
    return names;
}

// The names of a library file as a fresh read sees them.
class IconLibraryModelTest : public ::testing::Test {
protected:
    // A library of `count` icons named icon0, icon1, ...
    TIconLibraryModel& LoadSolid(int count)
    {
        test::WriteSolidLibrary(FDir.File("solid.icl"), count);
        // Always the same file, so each call rewrites it and reloads the model, which gives a loop
        // a fresh library on every pass.
        FModel.Load(FDir.File("solid.icl"));
        return FModel;
    }

    TempDir FDir;
    TIconLibraryModel FModel;
};

TEST_F(IconLibraryModelTest, LoadsAnIclAsAnEditableUnmodifiedLibrary)
{
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    test::WriteSolidLibrary(FDir.File("solid.icl"), 3);
    // Load reports progress as done and total entry counts.
    FModel.Load(FDir.File("solid.icl"), [&](std::size_t done, std::size_t total) { progress.emplace_back(done, total); });

    EXPECT_EQ(Names(FModel), (std::vector<std::string>{"icon0", "icon1", "icon2"}));
    // Each solid entry holds two formats.
    EXPECT_EQ(FModel.Bitmaps(1).Count(), 2u);
    // Deepest first, as every bitmap list made from an icon.
    EXPECT_EQ(FModel.Bitmaps(1).BitCount(0), 32);
    EXPECT_TRUE(FModel.Editable());
    EXPECT_FALSE(FModel.Modified());
    // The last report shows all three entries done.
    EXPECT_EQ(progress.back(), (std::pair<std::size_t, std::size_t>{3, 3}));
}

TEST_F(IconLibraryModelTest, AFileWithoutIconsLeavesTheModelEmptyUnderItsName)
{
    LoadSolid(2);
    // Loading a file that holds no icons leaves no entries from the earlier library and keeps the
    // file's name.
    test::WriteFileBytes(FDir.File("broken.icl"), "MZ not a library at all");
    FModel.Load(FDir.File("broken.icl"));
    EXPECT_EQ(FModel.EntryCount(), 0u);
    EXPECT_EQ(FModel.FileName(), FDir.File("broken.icl"));

    // A file that does not exist also gives an empty model.
    FModel.Load(FDir.File("missing.icl"));
    EXPECT_EQ(FModel.EntryCount(), 0u);
}

TEST_F(IconLibraryModelTest, ALibraryFromAProgramIsReadOnlyUntilSavedAsIcl)
{
    FModel.Load(test::TestDataPath("icons/nsis-stub-x86.exe").string());
    ASSERT_GT(FModel.EntryCount(), 0u);
    EXPECT_FALSE(FModel.Editable());
    // Every edit of a library read from a program throws ELibraryReadOnly.
    EXPECT_THROW(FModel.Rename(0, "other"), ELibraryReadOnly);
    EXPECT_THROW(FModel.Remove({0}), ELibraryReadOnly);
    EXPECT_THROW(FModel.Add({}), ELibraryReadOnly);
    // The proposed name is the program's path with the extension changed to .icl.
    EXPECT_EQ(FModel.ProposedLibraryName(), test::TestDataPath("icons/nsis-stub-x86.icl").string());

    const std::string copy = FDir.File("out/stub.icl");
    const std::vector<std::string> names = Names(FModel);
    // Saving as an .icl switches the model to the new file, makes it editable and clears the
    // modified state, with the names unchanged.
    FModel.SaveAs(copy);
    EXPECT_EQ(FModel.FileName(), copy);
    EXPECT_TRUE(FModel.Editable());
    EXPECT_FALSE(FModel.Modified());
    EXPECT_EQ(NamesInFile(copy), names);
}

TEST_F(IconLibraryModelTest, MoveTakesTheSelectionToTheDropRow)
{
    struct Case {
        const char* Name;
        std::vector<std::size_t> Rows;
        std::size_t Target;
        std::vector<std::string> Order;
        std::vector<std::size_t> Positions;
    };
    // Move returns the new positions of the moved rows, or an empty list when nothing moves. With
    // {1, 0} onto 3, the rows keep their original order, so icon0 and icon1 end at positions 2 and
    // 3. Nothing moves when the target is one of the rows, the target equals the count, or a row
    // is out of range.
    const std::vector<Case> cases{
        {"first onto last of three", {0}, 2, {"icon1", "icon2", "icon0", "icon3"}, {2}},
        {"last onto first", {3}, 0, {"icon3", "icon0", "icon1", "icon2"}, {0}},
        {"neighbour downwards", {1}, 2, {"icon0", "icon2", "icon1", "icon3"}, {2}},
        {"two rows down, order kept", {1, 0}, 3, {"icon2", "icon3", "icon0", "icon1"}, {2, 3}},
        {"rows apart, upwards", {3, 1}, 0, {"icon1", "icon3", "icon0", "icon2"}, {0, 1}},
        {"rows around the target", {0, 3}, 1, {"icon1", "icon0", "icon3", "icon2"}, {1, 2}},
        {"target among the rows", {1, 2}, 2, {"icon0", "icon1", "icon2", "icon3"}, {}},
        {"target outside", {0}, 4, {"icon0", "icon1", "icon2", "icon3"}, {}},
        {"row outside", {7}, 0, {"icon0", "icon1", "icon2", "icon3"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadSolid(4);
        // Takes the smallest row, and falls back to 0 when it is out of range so the pointer below
        // is always valid.
        const std::size_t first = *std::min_element(c.Rows.begin(), c.Rows.end());
        // Kept as an address, to check that Move relocates the same bitmap list object instead of
        // copying it.
        TBitmapList* formats = &FModel.Bitmaps(first < 4 ? first : 0);
        EXPECT_EQ(FModel.Move(c.Rows, c.Target), c.Positions);
        EXPECT_EQ(Names(FModel), c.Order);
        // The library counts as modified only when something actually moved.
        EXPECT_EQ(FModel.Modified(), !c.Positions.empty());
        // The formats travel with their names.
        if (!c.Positions.empty()) {
            EXPECT_EQ(&FModel.Bitmaps(c.Positions.front()), formats);
        }
    }
}

TEST_F(IconLibraryModelTest, AddTakesTheReadableIconsAndNamesEveryFileItSkipped)
{
    LoadSolid(1);
    test::WriteSolidIcon(FDir.File("Folder.ico"), {{16, 32}, {32, 32}});
    test::WriteFileBytes(FDir.File("broken.ico"), "not an icon");
    test::WriteFileBytes(FDir.File("notes.txt"), "text");
    test::WriteSolidIcon(FDir.File("Drive.ico"), {{48, 8}});

    // The added entries take their names from the file stems. Unreadable, non-icon and missing
    // files are reported in the order given, each with a reason.
    const TLibraryAddResult result = FModel.Add({FDir.File("Folder.ico"), FDir.File("broken.ico"),
                                                 FDir.File("notes.txt"), FDir.File("missing.ico"),
                                                 FDir.File("Drive.ico")});

    EXPECT_EQ(Names(FModel), (std::vector<std::string>{"icon0", "Folder", "Drive"}));
    // The first added entry lands right after the single existing one, at index 1.
    EXPECT_EQ(result.FirstAdded, 1u);
    EXPECT_EQ(result.AddedCount, 2u);
    ASSERT_EQ(result.Failed.size(), 3u);
    EXPECT_EQ(result.Failed[0].first, FDir.File("broken.ico"));
    EXPECT_EQ(result.Failed[1].first, FDir.File("notes.txt"));
    EXPECT_EQ(result.Failed[2].first, FDir.File("missing.ico"));
    for (const auto& [file, reason] : result.Failed)
        EXPECT_FALSE(reason.empty()) << file;
    EXPECT_TRUE(FModel.Modified());
}

TEST_F(IconLibraryModelTest, RenamedReorderedAndRemovedEntriesSaveAndReadBackSo)
{
    LoadSolid(4);
    FModel.Rename(2, "Trash");
    // Rows may come in any order, and index 9 is out of range and ignored. This leaves icon1 and
    // Trash, and the move below swaps them.
    FModel.Remove({3, 0, 9});
    FModel.Move({0}, 1);
    ASSERT_TRUE(FModel.Modified());
    std::vector<std::size_t> steps;
    // Saving over the loaded file reports progress at least once.
    FModel.SaveAs(FModel.FileName(), [&](std::size_t done, std::size_t) { steps.push_back(done); });

    EXPECT_FALSE(FModel.Modified());
    EXPECT_FALSE(steps.empty());
    EXPECT_EQ(NamesInFile(FModel.FileName()), (std::vector<std::string>{"Trash", "icon1"}));
    TIconLibraryModel again;
    again.Load(FModel.FileName());
    EXPECT_EQ(again.Bitmaps(0).Count(), 2u);
}

TEST_F(IconLibraryModelTest, AnEmptyLibraryIsNotWrittenAndStaysModified)
{
    LoadSolid(1);
    const std::string before = test::ReadFileBytes(FModel.FileName());
    FModel.Remove({0});
    // A library with no entries throws EICLReadError instead of being written, so the file on disk
    // is unchanged and the changes stay unsaved.
    EXPECT_THROW(FModel.SaveAs(FModel.FileName()), EICLReadError);
    EXPECT_TRUE(FModel.Modified());
    EXPECT_EQ(test::ReadFileBytes(FModel.FileName()), before);
}

TEST_F(IconLibraryModelTest, NamesForExportEditAndSaveAs)
{
    test::WriteSolidLibrary(FDir.File("shell32.icl"), 2);
    FModel.Load(FDir.File("shell32.icl"));
    FModel.Rename(1, "Folder");
    // The export name is the library's stem with the entry name in brackets, in the same folder.
    EXPECT_EQ(FModel.ProposedExportName(1), FDir.File("shell32 (Folder).ico"));
    EXPECT_EQ(FModel.EditName(1), FDir.File("shell32.icl") + ",1");
    // EntryOfDocument reads the index after the comma and matches the path even with "./" in it.
    // It returns -1 for an index out of range, a path with no index, or another library.
    EXPECT_EQ(FModel.EntryOfDocument(FDir.File("shell32.icl") + ",1"), 1);
    EXPECT_EQ(FModel.EntryOfDocument(FDir.File("./shell32.icl") + ",0"), 0);
    EXPECT_EQ(FModel.EntryOfDocument(FDir.File("shell32.icl") + ",2"), -1);
    EXPECT_EQ(FModel.EntryOfDocument(FDir.File("shell32.icl")), -1);
    EXPECT_EQ(FModel.EntryOfDocument(FDir.File("other.icl") + ",0"), -1);

    TIconLibraryModel fresh;
    // Loading an empty name gives an editable library under the name UNDEFINED.icl.
    fresh.Load("");
    EXPECT_TRUE(fresh.Editable());
    EXPECT_EQ(fresh.ProposedLibraryName(), "UNDEFINED.icl");
}

TEST_F(IconLibraryModelTest, ExportWritesTheEntryAsAnIcoFile)
{
    LoadSolid(2);
    FModel.ExportIcon(1, FDir.File("one.ico"));
    // The exported file holds both formats of entry 1, with the same pixels.
    const TBitmapList exported = TBitmapList::CreateFromFile(FDir.File("one.ico"));
    ASSERT_EQ(exported.Count(), 2u);
    EXPECT_EQ(exported.Bitmaps(0)->Pixel(0, 0), FModel.Bitmaps(1).Bitmaps(0)->Pixel(0, 0));
}

TEST_F(IconLibraryModelTest, ReloadEntryTakesWhatADocumentSavedIntoItsSlot)
{
    LoadSolid(3);
    TBitmapList edited;
    edited.AddBitmap("32", std::make_unique<TBitmap>(test::SolidPicture(24, {1, 2, 3, 255})));
    // Saving to the entry's edit name writes into slot 1 of the library file.
    edited.SaveToFile(FModel.EditName(1));

    // Only the formats are replaced: the name stays and the library is not marked as modified.
    FModel.ReloadEntry(1);
    ASSERT_EQ(FModel.Bitmaps(1).Count(), 1u);
    EXPECT_EQ(FModel.Bitmaps(1).Bitmaps(0)->Width(), 24);
    EXPECT_EQ(FModel.Name(1), "icon1");
    EXPECT_FALSE(FModel.Modified());
}

TEST_F(IconLibraryModelTest, TheSaveQuestionGoesOnOnlyWhenNothingIsLeftUnsaved)
{
    struct Case {
        const char* Name;
        bool Named;
        TLibrarySaveQuestion Origin;
        PromptAnswer Answer;
        bool SaveSucceeds;
        bool GoesOn;
        PromptButtons Buttons;
    };
    // Named libraries, and unnamed ones on close or open, get Yes, No and Cancel buttons, while an
    // unnamed library before an edit gets Ok and Cancel. Yes or Ok calls the save callback, and
    // QuerySave goes on only if that left nothing unsaved. No goes on without saving, and Cancel
    // stops.
    const std::vector<Case> cases{
        {"yes and saved", true, TLibrarySaveQuestion::CloseOrOpen, PromptAnswer::Yes, true, true,
         PromptButtons::YesNoCancel},
        {"yes but save as cancelled", true, TLibrarySaveQuestion::CloseOrOpen, PromptAnswer::Yes, false, false,
         PromptButtons::YesNoCancel},
        {"no", true, TLibrarySaveQuestion::Edit, PromptAnswer::No, false, true, PromptButtons::YesNoCancel},
        {"cancel", true, TLibrarySaveQuestion::CloseOrOpen, PromptAnswer::Cancel, false, false,
         PromptButtons::YesNoCancel},
        {"unnamed before edit: ok", false, TLibrarySaveQuestion::Edit, PromptAnswer::Ok, true, true,
         PromptButtons::OkCancel},
        {"unnamed before edit: save as cancelled", false, TLibrarySaveQuestion::Edit, PromptAnswer::Ok, false,
         false, PromptButtons::OkCancel},
        {"unnamed on close", false, TLibrarySaveQuestion::CloseOrOpen, PromptAnswer::No, false, true,
         PromptButtons::YesNoCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TIconLibraryModel model;
        test::WriteSolidLibrary(FDir.File("lib.icl"), 1);
        model.Load(c.Named ? FDir.File("lib.icl") : "");
        test::WriteSolidIcon(FDir.File("Add.ico"), {{16, 32}});
        // Adding an icon marks the library as modified, so a question is asked.
        model.Add({FDir.File("Add.ico")});
        ScriptedPrompt prompt;
        prompt.Answers.push_back(c.Answer);
        int saves = 0;
        // When the case says the save fails, the callback does nothing, the library stays modified
        // and QuerySave returns false.
        const bool goesOn = model.QuerySave(prompt, c.Origin, [&] {
            ++saves;
            if (c.SaveSucceeds)
                model.SaveAs(FDir.File("saved.icl"));
        });
        EXPECT_EQ(goesOn, c.GoesOn);
        EXPECT_EQ(saves, c.Answer == PromptAnswer::Yes || c.Answer == PromptAnswer::Ok ? 1 : 0);
        ASSERT_EQ(prompt.Asked.size(), 1u);
        EXPECT_EQ(prompt.Asked[0].Buttons, c.Buttons);
        EXPECT_EQ(prompt.Asked[0].Caption, "Confirm");
        EXPECT_EQ(prompt.Asked[0].Text,
                  "Save Changes to " + (c.Named ? FDir.File("lib.icl") : std::string("UNDEFINED.icl")) + " first?");
    }

    // Nothing to save: no question at all.
    ScriptedPrompt silent;
    LoadSolid(1);
    // With nothing to save, QuerySave goes on without asking and never calls the callback.
    EXPECT_TRUE(FModel.QuerySave(silent, TLibrarySaveQuestion::CloseOrOpen, [] { FAIL(); }));
    EXPECT_TRUE(silent.Asked.empty());
}

TEST(LibraryThumbnailTest, TheLongerSideIsAtMost64AndTheShapeIsKept)
{
    struct Case {
        int Width, Height, ThumbWidth, ThumbHeight;
    };
    // The longer side is scaled down to 64, and the shorter one is scaled by the same factor and
    // rounded to the nearest pixel. So 40x100 gives 25.6, shown as 26, and 3x200 gives 0.96, shown
    // as 1. Pictures already within 64 keep their size.
    for (const Case& c : {Case{48, 48, 48, 48}, Case{128, 128, 64, 64}, Case{16, 16, 16, 16}, Case{128, 64, 64, 32},
                          Case{40, 100, 26, 64}, Case{100, 30, 64, 19}, Case{3, 200, 1, 64}}) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        EXPECT_EQ(LibraryThumbnailSize(c.Width, c.Height), (std::pair<int, int>{c.ThumbWidth, c.ThumbHeight}));
    }
}

TEST(LibraryThumbnailTest, ShowsTheLargestFormatBelow65Scaled)
{
    TBitmapList formats;
    formats.AddBitmap("32", std::make_unique<TBitmap>(test::SolidPicture(128, {9, 9, 9, 255})));
    formats.AddBitmap("32", std::make_unique<TBitmap>(test::SolidPicture(48, {1, 2, 3, 255})));
    formats.AddBitmap("8", std::make_unique<TBitmap>(test::SolidPicture(32, {7, 7, 7, 255})));
    // The 128 format is too large, so the 48 one is chosen over the smaller 32, and it needs no
    // scaling.
    const TBitmap thumbnail = LibraryThumbnail(formats);
    EXPECT_EQ(thumbnail.Width(), 48);
    EXPECT_EQ(thumbnail.Height(), 48);
    EXPECT_EQ(thumbnail.Pixel(47, 47), (TRGBQuad{1, 2, 3, 255}));
    // An empty format list gives an empty thumbnail.
    EXPECT_TRUE(LibraryThumbnail(TBitmapList()).Empty());
}

} // namespace
} // namespace gs
