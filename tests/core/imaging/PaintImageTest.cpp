/*
 * Exercises PaintImage through its drawing modes. These cover natural-size blending at a position,
 * stretching that resizes the destination, margins whose edges stretch or tile, frame selection
 * from strips, alpha modes with opacity, clipping, and refused calls. Numbered encodes each source
 * pixel's column and row in its colour, so SourceColumns can recover which source column each
 * destination pixel came from. Refused calls return false and leave the destination untouched.
 */
#include "core/imaging/ImageProcessing.h"

#include "core/base/DebugLog.h"
#include "support/IconTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

namespace gs {
namespace {

using test::Filled;

// TRGBQuad holds blue, green, red, alpha in that order, as Red with 255 in third place shows.
constexpr TRGBQuad White{255, 255, 255, 255};
constexpr TRGBQuad Red{0, 0, 255, 255};
constexpr TRGBQuad Green{0, 255, 0, 255};
constexpr TRGBQuad Clear{0, 0, 0, 0};

// A source whose pixels carry their column in blue and row in green (plus
// one, so that none is black), all opaque.
TBitmap Numbered(int width, int height)
{
    // The coordinate plus one must fit a byte, so sources stay below 255 pixels per side.
    TBitmap bitmap(width, height, pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, TRGBQuad{static_cast<std::uint8_t>(x + 1), static_cast<std::uint8_t>(y + 1), 0, 255});
    return bitmap;
}

// The source column (blue - 1) each destination pixel of a row took.
std::vector<int> SourceColumns(const TBitmap& bitmap, int row)
{
    std::vector<int> columns;
    for (int x = 0; x < bitmap.Width(); ++x)
        columns.push_back(bitmap.Pixel(x, row).Blue - 1);
    return columns;
}

// Only the mode and position are set; every other argument keeps its default.
TPaintImageArgs NaturalAt(int x, int y)
{
    TPaintImageArgs args;
    args.Mode = PaintNaturalSize;
    args.X = x;
    args.Y = y;
    return args;
}

TEST(PaintImageTest, NaturalSizeBlendsAtAPlace)
{
    TBitmap source(2, 2, pf32bit);
    source.SetPixel(0, 0, Red);
    source.SetPixel(1, 0, TRGBQuad{0, 0, 255, 0});
    // This is blue at alpha 128. Over white the green and red become 255 * 127 / 255 = 127,
    // matching the expectation below.
    source.SetPixel(0, 1, TRGBQuad{255, 0, 0, 128});
    source.SetPixel(1, 1, Green);
    TBitmap destination = Filled(5, 4, White, pf24bit);
    // Drawn at (2, 1), the 2x2 source covers columns 2 to 3 and rows 1 to 2. The destination keeps
    // its size and 24-bit format.
    ASSERT_TRUE(PaintImage(source, destination, NaturalAt(2, 1)));
    EXPECT_EQ(destination.Width(), 5);
    EXPECT_EQ(destination.Height(), 4);
    EXPECT_EQ(destination.PixelFormat(), pf24bit);
    EXPECT_EQ(destination.Pixel(2, 1), Red);
    EXPECT_EQ(destination.Pixel(3, 1), White) << "alpha 0 leaves the background";
    EXPECT_EQ(destination.Pixel(2, 2), (TRGBQuad{255, 127, 127, 255})) << "half blue over white";
    EXPECT_EQ(destination.Pixel(3, 2), Green);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {4, 1}, {2, 0}, {2, 3}, {0, 0}, {4, 3}})
        EXPECT_EQ(destination.Pixel(x, y), White) << x << "," << y;
}

