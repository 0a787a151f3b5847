/*
 * Tests the helpers that treat a skin document's Icon sections as a list of formats. They cover
 * which sections count, how they are ordered, named and deleted, how a format is pointed at
 * another picture or stripped of alpha, and which format best matches a size. The document tests
 * write INI-like text into the fixture's folder and open it as a TSkinFile, so picture names
 * resolve against that folder. Separate tests cover row heights and picture placement, caption
 * colours, list settings, export file names, and how transparency is flattened for bitmaps and the
 * clipboard.
 */
#include "core/app/IconFormatList.h"

#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/ImageProcessingPrimitives.h"
#include "support/AppTestSupport.h"
#include "support/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace gs {
namespace {

// Every call rewrites the same 'definition.ici' before opening it, so a loop gets a document
// holding only its current row's text.
class IconFormatListTest : public test::DocumentTestBase {
protected:
    // A document of the given text in the test's folder.
    std::unique_ptr<TSkinFile> Document(const std::string& text)
    {
        test::WriteFileBytes(FDir.File("definition.ici"), text);
        return std::make_unique<TSkinFile>(FDir.File("definition.ici"), DetectDocumentMode);
    }
};

// Only the Icon sections count as rows, matched without case, and they keep document order;
// [Source] and [Extra] are skipped even though Extra has a Name. The caption is the Name value, or
// the section name when there is none. The picture file is the Image value resolved in the
// document's folder.
TEST_F(IconFormatListTest, RowsAreTheIconSectionsInDocumentOrderWithTheirNames)
{
    const auto document = Document("[Source]\nFile=/a.ico\n[Icon3]\nName=16 x 16 - 256 colors\nImage=Icon3.png\n"
                                   "[Extra]\nName=x\n[icon0]\nImage=Icon0.png\n");
    EXPECT_EQ(IconFormatSections(*document), (std::vector<std::string>{"Icon3", "icon0"}));
    EXPECT_EQ(FormatCaption(*document, "Icon3"), "16 x 16 - 256 colors");
    EXPECT_EQ(FormatCaption(*document, "icon0"), "icon0");
    EXPECT_EQ(FormatPictureFile(*document, "Icon3"), FDir.File("Icon3.png"));
}

// Rows sort by higher PixelFormat first, then by larger size. The size is the smaller of Width and
// Height, a missing PixelFormat sorts as 24 bits, and equal formats keep document order. In the
// second row, depths 32, 24, 8 and 4 give Icon1, Icon3, Icon0, Icon2 whatever their sizes. In the
// last row, Icon5 (16x64) and Icon2 (16x16) both have size 16, so Icon5 stays first.
TEST_F(IconFormatListTest, RowsComeDeepestAndLargestFirstWhateverOrderTheFormatsWereAdded)
{
    // A format: its section, PixelFormat ("" when the key is missing), width, height.
    struct Format {
        const char* Section;
        const char* Depth;
        int Width;
        int Height;
    };
    struct {
        const char* Case;
        std::vector<Format> Added;
        std::vector<std::string> Listed;
    } const rows[] = {
        {"sizes of one depth as a new icon gets them",
         {{"Icon0", "32", 48, 48}, {"Icon1", "32", 32, 32}, {"Icon2", "32", 16, 16}, {"Icon3", "32", 128, 128},
          {"Icon4", "32", 20, 20}},
         {"Icon3", "Icon0", "Icon1", "Icon4", "Icon2"}},
        {"depth before size",
         {{"Icon0", "8", 256, 256}, {"Icon1", "32", 16, 16}, {"Icon2", "4", 32, 32}, {"Icon3", "24", 48, 48}},
         {"Icon1", "Icon3", "Icon0", "Icon2"}},
        {"a missing depth counts as 24 bits",
         {{"Icon0", "8", 32, 32}, {"Icon1", "", 16, 16}, {"Icon2", "32", 16, 16}},
         {"Icon2", "Icon1", "Icon0"}},
        {"the smaller side is the size; equal formats keep their order",
         {{"Icon5", "32", 16, 64}, {"Icon1", "32", 32, 32}, {"Icon2", "32", 16, 16}},
         {"Icon1", "Icon5", "Icon2"}},
    };
    // Builds each row's document text. Every section gets an Image line and its size, and a
    // PixelFormat line only when Depth is non-empty, so the '' case really lacks the key.
    for (const auto& row : rows) {
        std::string text = "[Source]\nFile=/a.ico\n";
        for (const Format& format : row.Added) {
            text += std::string("[") + format.Section + "]\nImage=" + format.Section + ".png\n";
            if (*format.Depth != '\0')
                text += std::string("PixelFormat=") + format.Depth + "\n";
            text += "Width=" + std::to_string(format.Width) + "\nHeight=" + std::to_string(format.Height) + "\n";
        }
        EXPECT_EQ(IconFormatSections(*Document(text)), row.Listed) << row.Case;
    }
}

// Deleting returns false for a section that is not there and for the only remaining format, and a
// successful delete marks the document modified. The second pass shows that Template and Extra
// sections do not make the last Icon section deletable.
TEST_F(IconFormatListTest, TheLastFormatIsNeverDeleted)
{
    // Other sections (a template picture, one added by a text command) do not
    // count as formats.
    for (const char* others : {"", "[Template]\nFile=t.png\n[Extra]\nName=x\n"}) {
        const auto document =
            Document(std::string("[Source]\nFile=/a.ico\n") + others + "[Icon0]\nImage=a.png\n[Icon1]\nImage=b.png\n");
        EXPECT_FALSE(DeleteIconFormat(*document, "Icon7"));
        EXPECT_TRUE(DeleteIconFormat(*document, "Icon0"));
        EXPECT_TRUE(document->Modified());
        EXPECT_FALSE(DeleteIconFormat(*document, "Icon1")) << others;
        EXPECT_EQ(IconFormatSections(*document), std::vector<std::string>{"Icon1"});
    }
}

// broken.png is listed even though its content is not a picture, while notes.txt is left out.
// Pointing at a picture is refused for a file that does not load, a missing file, a name leaving
// the folder, and an empty name. A refused call leaves the document unmodified with its Image
// unchanged.
TEST_F(IconFormatListTest, AFormatIsPointedAtAnotherPictureOfItsWorkFolder)
{
    const auto document = Document("[Source]\nFile=/a.ico\n[Icon0]\nImage=Icon0.png\nWidth=32\nHeight=32\n"
                                   "PixelFormat=8\nHashCode=32,32,8\n");
    ASSERT_TRUE(SaveBitmapToFile(test::SolidPicture(32, {1, 2, 3, 255}), FDir.File("Icon0.png"), test::WriteOptions, false));
    ASSERT_TRUE(SaveBitmapToFile(test::SolidPicture(24, {1, 2, 3, 255}), FDir.File("b.bmp"), test::WriteOptions, false));
    test::WriteFileBytes(FDir.File("notes.txt"), "not a picture");
    test::WriteFileBytes(FDir.File("broken.png"), "not a picture either");
    EXPECT_EQ(WorkFolderPictures(*document), (std::vector<std::string>{"Icon0.png", "b.bmp", "broken.png"}));

    for (const char* refused : {"broken.png", "missing.png", "../Icon0.png", "", ".."})
        EXPECT_FALSE(PointFormatAtPicture(*document, "Icon0", refused)) << refused;
    EXPECT_FALSE(document->Modified());
    EXPECT_EQ(document->ReadString("Icon0", "Image", {}), "Icon0.png");

    // On success, Image, Width and the size part of HashCode follow the new 24-pixel picture,
    // while the depth part stays 8, taken from PixelFormat. The caption is rebuilt from the new
    // size.
    ASSERT_TRUE(PointFormatAtPicture(*document, "Icon0", "b.bmp"));
    EXPECT_TRUE(document->Modified());
    EXPECT_EQ(document->ReadString("Icon0", "Image", {}), "b.bmp");
    EXPECT_EQ(document->ReadInteger("Icon0", "Width", 0), 24);
    EXPECT_EQ(document->ReadString("Icon0", "HashCode", {}), "24,24,8") << "the depth stays";
    EXPECT_EQ(FormatCaption(*document, "Icon0").substr(0, 8), "24 x 24 ");
}

// The 8x8 picture has one fully transparent pixel at (0,0). After the call it has alpha 255 in the
// file written over Icon0.png, and the other pixels are unchanged. Icon1 names a file that does
// not exist, so the call fails for it.
TEST_F(IconFormatListTest, RemovingAlphaWritesAnOpaquePictureOverTheFormatsFile)
{
    const auto document = Document("[Source]\nFile=/a.ico\n[Icon0]\nImage=Icon0.png\n[Icon1]\nImage=gone.png\n");
    document->AttachImageCache();
    TBitmap picture = test::SolidPicture(8, {10, 20, 30, 255});
    picture.SetPixel(0, 0, {10, 20, 30, 0});
    ASSERT_TRUE(SaveBitmapToFile(picture, FDir.File("Icon0.png"), test::WriteOptions, false));

    EXPECT_FALSE(RemoveFormatAlpha(*document, "Icon1", test::WriteOptions)) << "no picture";
    ASSERT_TRUE(RemoveFormatAlpha(*document, "Icon0", test::WriteOptions));
    const TBitmap written = ReadImageFile(FDir.File("Icon0.png"));
    EXPECT_EQ(written.Width(), 8);
    EXPECT_EQ(written.Pixel(0, 0).Reserved, 255);
    EXPECT_EQ(written.Pixel(5, 5), (TRGBQuad{10, 20, 30, 255}));
}

// For size 16, a closer Width wins, and at equal Width the higher PixelFormat wins (Icon2 over
// Icon1). When a larger and a smaller width lie the same distance from 16 (24 and 8, or 20 and
// 12), the larger is chosen, even at a lower depth. Sections without a Width are not candidates,
// nor is the Template's Width=16, and no candidate gives ''.
TEST_F(IconFormatListTest, TheNearestFormatStandsForTheIconAtASize)
{
    const auto format = [](const char* section, int width, int depth) {
        return std::string("[") + section + "]\nWidth=" + std::to_string(width) +
               "\nPixelFormat=" + std::to_string(depth) + "\n";
    };
    const struct {
        std::string Formats;
        std::string Nearest;
    } cases[] = {
        {format("Icon0", 48, 32) + format("Icon1", 16, 8) + format("Icon2", 16, 32) + format("Icon3", 32, 32), "Icon2"},
        {format("Icon0", 24, 32) + format("Icon1", 8, 32), "Icon0"},
        {format("Icon0", 256, 32) + format("Icon1", 48, 4) + format("Icon2", 48, 32), "Icon2"},
        {format("Icon0", 20, 4) + format("Icon1", 12, 32), "Icon0"},
        {"[Icon0]\nImage=a.png\n" + format("Icon1", 128, 32), "Icon1"},
        {"[Icon0]\nImage=a.png\n", ""},
        {"", ""},
    };
    for (const auto& row : cases) {
        const auto document = Document("[Source]\nFile=/a.ico\n[Template]\nWidth=16\n" + row.Formats);
        EXPECT_EQ(NearestFormatSection(*document, 16), row.Nearest) << row.Formats;
    }
}

// A 16-pixel picture row is 4 + 16 + 20 = 40 high. A 256 picture is capped at 255. Rows without
// pictures, or a size of 0, get the 32-pixel fixed height: 4 + 32 + 20 = 56.
TEST(FormatRowsTest, HeightsPicturesAndCaptionColours)
{
    EXPECT_EQ(FormatRowHeight(true, 256), 255);
    EXPECT_EQ(FormatRowHeight(true, 16), 40);
    EXPECT_EQ(FormatRowHeight(false, 256), 56);
    EXPECT_EQ(FormatRowHeight(true, 0), 56) << "a row without a picture";

    const TBitmap picture = test::SolidPicture(48, {1, 2, 3, 200});
    // The fixed option scales the picture to 32 pixels with colour and alpha kept; otherwise the
    // picture is returned unchanged.
    const TBitmap fixed = FormatRowPicture(picture, false);
    EXPECT_EQ(fixed.Width(), 32);
    EXPECT_EQ(fixed.Pixel(31, 31), (TRGBQuad{1, 2, 3, 200}));
    EXPECT_EQ(FormatRowPicture(picture, true), picture);

    // Pictures keep 4 pixels below the row's top and above the 20-pixel
    // caption band, and 4 pixels from its sides.
    struct {
        TRect Row;
        int Width;
        int Height;
        TRect Shown;
    } const places[] = {
        {{0, 0, 200, 40}, 16, 16, {92, 4, 108, 20}},      // as it is, centred
        {{0, 100, 300, 355}, 256, 256, {34, 104, 265, 335}}, // scaled to the room above the caption
        {{0, 0, 108, 255}, 256, 256, {4, 4, 104, 104}},     // scaled to the panel's width
        {{10, 0, 210, 56}, 32, 32, {94, 4, 126, 36}},       // a fixed picture in its row
        {{0, 0, 136, 255}, 256, 64, {4, 4, 132, 36}},      // keeps its shape
    };
    // Traced examples: a 16-pixel picture in a 200-wide row is centred at (200 - 16) / 2 = 92. In
    // the 255-high row, 255 - 4 - 20 = 231 pixels of room give a 231 square centred at 34. In the
    // 108-wide row, 108 - 8 = 100 pixels limit the picture to 4..104.
    for (const auto& place : places)
        EXPECT_EQ(FormatPictureRect(place.Row, place.Width, place.Height), place.Shown)
            << place.Width << "x" << place.Height << " in a row " << place.Row.Right - place.Row.Left;

    // Custom and desktop backgrounds get black or white text by brightness: 0x404040 takes white
    // and 0x7A7A7A black. Window and dialog types use the passed system text colour, even on
    // black.
    constexpr TColor systemText = 0x123456;
    struct {
        int Type;
        TColor Background;
        TColor Caption;
    } const rows[] = {
        {flbCustom, clBlack, clWhite},    {flbCustom, clWhite, clBlack},    {flbDesktop, 0x404040, clWhite},
        {flbDesktop, 0x7A7A7A, clBlack},  {flbWindow, clBlack, systemText}, {flbDialog, clBlack, systemText},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FormatCaptionColour(row.Type, row.Background, systemText), row.Caption) << row.Type;
}

// With nothing stored, the type defaults to flbWindow and the colour to the passed default. After
// a write, the stored values win over any default.
TEST(FormatRowsTest, SettingsKeepTheBackground)
{
    std::istringstream empty("");
    TAcceleratedIniFile settings(empty, false, false);
    EXPECT_EQ(ReadFormatListSettings(settings, 0xABCDEF).BackgroundType, flbWindow);
    EXPECT_EQ(ReadFormatListSettings(settings, 0xABCDEF).BackgroundColor, 0xABCDEFu);
    WriteFormatListSettings(settings, {flbCustom, 0x102030});
    EXPECT_EQ(ReadFormatListSettings(settings, 0).BackgroundType, flbCustom);
    EXPECT_EQ(ReadFormatListSettings(settings, 0).BackgroundColor, 0x102030u);
}

// Filters are numbered from 1. A name already ending in a picture extension, in any case, keeps it
// whatever filter is chosen ('a.png' with filter 3, 'a.BMP' with filter 2). Otherwise the filter's
// extension is appended: filters 1 and 2 both give .png, and '.ico' stays with '.bmp' after it.
TEST(FormatExportTest, NamesGetTheChosenFiltersExtension)
{
    struct {
        const char* Chosen;
        int Filter;
        const char* Written;
    } const rows[] = {
        {"/d/a.png", 3, "/d/a.png"}, {"/d/a.BMP", 2, "/d/a.BMP"}, {"/d/a", 2, "/d/a.png"},
        {"/d/a", 1, "/d/a.png"},     {"/d/a", 3, "/d/a.bmp"},     {"/d/a", 4, "/d/a.tga"},
        {"/d/a", 5, "/d/a.jpg"},     {"/d/a.ico", 3, "/d/a.ico.bmp"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ExportImageFileName(row.Chosen, row.Filter), row.Written) << row.Chosen << " " << row.Filter;
    EXPECT_EQ(ExportImageFilters().size(), 5u);
    EXPECT_EQ(ExportImageFilters()[ExportDefaultFilter - 1], "PNG (*.png)|*.png");
}

// For .bmp, the picture becomes 24-bit: alpha below 127 turns a pixel fuchsia, and the rest become
// opaque with their colour. A .png target keeps the picture as it is. For the clipboard, the
// threshold is 128, and a pixel below it becomes white while keeping its alpha.
TEST(FormatExportTest, BitmapsAndTheClipboardFlattenTransparency)
{
    TBitmap picture(3, 1);
    picture.SetPixel(0, 0, {10, 20, 30, 126});
    picture.SetPixel(1, 0, {10, 20, 30, 127});
    picture.SetPixel(2, 0, {10, 20, 30, 128});

    const TBitmap bmp = PictureForExport(picture, "/d/a.bmp");
    EXPECT_EQ(bmp.PixelFormat(), pf24bit);
    EXPECT_EQ(bmp.Pixel(0, 0), (TRGBQuad{255, 0, 255, 255})) << "fuchsia below 127";
    EXPECT_EQ(bmp.Pixel(1, 0), (TRGBQuad{10, 20, 30, 255}));
    EXPECT_EQ(PictureForExport(picture, "/d/a.png"), picture);

    const TBitmap copied = PictureForClipboard(picture);
    EXPECT_EQ(copied.Pixel(1, 0), (TRGBQuad{255, 255, 255, 127})) << "white below 128";
    EXPECT_EQ(copied.Pixel(2, 0), (TRGBQuad{10, 20, 30, 128}));
}

} // namespace
} // namespace gs
