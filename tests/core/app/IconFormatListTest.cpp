#include "core/app/IconFormatList.h"

#include "core/imaging/ImageProcessingPrimitives.h"
#include "support/AppTestSupport.h"
#include "support/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace gs {
namespace {

class IconFormatListTest : public test::DocumentTestBase {
protected:
    // A document of the given text in the test's folder.
    std::unique_ptr<TSkinFile> Document(const std::string& text)
    {
        test::WriteFileBytes(FDir.File("definition.ici"), text);
        return std::make_unique<TSkinFile>(FDir.File("definition.ici"), DetectDocumentMode);
    }
};

TEST_F(IconFormatListTest, RowsAreTheIconSectionsInDocumentOrderWithTheirNames)
{
    const auto document = Document("[Source]\nFile=/a.ico\n[Icon3]\nName=16 x 16 - 256 colors\nImage=Icon3.png\n"
                                   "[Extra]\nName=x\n[icon0]\nImage=Icon0.png\n");
    EXPECT_EQ(IconFormatSections(*document), (std::vector<std::string>{"Icon3", "icon0"}));
    EXPECT_EQ(FormatCaption(*document, "Icon3"), "16 x 16 - 256 colors");
    EXPECT_EQ(FormatCaption(*document, "icon0"), "icon0");
    EXPECT_EQ(FormatPictureFile(*document, "Icon3"), FDir.File("Icon3.png"));
}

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

TEST(FormatRowsTest, HeightsPicturesAndCaptionColours)
{
    EXPECT_EQ(FormatRowHeight(true, 256), 255);
    EXPECT_EQ(FormatRowHeight(true, 16), 40);
    EXPECT_EQ(FormatRowHeight(false, 256), 56);
    EXPECT_EQ(FormatRowHeight(true, 0), 56) << "a row without a picture";

    const TBitmap picture = test::SolidPicture(48, {1, 2, 3, 200});
    const TBitmap fixed = FormatRowPicture(picture, false);
    EXPECT_EQ(fixed.Width(), 32);
    EXPECT_EQ(fixed.Pixel(31, 31), (TRGBQuad{1, 2, 3, 200}));
    EXPECT_EQ(FormatRowPicture(picture, true), picture);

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