TEST(PaintImageTest, BlendingKeepsStraightAlpha)
{
    struct Row {
        const char* Name;
        TRGBQuad Source;
        TRGBQuad Destination;
        int Opacity;
        TRGBQuad Expected;
    };
    // Results stay straight, not premultiplied. In "half over half" the alpha is 128 + 128 * 127 /
    // 255, about 192, and the colours are divided by it: blue 255 * 128 / 192 gives about 170, red
    // about 85. In "opacity 51", white shows through at 255 * 204 / 255 = 204. At opacity 0 even
    // the destination's alpha stays as it was.
    const Row rows[] = {
        {"over transparent keeps the source", {200, 100, 50, 128}, Clear, 255, {200, 100, 50, 128}},
        {"half over half", {255, 0, 0, 128}, {0, 0, 255, 128}, 255, {170, 0, 85, 192}},
        {"opacity scales alpha", {0, 0, 0, 255}, White, 51, {204, 204, 204, 255}},
        {"opacity 0 draws nothing", {0, 0, 0, 255}, {1, 2, 3, 4}, 0, {1, 2, 3, 4}},
    };
    for (const Row& row : rows) {
        TBitmap source = Filled(1, 1, row.Source);
        TBitmap destination = Filled(1, 1, row.Destination);
        TPaintImageArgs args = NaturalAt(0, 0);
        args.Opacity = row.Opacity;
        PaintImage(source, destination, args);
        EXPECT_EQ(destination.Pixel(0, 0), row.Expected) << row.Name;
    }
}

TEST(PaintImageTest, StretchedResizesTheDestination)
{
    TBitmap destination = Filled(1, 1, White);
    TPaintImageArgs args;
    args.Mode = PaintStretched;
    args.Width = 5;
    args.Height = 4;
    // The 1x1 destination grows to the requested 5x4. Each source row covers two target rows, so
    // green follows y / 2 + 1.
    ASSERT_TRUE(PaintImage(Numbered(3, 2), destination, args));
    EXPECT_EQ(destination.Width(), 5);
    EXPECT_EQ(destination.Height(), 4);
    // Nearest pixels: target column t takes source column t * 3 / 5.
    EXPECT_EQ(SourceColumns(destination, 0), (std::vector<int>{0, 0, 1, 1, 2}));
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(destination.Pixel(0, y).Green, y / 2 + 1);
}

TEST(PaintImageTest, StretchedBlendsOverWhatWasThere)
{
    // The icon windows fill the picture first and then paint over it.
    TBitmap destination = Filled(4, 4, White);
    // Only (0, 0) of the source is set; the test expects the other three pixels to leave the white
    // showing, so stretching blends rather than replaces. Each source pixel covers a 2x2 block,
    // which puts red at (1, 1) but not at (2, 2).
    TPaintImageArgs args;
    args.Mode = PaintStretched;
    args.Width = 4;
    args.Height = 4;
    TBitmap source(2, 2, pf32bit);
    source.SetPixel(0, 0, Red);
    ASSERT_TRUE(PaintImage(source, destination, args));
    EXPECT_EQ(destination.Pixel(1, 1), Red);
    EXPECT_EQ(destination.Pixel(2, 2), White);
    EXPECT_EQ(destination.Pixel(3, 0), White);
}

TEST(PaintImageTest, MarginsKeepTheirSize)
{
    // A 3x3 source with one-pixel margins on a 5x5 target: the corners stay
    // single pixels, the edges and the centre stretch.
    TBitmap destination(1, 1, pf32bit);
    // Margins of 1 on every side fix the corners at one pixel; a margin of 0 would stretch the
    // whole source.
    TPaintImageArgs args;
    args.LeftMargin = args.RightMargin = args.TopMargin = args.BottomMargin = 1;
    args.Width = args.Height = 5;
    ASSERT_TRUE(PaintImage(Numbered(3, 3), destination, args));
    // Source column 0 fills the left margin and column 2 the right; the middle column 1 stretches
    // over the three pixels between.
    EXPECT_EQ(SourceColumns(destination, 0), (std::vector<int>{0, 1, 1, 1, 2}));
    std::vector<int> rows;
    for (int y = 0; y < 5; ++y)
        rows.push_back(destination.Pixel(4, y).Green - 1);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 1, 1, 2}));
}

