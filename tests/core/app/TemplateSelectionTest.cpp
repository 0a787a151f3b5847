/*
 * Tests the template side of the program: a settings-backed list of recently opened pictures, a
 * selection rectangle kept inside the picture, the size a selection needs before it can be cut,
 * and copying that rectangle out of a bitmap in the bitmap's own pixel format. Each test builds
 * its own objects, so no state is shared between them.
 */
#include "core/app/TemplateSelection.h"

#include "core/imaging/Bitmap.h"
#include "core/ini/AcceleratedIniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gs {
namespace {

TEST(TemplateSelectionTest, RecentListKeepsOneEntryPerPictureMostRecentFirst)
{
    test::TempDir dir;
    TAcceleratedIniFile settings(dir.File("gsm.ini"), IniOptions::Settings);
    for (const char* path : {"/p/a.png", "/p/b.png", "/p/c.png"})
        AddRecentTemplate(settings, path);
    EXPECT_EQ(RecentTemplates(settings), (std::vector<std::string>{"/p/c.png", "/p/b.png", "/p/a.png"}));
    AddRecentTemplate(settings, "/p/c.png");
    EXPECT_EQ(RecentTemplates(settings), (std::vector<std::string>{"/p/c.png", "/p/b.png", "/p/a.png"}))
        << "opening the same picture twice keeps one entry";
    // Matching ignores case: A.PNG replaces a.png, which was third, and moves to the front with
    // the new spelling.
    AddRecentTemplate(settings, "/p/A.PNG");
    EXPECT_EQ(RecentTemplates(settings), (std::vector<std::string>{"/p/A.PNG", "/p/c.png", "/p/b.png"}))
        << "an entry further back moves to the front, the others keep their order";

    // Twelve more pictures overflow the list. The settings keep ten entries, File0 holding
    // /q/11.png down to File9 holding /q/2.png (11 minus 9), but only the first nine are returned.
    for (int n = 0; n < 12; ++n)
        AddRecentTemplate(settings, "/q/" + std::to_string(n) + ".png");
    const std::vector<std::string> offered = RecentTemplates(settings);
    ASSERT_EQ(offered.size(), 9u) << "nine of the ten kept entries are offered";
    EXPECT_EQ(offered.front(), "/q/11.png");
    EXPECT_EQ(settings.ReadString(RecentTemplatesSection, "File9", {}), "/q/2.png");
}

TEST(TemplateSelectionTest, SelectionIsClampedToThePicture)
{
    struct {
        const char* Name;
        int X, Y, W, H;
        TRect Expected;
    } const rows[] = {
        {"inside", 2, 3, 10, 5, {2, 3, 12, 8}},
        {"past the right and bottom edges", 30, 10, 50, 50, {30, 10, 40, 20}},
        {"negative corner and size", -5, -2, -3, 4, {0, 0, 0, 4}},
        {"corner outside", 99, 99, 4, 4, {40, 20, 40, 20}},
    };
    // Expected rectangles hold left, top, right, bottom. The negative row shows that the corner is
    // clamped before the size is added: height 4 counts from y 0, giving bottom 4 rather than 2,
    // and width -3 becomes 0.
    TTemplateSelection selection;
    selection.SetPicture(40, 20);
    for (const auto& row : rows) {
        selection.Select(row.X, row.Y, row.W, row.H);
        EXPECT_EQ(selection.Selection(), row.Expected) << row.Name;
    }
    selection.Select(4, 4, 10, 10);
    // The new size of 48 x 48 is laid from the kept corner 4,4 and then cut back to the 40 x 20
    // picture.
    selection.SelectMatching(48, 48);
    EXPECT_EQ(selection.Selection(), (TRect{4, 4, 40, 20})) << "matching keeps the corner, clamped";
    selection.SelectAll();
    EXPECT_EQ(selection.Selection(), (TRect{0, 0, 40, 20}));
    selection.SetPicture(8, 8);
    EXPECT_EQ(selection.Width(), 0) << "a new picture drops the selection";
}

TEST(TemplateSelectionTest, OnlySelectionsLargerThanTwoPixelsEachWayCanBeCut)
{
    TTemplateSelection selection;
    selection.Select(0, 0, 5, 5);
    EXPECT_FALSE(selection.ReadyForCut()) << "no picture";
    selection.SetPicture(10, 10);
    selection.Select(1, 1, 3, 3);
    // A selection of 3 x 3 is the smallest that can be cut; a width of 2 is refused.
    EXPECT_TRUE(selection.ReadyForCut());
    selection.Select(1, 1, 2, 3);
    EXPECT_FALSE(selection.ReadyForCut());
}

TEST(TemplateSelectionTest, CutCopiesTheRectangleInThePicturesFormat)
{
    for (TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
        TBitmap picture(9, 7, format);
        picture.SetPixel(3, 2, {255, 255, 255, 255});
        picture.SetPixel(8, 6, {255, 255, 255, 255});
        // The rectangle from 3,2 to 12,9 runs past the 9 x 7 picture, so the cut is 6 x 5 (9 - 3,
        // 7 - 2). Its corners map back to picture pixels 3,2 and 8,6.
        const TBitmap cut = CutTemplateRectangle(picture, {3, 2, 12, 9});
        EXPECT_EQ(cut.PixelFormat(), format);
        ASSERT_EQ(cut.Width(), 6) << "clamped to the picture";
        ASSERT_EQ(cut.Height(), 5);
        EXPECT_EQ(cut.Pixel(0, 0), picture.Pixel(3, 2)) << format;
        EXPECT_EQ(cut.Pixel(5, 4), picture.Pixel(8, 6)) << format;
        EXPECT_EQ(cut.Pixel(1, 0), picture.Pixel(4, 2)) << format;
    }
    EXPECT_TRUE(CutTemplateRectangle(TBitmap(4, 4), {5, 5, 9, 9}).Empty());
}

} // namespace
} // namespace gs
