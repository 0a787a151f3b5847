/*
 * Checks the pure view rules of the image grid and the document layout against worked numbers, and
 * checks that their settings survive a write followed by a read. Each settings test builds its own
 * in-memory INI from a literal text through SettingsOf, so no test depends on files or on another
 * test. The image grid tests cover magnification, when the pixel grid shows, shrink-to-fit, the
 * zoom source square and the checker tile. The layout tests cover splitter sizes, where panels
 * dock and which side the tabs sit on.
 */
#include "core/app/DocumentLayout.h"
#include "core/app/ImageGrid.h"

#include "core/document/DocumentTypes.h"
#include "core/ini/AcceleratedIniFile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace gs {
namespace {

// Parses the given INI text from a string stream, so each test starts from exactly the sections
// and keys it lists.
TAcceleratedIniFile SettingsOf(const std::string& text)
{
    std::istringstream stream(text);
    return TAcceleratedIniFile(stream, false, false);
}

TEST(ImageGridTest, MagnificationFitsWithoutDistortion)
{
    // The smaller of the two whole factors is taken so pixels stay square. The next check shows
    // that 32 pixels at 6x, plus the 2 twice, is 196 and still fits the 200 height.
    const int factor = FitMagnification(300, 200, 32, 32, 2);
    EXPECT_EQ(factor, 6) << "9 across and 6 down become 6";
    EXPECT_EQ(32 * factor + 2 * 2, 196);
    // A room smaller than the picture still gives 1, not 0.
    EXPECT_EQ(FitMagnification(10, 10, 32, 32, 2), 1);

    EXPECT_FALSE(ShowsPixelGrid(true, 5));
    EXPECT_TRUE(ShowsPixelGrid(true, 6));
    EXPECT_FALSE(ShowsPixelGrid(false, 8));
}

TEST(ImageGridTest, ThePixelGridShowsOnlyWherePixelsAreSixScreenPixelsWide)
{
    struct {
        bool GridOn;
        int Factor;
        bool Shows;
    } const rows[] = {
        {true, 1, false}, {true, 4, false}, {true, 5, false}, {true, 6, true},
        {true, 7, true},  {true, 32, true}, {false, 6, false}, {false, 32, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ShowsPixelGrid(row.GridOn, row.Factor), row.Shows) << row.GridOn << " x" << row.Factor;
}

// Both sides scale by the same ratio, taken from whichever side of the room is tighter. For
// example, 256x64 in 128x128 halves to 128x32, and the 3 of 3x1000 would become 0.03 but is held
// at 1. Sizes near the top of the int range must still give 400x400.
TEST(ImageGridTest, PicturesShrinkToFitTheirRoomAndAreNeverEnlarged)
{
    struct {
        TPoint Size;
        TPoint Room;
        TPoint Shown;
    } const rows[] = {
        {{16, 16}, {200, 100}, {16, 16}},   // fits: its own size
        {{256, 256}, {200, 100}, {100, 100}}, // the height decides
        {{256, 256}, {100, 200}, {100, 100}}, // the width decides
        {{256, 64}, {128, 128}, {128, 32}},   // keeps its shape
        {{3, 1000}, {100, 10}, {1, 10}},      // never below one pixel
        {{100, 100}, {100, 100}, {100, 100}}, // exactly the room
        {{100, 100}, {0, 50}, {0, 0}},        // no room
        {{0, 100}, {50, 50}, {0, 0}},         // no picture
        {{1 << 30, 1 << 30}, {500, 400}, {400, 400}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ShrinkToFit(row.Size, row.Room), row.Shown)
            << row.Size.X << "x" << row.Size.Y << " in " << row.Room.X << "x" << row.Room.Y;
}

TEST(ImageGridTest, ZoomStretchesTheSquareAroundTheCursorTwoFourOrEightTimes)
{
    struct {
        int Index;
        TRect Expected;
    } const rows[] = {
        {0, {50, 75, 150, 125}}, // 2x: +-200/4 and +-100/4
        {1, {75, 88, 125, 112}}, // x4
        {2, {88, 94, 112, 106}}, // x8
        {7, {50, 75, 150, 125}}, // unknown choices count as 2x
    };
    for (const auto& row : rows) {
        const TRect source = ZoomSourceRect({100, 100}, 200, 100, row.Index);
        EXPECT_EQ(source, row.Expected) << row.Index;
        // Dividing the view width by the source width must give 2, 4 or 8. An out-of-range index
        // is expected to behave like index 0.
        EXPECT_EQ(200 / (source.Right - source.Left), 2 << (row.Index == 7 ? 0 : row.Index));
    }
}

TEST(ImageGridTest, TheCheckerTileHasGreyQuartersTopRightAndBottomLeft)
{
    EXPECT_EQ(CheckerColourAt(0, 0), clWhite);
    EXPECT_EQ(CheckerColourAt(4, 0), CheckerLightGrey);
    EXPECT_EQ(CheckerColourAt(0, 4), CheckerLightGrey);
    EXPECT_EQ(CheckerColourAt(7, 7), clWhite);
    // These points repeat the pattern of an 8-pixel tile. (12,13) falls where (4,5) would, in the
    // bottom-right quarter. (12,9) falls where (4,1) would, in the top-right quarter.
    EXPECT_EQ(CheckerColourAt(12, 13), clWhite);
    EXPECT_EQ(CheckerColourAt(12, 9), CheckerLightGrey);
}

TEST(ImageGridTest, PreviewSettingsRoundTrip)
{
    // Zoom=99 must be clamped to the maximum, 7 must read as the custom background, and an absent
    // grid key reads as shown.
    TAcceleratedIniFile settings = SettingsOf("[TPreviewIconForm]\nZoom=99\nBackgroundType=7\n");
    TPreviewSettings read = ReadPreviewSettings(settings, clFuchsia);
    EXPECT_TRUE(read.ShowGrid);
    EXPECT_EQ(read.Zoom, MaxMagnification);
    EXPECT_EQ(read.BackgroundType, gbCustom);
    WritePreviewSettings(settings, {false, gbWindow, 0x112233, 8});
    read = ReadPreviewSettings(settings, clFuchsia);
    EXPECT_FALSE(read.ShowGrid);
    EXPECT_EQ(read.BackgroundType, gbWindow);
    EXPECT_EQ(read.BackgroundColor, 0x112233u);
    EXPECT_EQ(read.Zoom, 8);
}

TEST(DocumentLayoutTest, TheTopAreaLeavesRoomForTheBottomPage)
{
    // The rows show a cap of the total minus 210 and a floor of 420. The floor wins when both
    // apply: with 600 the cap would be 390, yet 420 comes back.
    EXPECT_EQ(TopAreaHeight(2000, 600), 420);
    EXPECT_EQ(TopAreaHeight(430, 1000), 430);
    EXPECT_EQ(TopAreaHeight(900, 1000), 790);
    EXPECT_EQ(TopAreaHeight(100, 1000), 420);

    // Keys are the prefix followed by the setting name, in the Explorer section. An absent top
    // height reads as 430.
    TAcceleratedIniFile settings = SettingsOf("[Explorer]\nIconLeftSplitter=180\n");
    EXPECT_EQ(ReadDocumentSizes(settings, "Icon").LeftWidth, 180);
    EXPECT_EQ(ReadDocumentSizes(settings, "Icon").TopHeight, 430);
    EXPECT_EQ(ReadDocumentSizes(settings, "").LeftWidth, 0) << "none stored: the panel's own width";
    WriteDocumentSizes(settings, "Icon", {200, 500});
    EXPECT_EQ(ReadDocumentSizes(settings, "Icon").TopHeight, 500);
}

TEST(DocumentLayoutTest, TheLeftBottomHeightAndTheCentralWidthAreKeptPerPrefix)
{
    // The Icon prefix finds only its own bottom height. The bare RightSplitter key serves the
    // empty prefix, so each prefix falls back to its defaults independently.
    TAcceleratedIniFile settings = SettingsOf("[Explorer]\nIconLefBottomPanelHeight=150\nRightSplitter=600\n");
    EXPECT_EQ(ReadDocumentSizes(settings, "Icon").LeftBottomHeight, 150);
    EXPECT_EQ(ReadDocumentSizes(settings, "Icon").CentralWidth, 440) << "the default";
    EXPECT_EQ(ReadDocumentSizes(settings, "").LeftBottomHeight, 210) << "the default";
    EXPECT_EQ(ReadDocumentSizes(settings, "").CentralWidth, 600);
    WriteDocumentSizes(settings, "Icon", {200, 500, 180, 320});
    const TDocumentSizes read = ReadDocumentSizes(settings, "Icon");
    EXPECT_EQ(read.LeftBottomHeight, 180);
    EXPECT_EQ(read.CentralWidth, 320);
    EXPECT_EQ(ReadDocumentSizes(settings, "").CentralWidth, 600) << "other windows keep theirs";
}

TEST(DocumentLayoutTest, IconWindowsDockNothingOnTheRight)
{
    TAcceleratedIniFile settings = SettingsOf("[Explorer]\nColoringTabSet=Right\nIconTreeTabSet=floating\n"
                                              "ZoomTabSet=nowhere\n");
    // For icon documents a Right host, whether stored or given as the default, becomes Central.
    // Document type 2 keeps it. The lowercase "floating" is accepted, while "nowhere" falls back
    // to the given default.
    EXPECT_EQ(ReadPanelHost(settings, "Coloring", TDockHost::Right, IconDocumentType), TDockHost::Central);
    EXPECT_EQ(ReadPanelHost(settings, "Coloring", TDockHost::Right, 2), TDockHost::Right);
    EXPECT_EQ(ReadPanelHost(settings, "Section", TDockHost::Right, IconDocumentType), TDockHost::Central);
    EXPECT_EQ(ReadPanelHost(settings, "IconTree", TDockHost::Left, IconDocumentType), TDockHost::Floating);
    EXPECT_EQ(ReadPanelHost(settings, "Zoom", TDockHost::LeftBottom, IconDocumentType), TDockHost::LeftBottom);
    WritePanelHost(settings, "IconTree", TDockHost::Left);
    EXPECT_EQ(settings.ReadString("Explorer", "IconTreeTabSet", ""), "Left");

    // With no visibility key stored, the passed default is returned.
    EXPECT_TRUE(ReadPanelVisible(settings, "IconTree", true));
    WritePanelVisible(settings, "IconTree", false);
    EXPECT_FALSE(ReadPanelVisible(settings, "IconTree", true));
}

TEST(DocumentLayoutTest, TabSidesOtherThanTheFourAreTheTop)
{
    // "BOTTOM" and "middle" show how stored values are matched: any text that is not one of the
    // four sides, or a missing key, gives Top. Sides are written back in upper case.
    TAcceleratedIniFile settings = SettingsOf("[Windows]\nLeftTabsPosition=BOTTOM\nCentralTabsPosition=middle\n");
    EXPECT_EQ(ReadTabSide(settings, "LeftTabsPosition"), TTabSide::Bottom);
    EXPECT_EQ(ReadTabSide(settings, "CentralTabsPosition"), TTabSide::Top);
    EXPECT_EQ(ReadTabSide(settings, "RightTabsPosition"), TTabSide::Top);
    WriteTabSide(settings, "RightTabsPosition", TTabSide::Left);
    EXPECT_EQ(settings.ReadString("Windows", "RightTabsPosition", ""), "LEFT");
}

} // namespace
} // namespace gs