TEST(PaintImageTest, EdgesTileOrStretchByMode)
{
    struct Row {
        const char* Name;
        int Mode;
        std::array<int, 4> Tiles;
        std::vector<int> Expected;
    };
    // With one-pixel margins the 4-wide source has edge columns 1 and 2 to spread over 6 interior
    // pixels. Stretching gives 1, 1, 1, 2, 2, 2 and tiling gives 1, 2, 1, 2, 1, 2. -1 in TileEdges
    // leaves the choice to Mode, while the 1 in the second entry turns tiling on in mode 3.
    const Row rows[] = {
        {"mode 0 stretches", 0, {-1, -1, -1, -1}, {0, 1, 1, 1, 2, 2, 2, 3}},
        {"mode 2 tiles the top edge", 2, {-1, -1, -1, -1}, {0, 1, 2, 1, 2, 1, 2, 3}},
        {"mode 3 stretches it", 3, {-1, -1, -1, -1}, {0, 1, 1, 1, 2, 2, 2, 3}},
        {"an explicit flag wins", 3, {0, 1, 0, 0}, {0, 1, 2, 1, 2, 1, 2, 3}},
    };
    for (const Row& row : rows) {
        // One row that is all top margin: its middle is the top edge.
        TBitmap destination(1, 1, pf32bit);
        TPaintImageArgs args;
        args.Mode = row.Mode;
        args.TileEdges = row.Tiles;
        // BottomMargin keeps its default. With Height 1 and a top margin of 1 the single row is
        // all top margin, so its middle is the top edge.
        args.LeftMargin = args.RightMargin = args.TopMargin = 1;
        args.Width = 8;
        args.Height = 1;
        ASSERT_TRUE(PaintImage(Numbered(4, 1), destination, args));
        EXPECT_EQ(SourceColumns(destination, 0), row.Expected) << row.Name;
    }
}

TEST(PaintImageTest, FramesAndCentring)
{
    TBitmap strip = Numbered(6, 2); // three frames of 2x2 side by side
    struct Row {
        const char* Name;
        int Index;
        int FirstColumn;
    };
    // Frame indices count from 1: index 2 starts at source column 2. Indices below 1 clamp to the
    // first frame and indices past the end to the last, whose first column is 4.
    const Row rows[] = {{"second frame", 2, 2}, {"index below 1", 0, 0}, {"index past the end", 9, 4}};
    for (const Row& row : rows) {
        TBitmap destination = Filled(6, 6, White);
        TPaintImageArgs args;
        // The 2x2 frame is centred on the 6x6 destination at (2, 2), and X = 1 shifts it to column
        // 3. That puts the frame's first column at (3, 2) and leaves (2, 2) white.
        args.Mode = 6; // centred on the destination
        args.X = 1;
        args.FrameCount = 3;
        args.FrameIndex = row.Index;
        args.FrameLayout = 2;
        ASSERT_TRUE(PaintImage(strip, destination, args));
        EXPECT_EQ(destination.Width(), 6) << "mode 6 keeps the size";
        EXPECT_EQ(destination.Pixel(3, 2).Blue - 1, row.FirstColumn) << row.Name;
        EXPECT_EQ(destination.Pixel(4, 3).Blue - 1, row.FirstColumn + 1) << row.Name;
        EXPECT_EQ(destination.Pixel(2, 2), White) << row.Name;
    }
    // Under layout 1 the three 2x2 frames sit one above another, so frame 3 takes rows 4 to 5.
    // Under the default mode the destination takes the frame's size.
    TBitmap stack = Numbered(2, 6); // frames stacked vertically
    TBitmap destination(1, 1, pf32bit);
    TPaintImageArgs args;
    args.FrameCount = 3;
    args.FrameIndex = 3;
    args.FrameLayout = 1;
    ASSERT_TRUE(PaintImage(stack, destination, args));
    EXPECT_EQ(destination.Width(), 2);
    EXPECT_EQ(destination.Height(), 2);
    EXPECT_EQ(destination.Pixel(0, 0).Green - 1, 4);
}

