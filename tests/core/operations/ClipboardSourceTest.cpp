/*
 * Tests how a picture is taken from the clipboard. PictureFromClipboard tries the listed files
 * first, then text naming a file, then the clipboard bitmap. It reports which of them gave the
 * picture and fills the output only when one does. ClipboardOffersPicture decides whether a paste
 * entry is offered, without loading anything. TFakeClipboard returns contents a test sets. The
 * fixture writes two images whose widths tell them apart and a .png file that is not a picture.
 */
#include "core/operations/ClipboardSource.h"

#include "core/imaging/ImageFormatConversions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gs {
namespace {

// Clipboard contents prepared by a test.
class TFakeClipboard : public ClipboardSource {
public:
    std::vector<std::string> Files;
    std::string ClipText;
    TBitmap Picture;
    bool HasPicture = false;

    std::vector<std::string> FileList() const override { return Files; }
    std::string Text() const override { return ClipText; }
    // Leaves the caller's bitmap untouched when no picture is set, so a test can see that nothing
    // was copied.
    bool GetBitmap(TBitmap& picture) const override
    {
        if (HasPicture)
            picture = Picture;
        return HasPicture;
    }
};

// Images whose width tells where a picture came from.
class ClipboardSourceTest : public ::testing::Test {
protected:
    // The list image is 3 pixels wide and the text image 5, while the clipboard bitmap set in the
    // tests is 7. The width of the result therefore shows which source won.
    void SetUp() override
    {
        FListImage = FFolder.File("from list.png");
        FTextImage = FFolder.File("from text.bmp");
        FNotAnImage = FFolder.File("notes.png");
        ASSERT_TRUE(SaveBitmapToFile(TBitmap(3, 2, pf32bit), FListImage, test::WriteOptions, false));
        ASSERT_TRUE(SaveBitmapToFile(TBitmap(5, 2, pf24bit), FTextImage, test::WriteOptions, false));
        test::WriteFileBytes(FNotAnImage, "not a picture");
    }

    test::TempDir FFolder;
    std::string FListImage;
    std::string FTextImage;
    std::string FNotAnImage;
};

TEST_F(ClipboardSourceTest, PictureIsTakenFromTheFirstSourceThatGivesOne)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Files;
        std::string Text;
        bool HasPicture;
        ClipboardPictureOrigin Origin;
        int Width; // 0: the picture stays untouched
    };
    // When a source fails to give a picture, the next one is tried: a list file that does not load
    // or is missing falls through to the text, then to the bitmap. Text is trimmed of spaces and
    // line breaks, and text naming a folder counts as naming no file. With no bitmap to fall back
    // on, the result is None.
    const Case cases[] = {
        {"file list before everything", {FListImage, FTextImage}, FTextImage, true, ClipboardPictureOrigin::FileList, 3},
        {"text naming a file before a bitmap", {}, FTextImage, true, ClipboardPictureOrigin::FileNameText, 5},
        {"text with a line break around it", {}, "  " + FTextImage + "\r\n", false,
         ClipboardPictureOrigin::FileNameText, 5},
        {"a file list that does not load", {FNotAnImage}, FTextImage, false, ClipboardPictureOrigin::FileNameText, 5},
        {"missing listed file", {FFolder.File("gone.png")}, "", true, ClipboardPictureOrigin::Bitmap, 7},
        {"text naming no file", {}, "hello world", true, ClipboardPictureOrigin::Bitmap, 7},
        {"text naming a folder", {}, FFolder.Path().string(), true, ClipboardPictureOrigin::Bitmap, 7},
        {"text naming a file that is no picture", {}, FNotAnImage, false, ClipboardPictureOrigin::None, 0},
        {"very long text", {}, std::string(100000, 'a'), false, ClipboardPictureOrigin::None, 0},
        {"nothing at all", {}, "", false, ClipboardPictureOrigin::None, 0},
    };
    for (const Case& c : cases) {
        TFakeClipboard clipboard;
        clipboard.Files = c.Files;
        clipboard.ClipText = c.Text;
        clipboard.HasPicture = c.HasPicture;
        // Width 7 marks a picture that came from the clipboard bitmap.
        clipboard.Picture = TBitmap(7, 2, pf24bit);
        // Starts 1 pixel wide, so a width of 1 afterwards shows the output was left alone.
        TBitmap picture(1, 1, pf32bit);
        EXPECT_EQ(PictureFromClipboard(clipboard, picture), c.Origin) << c.Name;
        EXPECT_EQ(picture.Width(), c.Width == 0 ? 1 : c.Width) << c.Name;
    }
}

// The clipboard claims a picture, but the bitmap it hands over is empty, so nothing is taken and
// the output keeps its width.
TEST_F(ClipboardSourceTest, EmptyClipboardBitmapIsNoPicture)
{
    TFakeClipboard clipboard;
    clipboard.HasPicture = true;
    TBitmap picture(1, 1, pf32bit);
    EXPECT_EQ(PictureFromClipboard(clipboard, picture), ClipboardPictureOrigin::None);
    EXPECT_EQ(picture.Width(), 1);
}

TEST_F(ClipboardSourceTest, MenuEntryIsOfferedForAFileListAFileNameOrABitmap)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Files;
        std::string Text;
        bool HasPicture;
        bool Offered;
    };
    // Offered is decided from what the clipboard holds, without loading: any file list counts,
    // even one naming a missing file, and so does text naming an existing file that is no picture.
    // Text naming a folder or nothing does not.
    const Case cases[] = {
        {"file list", {FFolder.File("gone.png")}, "", false, true},
        {"text naming a file", {}, " " + FNotAnImage + "\n", false, true},
        {"bitmap", {}, "", true, true},
        {"text naming no file", {}, "hello", false, false},
        {"text naming a folder", {}, FFolder.Path().string(), false, false},
        {"nothing", {}, "", false, false},
    };
    for (const Case& c : cases) {
        TFakeClipboard clipboard;
        clipboard.Files = c.Files;
        clipboard.ClipText = c.Text;
        clipboard.HasPicture = c.HasPicture;
        clipboard.Picture = TBitmap(2, 2, pf24bit);
        EXPECT_EQ(ClipboardOffersPicture(clipboard), c.Offered) << c.Name;
    }
}

} // namespace
} // namespace gs
