/*
 * Tests making a new icon from a picture, whether the picture comes from an image file, the
 * clipboard or the file opener. A scripted host stands in for the import dialog: it records each
 * import with its document and the picture's width, then either writes one 16 x 16 format or
 * returns nothing to cancel. The fixture saves a 9 x 4 picture, so a recorded width of 9 shows the
 * file was used, while 3 shows the clipboard bitmap was. The outcomes checked are Imported,
 * Cancelled, NotOpened and NoPicture.
 */
#include "core/app/PictureImport.h"

#include "SkinManagerTestSupport.h"
#include "core/app/FileOpening.h"
#include "core/base/LocalStrings.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/app/IconFormatList.h"
#include "core/operations/ClipboardSource.h"
#include "core/operations/IconFormatImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gs {
namespace {

// The file list, text and bitmap are all set directly by the test. GetBitmap reports no bitmap
// while Picture is empty.
struct FakeClipboard : ClipboardSource {
    std::vector<std::string> Files;
    std::string ClipText;
    TBitmap Picture;
    std::vector<std::string> FileList() const override { return Files; }
    std::string Text() const override { return ClipText; }
    bool GetBitmap(TBitmap& picture) const override
    {
        if (Picture.Empty())
            return false;
        picture = Picture;
        return true;
    }
};

// The import dialog answered from a script: each import is recorded with the
// picture's width and answered with Accept.
struct ScriptedImportHost : TPictureImportHost {
    TSkinManager* Manager = nullptr;
    bool Accept = true;
    // The document each import went into, paired with the width of the picture it received.
    std::vector<std::pair<TSkinFile*, int>> Imports;
    std::vector<TSkinFile*> Closed;
    // Writes the 16 x 16 "Windows XP" format, as the dialog would with only that one chosen.
    std::vector<std::string> ImportPicture(TSkinFile& document, const TPicture& picture) override
    {
        Imports.emplace_back(&document, picture.Bitmap.Width());
        // An empty list of written formats is how a cancel is shown. The tests expect it to lead
        // to the Cancelled outcome.
        if (!Accept)
            return {};
        TImportChoices choices;
        choices.Formats = {TSubIconItem(16, 16, ccWindowsXP)};
        return StoreFormats(document, picture, choices, test::WriteOptions);
    }
    int FormatChanges = 0;
    void FormatsChanged(TSkinFile&) override { ++FormatChanges; }
    void CloseDocument(TSkinFile& document) override
    {
        Closed.push_back(&document);
        // Removing the document from the manager is what lowers Count after a cancelled file
        // import.
        Manager->Remove(document);
    }
};

class PictureImportTest : public test::SkinManagerTestBase {
protected:
    void SetUp() override
    {
        SkinManagerTestBase::SetUp();
        // The base SetUp creates FManager, so the host can only take its pointer after that call.
        FHost.Manager = FManager.get();
        FPicture = FDir.File("photo.png");
        ASSERT_TRUE(SaveBitmapToFile(TBitmap(9, 4, pf32bit), FPicture, test::WriteOptions, false));
    }
    ScriptedImportHost FHost;
    std::string FPicture;
};

TEST_F(PictureImportTest, NewIconFromAFileImportsIntoTheDocumentItOpened)
{
    // With another icon already open, the new icon is item 1. This checks that the import goes
    // into the newly opened document and not into the one already open.
    ASSERT_NE(FManager->Open(MakeIcon("other.ico")), nullptr);
    EXPECT_EQ(NewIconFromImageFile(FPicture, *FManager, FHost, FPrompt), TNewIconOutcome::Imported);
    ASSERT_EQ(FHost.Imports.size(), 1u);
    EXPECT_EQ(FHost.Imports[0].first, FManager->Item(1));
    EXPECT_EQ(FHost.Imports[0].second, 9);
    EXPECT_EQ(ExtractFileName(FManager->Name(1)).rfind("Undefined", 0), 0u) << FManager->Name(1);
    const std::vector<std::string> formats = IconFormatSections(*FManager->Item(1));
    // Only the format the host wrote remains, because the new empty icon's own formats were
    // replaced.
    ASSERT_EQ(formats.size(), 1u) << "the empty icon's own formats are gone";
    EXPECT_EQ(FManager->Item(1)->ReadString(formats[0], "HashCode", {}), "16,16,32");
    EXPECT_EQ(FHost.FormatChanges, 1);

    FHost.Accept = false;
    EXPECT_EQ(NewIconFromImageFile(FPicture, *FManager, FHost, FPrompt), TNewIconOutcome::Cancelled);
    ASSERT_EQ(FHost.Closed.size(), 1u);
    // Cancelling closes only the icon made for that import, so the manager is back to the other
    // icon plus the first new one.
    EXPECT_EQ(FHost.Closed[0], FHost.Imports[1].first) << "the cancelled import closes its own new icon";
    EXPECT_EQ(FManager->Count(), 2);
}

TEST_F(PictureImportTest, NewIconFromAFileStopsWhenTheOpeningGaveNoDocument)
{
    TSkinFile* other = FManager->Open(MakeIcon("other.ico"));
    ASSERT_NE(other, nullptr);
    // When finishing the opening fails, no document exists to import into, and nothing is imported
    // or closed.
    FWindows.FailFinish = true;
    EXPECT_EQ(NewIconFromImageFile(FPicture, *FManager, FHost, FPrompt), TNewIconOutcome::NotOpened);
    EXPECT_TRUE(FHost.Imports.empty()) << "never into the document that happened to be open";
    EXPECT_TRUE(FHost.Closed.empty());
    EXPECT_EQ(FManager->Count(), 1);
    EXPECT_EQ(FManager->Item(0), other);
}

TEST_F(PictureImportTest, AFileThatDoesNotLoadOpensNothingAndIsToldByName)
{
    test::WriteFileBytes(FDir.File("broken.png"), "not a picture");
    FPrompt.Asked.clear();
    // A file that does not load as a picture opens no document and shows one message naming the
    // file.
    EXPECT_EQ(NewIconFromImageFile(FDir.File("broken.png"), *FManager, FHost, FPrompt), TNewIconOutcome::NoPicture);
    EXPECT_EQ(FManager->Count(), 0);
    ASSERT_EQ(FPrompt.Asked.size(), 1u);
    EXPECT_NE(FPrompt.Asked[0].Text.find("broken.png"), std::string::npos);
}

TEST_F(PictureImportTest, NewIconFromTheClipboardKeepsTheIconWithoutAPicture)
{
    FakeClipboard clipboard;
    // The clipboard holds both a text naming the 9-wide picture file and a 3 x 3 bitmap. The
    // recorded width of 9 shows that the text is used first.
    clipboard.ClipText = FPicture;
    clipboard.Picture = TBitmap(3, 3, pf24bit);
    EXPECT_EQ(NewIconFromClipboard(clipboard, *FManager, FHost, FPrompt), TNewIconOutcome::Imported);
    ASSERT_EQ(FHost.Imports.size(), 1u);
    EXPECT_EQ(FHost.Imports[0].second, 9) << "a text naming a file comes before a bitmap";

    FHost.Accept = false;
    clipboard.ClipText.clear();
    // With the text cleared, the bitmap is used, and a cancel leaves the new icon open, unlike the
    // file path.
    EXPECT_EQ(NewIconFromClipboard(clipboard, *FManager, FHost, FPrompt), TNewIconOutcome::Cancelled);
    EXPECT_EQ(FHost.Imports.back().second, 3);
    EXPECT_TRUE(FHost.Closed.empty()) << "a cancelled clipboard import keeps its window";

    FPrompt.Asked.clear();
    // An empty clipboard gives NoPicture and exactly one message, the localized "no bitmap" text.
    EXPECT_EQ(NewIconFromClipboard(FakeClipboard{}, *FManager, FHost, FPrompt), TNewIconOutcome::NoPicture);
    EXPECT_EQ(FManager->Count(), 3);
    EXPECT_EQ(FPrompt.TakeTexts(), std::vector<std::string>{LocalText(GeneralText::tgClipboardDoesNotContainBitmap)});
}

TEST_F(PictureImportTest, ThePictureOpenerMakesANewIconFromAPicture)
{
    // Opening a picture file through an opener that has an import host makes one new icon and runs
    // one import into it.
    TFileOpener opener(*FManager, FPrompt);
    opener.SetPictureImportHost(&FHost);
    EXPECT_TRUE(opener.OpenFile(FPicture, true));
    EXPECT_EQ(FHost.Imports.size(), 1u);
    EXPECT_EQ(FManager->Count(), 1);
}

} // namespace
} // namespace gs
