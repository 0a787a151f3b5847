/*
 * Tests MulDiv's rounding and CompositeRect, which copies or alpha-blends the source into the
 * destination within a clip rectangle. The tests cover the per-pixel rules for copying and
 * blending, the pixel format the destination ends up with, and which destination pixels get
 * written under various source, clip and destination rectangles. Single-pixel bitmaps isolate the
 * pixel rules, and a 3x3 source numbered 1 to 9 shows where each source pixel lands.
 */
#include "core/imaging/ImageProcessing.h"
#include "core/imaging/ImagingErrors.h"

#include <gtest/gtest.h>

#include <climits>

namespace gs {
namespace {

// Builds the pixel at 32 bits so all four bytes are set, then converts it to the requested format,
// which lets a row ask for a 24-bit source with known colour bytes.
TBitmap OnePixel(TRGBQuad colour, TPixelFormat format = pf32bit)
{
    TBitmap bitmap(1, 1, pf32bit);
    bitmap.SetPixel(0, 0, colour);
    bitmap.SetPixelFormat(format);
    return bitmap;
}

// A clip rectangle larger than any bitmap used here, so it never limits a write.
constexpr TRect Whole{0, 0, 1000, 1000};

TEST(CompositeRectTest, MulDivRoundsHalvesAwayFromZero)
{
    struct Row {
        int A, B, C, Expected;
    };
    // Rows trace A*B/C rounded half away from zero: 7/2 = 3.5 to 4, -7/2 to -4, 2/3 to 1,
    // -100*155/255 = -60.78 to -61; C = 0 gives -1, and INT_MAX*2/2 returns INT_MAX.
    const Row rows[] = {
        {7, 1, 2, 4},     {-7, 1, 2, -4},   {5, 1, 2, 3},     {1, 1, 3, 0},      {2, 1, 3, 1},
        {-2, 1, 3, -1},   {7, 1, -2, -4},   {5, 0, 9, 0},     {1, 1, 0, -1},     {-100, 155, 255, -61},
        {INT_MAX, 2, 2, INT_MAX},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MulDiv(row.A, row.B, row.C), row.Expected) << row.A << "*" << row.B << "/" << row.C;
}

TEST(CompositeRectTest, PixelRules)
{
    struct Row {
        const char* Name;
        TRGBQuad Source;
        TPixelFormat SourceFormat;
        TRGBQuad Destination;
        bool Blend;
        TRGBQuad Expected;
    };
    // Blending skips fuchsia sources, copies opaque and 24-bit ones, leaves the destination for
    // fully transparent ones, and otherwise mixes; alpha 254 over white gives 0 + 255*1/255 = 1,
    // and alpha 1 gives 0 + 255*254/255 = 254.
    const Row rows[] = {
        {"copy takes all four bytes", {1, 2, 3, 4}, pf32bit, {90, 90, 90, 255}, false, {1, 2, 3, 4}},
        {"fuchsia is skipped", {255, 0, 255, 200}, pf32bit, {9, 9, 9, 9}, true, {9, 9, 9, 9}},
        {"fuchsia is copied without blending", {255, 0, 255, 200}, pf32bit, {9, 9, 9, 9}, false, {255, 0, 255, 200}},
        {"opaque source is copied", {1, 2, 3, 255}, pf32bit, {9, 9, 9, 9}, true, {1, 2, 3, 255}},
        {"24-bit source is copied", {1, 2, 3, 0}, pf24bit, {9, 9, 9, 9}, true, {1, 2, 3, 255}},
        {"transparent source leaves it", {1, 2, 3, 0}, pf32bit, {9, 9, 9, 9}, true, {9, 9, 9, 9}},
        {"k = 0 takes the source colour", {10, 20, 30, 100}, pf32bit, {200, 100, 0, 100}, true, {10, 20, 30, 100}},
        {"more opaque source, k = 0", {10, 20, 30, 200}, pf32bit, {200, 100, 0, 50}, true, {10, 20, 30, 200}},
        // s + MulDiv(d - s, 155, 255): 10 + 115.49 -> 125, 20 + 48.63 -> 69, 30 - 18.24 -> 12
        {"over an opaque destination", {10, 20, 30, 100}, pf32bit, {200, 100, 0, 255}, true, {125, 69, 12, 255}},
        {"alpha 254 over opaque", {0, 0, 0, 254}, pf32bit, {255, 255, 255, 255}, true, {1, 1, 1, 255}},
        {"alpha 1 over opaque", {0, 0, 0, 1}, pf32bit, {255, 255, 255, 255}, true, {254, 254, 254, 255}},
    };
    for (const Row& row : rows) {
        // Labels every failure inside the loop body with the row's name.
        SCOPED_TRACE(row.Name);
        TBitmap destination = OnePixel(row.Destination);
        CompositeRect(OnePixel(row.Source, row.SourceFormat), destination, TRect{0, 0, 1, 1}, row.Blend, Whole,
                      TRect{0, 0, 1, 1});
        EXPECT_EQ(destination.Pixel(0, 0), row.Expected);
    }
}

TEST(CompositeRectTest, DestinationFormatAfterwards)
{
    struct Row {
        const char* Name;
        TPixelFormat Destination;
        TPixelFormat Source;
        bool Blend;
        TPixelFormat Expected;
    };
    // 24-bit and 32-bit destinations keep their format; 8-bit and 16-bit destinations take on the
    // source's format.
    const Row rows[] = {
        {"24 stays 24", pf24bit, pf32bit, true, pf24bit},
        {"32 stays 32", pf32bit, pf24bit, false, pf32bit},
        {"8 bit with a 32-bit source", pf8bit, pf32bit, true, pf32bit},
        {"8 bit with a 24-bit source", pf8bit, pf24bit, true, pf24bit},
        {"16 bit with a 32-bit source", pf16bit, pf32bit, false, pf32bit},
    };
    for (const Row& row : rows) {
        TBitmap destination(2, 2, row.Destination);
        const TBitmap source(1, 1, row.Source);
        CompositeRect(source, destination, TRect{0, 0, 1, 1}, row.Blend, Whole, TRect{0, 0, 1, 1});
        EXPECT_EQ(destination.PixelFormat(), row.Expected) << row.Name;
    }
    // The source is left as it was.
    const TBitmap source(1, 1, pf8bit);
    TBitmap destination(1, 1, pf32bit);
    CompositeRect(source, destination, TRect{0, 0, 1, 1}, true, Whole, TRect{0, 0, 1, 1});
    EXPECT_EQ(source.PixelFormat(), pf8bit);
}

// Which destination pixels of a 4x4 get written when a 3x3 source of 1s
// is copied with the given rectangles.
std::string Written(TRect sourceRect, TRect clipRect, TRect destinationRect)
{
    // Each source pixel carries 1 + x + 3y in its Blue byte, so the map shows which source pixel
    // reached each destination pixel.
    TBitmap source(3, 3, pf32bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            source.SetPixel(x, y, TRGBQuad{static_cast<std::uint8_t>(1 + x + 3 * y), 0, 0, 255});
    TBitmap destination(4, 4, pf32bit);
    CompositeRect(source, destination, sourceRect, false, clipRect, destinationRect);
    std::string map;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            map += static_cast<char>(destination.Pixel(x, y).Blue == 0 ? '.' : '0' + destination.Pixel(x, y).Blue);
        map += '/';
    }
    return map;
}

TEST(CompositeRectTest, Placement)
{
    EXPECT_EQ(Written({0, 0, 3, 3}, Whole, {0, 0, 3, 3}), "123./456./789./..../");
    // Placed at (2, 1), the third source column would fall outside the 4-wide destination and is
    // dropped.
    EXPECT_EQ(Written({0, 0, 3, 3}, Whole, {2, 1, 5, 4}), "..../..12/..45/..78/");
    // A source rectangle starting at (1, 1) shifts the read, so the top left of the destination
    // shows source pixels 5, 6, 8 and 9.
    EXPECT_EQ(Written({1, 1, 3, 3}, Whole, {0, 0, 2, 2}), "56../89../..../..../");
    // A clip one column wide lets only destination column 1 through.
    EXPECT_EQ(Written({0, 0, 3, 3}, {1, 0, 2, 9}, {0, 0, 3, 3}), ".2../.5../.8../..../");
    // Negative places are never written; the source is read where it lands.
    EXPECT_EQ(Written({0, 0, 3, 3}, Whole, {-1, -1, 2, 2}), "56../89../..../..../");
    // The source rectangle only fixes the offset: pixels outside it but
    // inside the source bitmap come along when the destination rectangle
    // is larger.
    EXPECT_EQ(Written({1, 1, 2, 2}, Whole, {0, 0, 4, 4}), "56../89../..../..../");
    // An empty clip rectangle writes nothing.
    EXPECT_EQ(Written({0, 0, 3, 3}, {0, 0, 0, 0}, {0, 0, 3, 3}), "..../..../..../..../");
    // Rectangles at the extremes of int write nothing.
    EXPECT_EQ(Written({0, 0, 3, 3}, Whole, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}), "..../..../..../..../");
    EXPECT_EQ(Written({INT_MIN, 0, 3, 3}, Whole, {INT_MAX, 0, INT_MAX, 3}), "..../..../..../..../");
}

} // namespace
} // namespace gs