TEST(PaintImageTest, AlphaModes)
{
    // The rows show that mode 0 copies all four channels and that mode -1 copies at opacity 255
    // but blends by opacity at 102. Mode 1 treats the pixel as opaque and mode 2 blends by its
    // alpha, and a 24-bit source makes mode 2 act as 1. At opacity 102, white keeps 255 * 153 /
    // 255 = 153.
    struct Row {
        const char* Name;
        int AlphaMode;
        int Opacity;
        TPixelFormat SourceFormat;
        TRGBQuad Expected;
    };
    // A black source pixel of alpha 0 over opaque white.
    const Row rows[] = {
        {"0 copies alpha too", 0, 255, pf32bit, {0, 0, 0, 0}},
        {"-1 at full opacity copies", -1, 255, pf32bit, {0, 0, 0, 0}},
        {"1 ignores the pixel's alpha", 1, 255, pf32bit, {0, 0, 0, 255}},
        {"-1 below 254 blends by opacity", -1, 102, pf32bit, {153, 153, 153, 255}},
        {"2 uses the pixel's alpha", 2, 255, pf32bit, White},
        {"2 on a 24-bit source counts as 1", 2, 102, pf24bit, {153, 153, 153, 255}},
    };
    for (const Row& row : rows) {
        TBitmap destination = Filled(1, 1, White);
        TPaintImageArgs args = NaturalAt(0, 0);
        args.AlphaMode = row.AlphaMode;
        args.Opacity = row.Opacity;
        PaintImage(Filled(1, 1, Clear, row.SourceFormat), destination, args);
        EXPECT_EQ(destination.Pixel(0, 0), row.Expected) << row.Name;
    }
}

TEST(PaintImageTest, ClippedAndRefusedPlacements)
{
    TBitmap destination = Filled(2, 2, White);
    // At (-1, -2), destination (0, 0) takes source (1, 2), with blue 2 and green 3, and (1, 0)
    // takes source (2, 2). Destination row 1 would need source row 3, so it stays white.
    ASSERT_TRUE(PaintImage(Numbered(3, 3), destination, NaturalAt(-1, -2)));
    EXPECT_EQ(destination.Pixel(0, 0), (TRGBQuad{2, 3, 0, 255}));
    EXPECT_EQ(destination.Pixel(1, 0), (TRGBQuad{3, 3, 0, 255}));
    EXPECT_EQ(destination.Pixel(0, 1), White);

    const TBitmap before = destination;
    // An empty source, a position that leaves no overlap, and a zero width each return false
    // without drawing.
    EXPECT_FALSE(PaintImage(TBitmap(), destination, NaturalAt(0, 0)));
    EXPECT_FALSE(PaintImage(Numbered(2, 2), destination, NaturalAt(INT_MAX, INT_MAX)));
    TPaintImageArgs empty;
    empty.Width = 0;
    EXPECT_FALSE(PaintImage(Numbered(2, 2), destination, empty));
    EXPECT_EQ(destination, before);

    // The log is cleared first, so its last text can only come from this call. A 100000x100000
    // target fails with ERangeError, which PaintImage logs instead of throwing, returning false
    // with the destination as before.
    DebugLog::Reset();
    TPaintImageArgs huge;
    huge.Width = huge.Height = 100000;
    EXPECT_FALSE(PaintImage(Numbered(2, 2), destination, huge));
    EXPECT_EQ(destination, before);
    EXPECT_NE(DebugLog::LastDebugText().find("PaintImage raised ERangeError"), std::string::npos);
}

TEST(PaintImageTest, PaletteDestinationKeepsItsFormat)
{
    // A 4-bit destination keeps its format after painting; red still reads back exactly, and
    // untouched pixels read opaque black.
    TBitmap destination(4, 4, pf4bit);
    ASSERT_TRUE(PaintImage(Filled(2, 2, Red), destination, NaturalAt(1, 1)));
    EXPECT_EQ(destination.PixelFormat(), pf4bit);
    EXPECT_EQ(destination.Pixel(1, 1), Red);
    EXPECT_EQ(destination.Pixel(0, 0), (TRGBQuad{0, 0, 0, 255}));
}

} // namespace
} // namespace gs
