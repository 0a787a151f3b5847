/*
 * Pins down TBitmap's storage and conversions: row length and padding for each pixel format,
 * default palettes and zeroed pixels, range checks, packing of palette indices, nearest-colour
 * reduction, 16-bit packing, resizing and copy independence. Pattern gives every pixel its own
 * bytes in 32 bits and then converts, so a shifted, swapped or dropped pixel changes a compared
 * value.
 */
#include "core/imaging/Bitmap.h"

#include "core/imaging/ImagingErrors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gs {
namespace {

// A bitmap whose every pixel differs, so that shifted or lost pixels show.
TBitmap Pattern(int width, int height, TPixelFormat format)
{
    // Built in 32 bits first, so palette formats get their colours by reduction in SetPixelFormat.
    // At the largest size used, 14x7, the bytes stay below 256 and don't wrap.
    TBitmap bitmap(width, height, pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, TRGBQuad{static_cast<std::uint8_t>(10 * x + 1), static_cast<std::uint8_t>(20 * y + 2),
                                           static_cast<std::uint8_t>(7 * x + 13 * y), static_cast<std::uint8_t>(200 + x)});
    bitmap.SetPixelFormat(format);
    return bitmap;
}

TEST(BitmapTest, RowLayout)
{
    struct Row {
        const char* Name;
        int Width;
        TPixelFormat Format;
        std::size_t BytesPerLine;
        int Bits;
    };
    // Rows are padded to a multiple of 4 bytes: 33 one-bit pixels need 5 bytes and take 8; five
    // 24-bit pixels need 15 and take 16. 15-bit pixels use 16 bits and device pixels 32.
    const Row rows[] = {
        {"1 bit, one pixel", 1, pf1bit, 4, 1},      {"1 bit, 33 pixels", 33, pf1bit, 8, 1},
        {"4 bit, 8 pixels", 8, pf4bit, 4, 4},        {"4 bit, 9 pixels", 9, pf4bit, 8, 4},
        {"8 bit, 5 pixels", 5, pf8bit, 8, 8},        {"15 bit, 3 pixels", 3, pf15bit, 8, 16},
        {"16 bit, 2 pixels", 2, pf16bit, 4, 16},     {"24 bit, 1 pixel", 1, pf24bit, 4, 24},
        {"24 bit, 3 pixels", 3, pf24bit, 12, 24},    {"24 bit, 5 pixels", 5, pf24bit, 16, 24},
        {"32 bit, 3 pixels", 3, pf32bit, 12, 32},    {"device, 2 pixels", 2, pfDevice, 8, 32},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TBitmap bitmap(row.Width, 3, row.Format);
        EXPECT_EQ(bitmap.BytesPerLine(), row.BytesPerLine);
        EXPECT_EQ(bitmap.BitsPerPixel(), row.Bits);
        // Row 1 follows row 0 in memory, and row 0 starts at Bits().
        EXPECT_EQ(bitmap.ScanLine(1) - bitmap.ScanLine(0), static_cast<std::ptrdiff_t>(row.BytesPerLine));
        EXPECT_EQ(bitmap.ScanLine(0), bitmap.Bits());
    }
}

TEST(BitmapTest, NewBitmapsAreZeroWithDefaultPalettes)
{
    EXPECT_EQ(TBitmap(4, 4, pf1bit).Palette().size(), 2u);
    EXPECT_EQ(TBitmap(4, 4, pf4bit).Palette().size(), 16u);
    EXPECT_EQ(TBitmap(4, 4, pf8bit).Palette().size(), 256u);
    EXPECT_TRUE(TBitmap(4, 4, pf24bit).Palette().empty());
    const TBitmap bitmap(3, 2, pf32bit);
    EXPECT_EQ(bitmap.Pixel(2, 1), (TRGBQuad{0, 0, 0, 0}));
    EXPECT_TRUE(TBitmap().Empty());
    EXPECT_TRUE(TBitmap(0, 5).Empty());
}

TEST(BitmapTest, BadSizesAndRowsAreRefused)
{
    EXPECT_THROW(TBitmap(-1, 1), ERangeError);
    EXPECT_THROW(TBitmap(1, -1), ERangeError);
    // Each size is allowed but the total is refused as too large; format 8 lies outside the enum's
    // range.
    EXPECT_THROW(TBitmap(100000, 100000), ERangeError);
    EXPECT_THROW(TBitmap(1, 1, static_cast<TPixelFormat>(8)), ERangeError);
    TBitmap bitmap(2, 2);
    EXPECT_THROW(bitmap.ScanLine(2), ERangeError);
    EXPECT_THROW(bitmap.ScanLine(-1), ERangeError);
    EXPECT_THROW(bitmap.Pixel(2, 0), ERangeError);
    EXPECT_THROW(bitmap.SetSize(-3, 2), ERangeError);
    // A refused SetSize leaves the old size in place.
    EXPECT_EQ(bitmap.Width(), 2) << "a refused size leaves the bitmap alone";
    EXPECT_THROW(bitmap.SetPixelFormat(static_cast<TPixelFormat>(-1)), ERangeError);
}

TEST(BitmapTest, PalettePixelsAreMostSignificantFirst)
{
    TBitmap mono(10, 1, pf1bit);
    mono.SetPixel(0, 0, TRGBQuad{255, 255, 255, 255});
    mono.SetPixel(9, 0, TRGBQuad{250, 250, 250, 255});
    // Pixel 9 is bit 1 of byte 1 (9 = 8 + 1), hence 0x40. The near-white 250 is stored as index 1
    // and reads back as pure white.
    EXPECT_EQ(mono.ScanLine(0)[0], 0x80);
    EXPECT_EQ(mono.ScanLine(0)[1], 0x40);
    EXPECT_EQ(mono.Pixel(9, 0), (TRGBQuad{255, 255, 255, 255}));

    TBitmap nibbles(3, 1, pf4bit);
    nibbles.SetPixel(1, 0, TRGBQuad{0, 0, 255, 255}); // red: entry 9 of the VGA colours
    nibbles.SetPixel(2, 0, TRGBQuad{255, 255, 255, 255});
    EXPECT_EQ(nibbles.ScanLine(0)[0], 0x09);
    // Pixel 1 takes the low nibble of byte 0 and pixel 2 the high nibble of byte 1; 0xF is white's
    // index.
    EXPECT_EQ(nibbles.ScanLine(0)[1], 0xF0);
}

TEST(BitmapTest, IndicesPastThePaletteReadAsBlack)
{
    TBitmap bitmap(2, 1, pf8bit);
    bitmap.SetPalette({TRGBQuad{1, 2, 3, 0}});
    bitmap.ScanLine(0)[1] = 200;
    // Palette colours read back with alpha 255 even though the entry's fourth byte is 0; index
    // 200, past the one-entry palette, reads as opaque black.
    EXPECT_EQ(bitmap.Pixel(0, 0), (TRGBQuad{1, 2, 3, 255}));
    EXPECT_EQ(bitmap.Pixel(1, 0), (TRGBQuad{0, 0, 0, 255}));
    EXPECT_THROW(TBitmap(1, 1, pf1bit).SetPalette(TPalette(3)), ERangeError);
}

TEST(BitmapTest, TrueColourRoundTrips)
{
    const TBitmap original = Pattern(5, 3, pf24bit);
    TBitmap bitmap = original;
    bitmap.SetPixelFormat(pf32bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(bitmap.ScanLine(y)[4 * x + 3], 255) << "24 -> 32 is opaque";
    bitmap.SetPixelFormat(pf24bit);
    EXPECT_EQ(bitmap, original);

    TBitmap withAlpha = Pattern(5, 3, pf32bit);
    TBitmap dropped = withAlpha;
    dropped.SetPixelFormat(pf24bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::uint8_t* from = withAlpha.ScanLine(y) + 4 * x;
            const std::uint8_t* to = dropped.ScanLine(y) + 3 * x;
            EXPECT_EQ(std::vector<int>(to, to + 3), std::vector<int>(from, from + 3));
        }

    TBitmap device = withAlpha;
    device.SetPixelFormat(pfDevice);
    // 5 x 3 pixels x 4 bytes = 60: a device bitmap holds the same bytes as the 32-bit one.
    EXPECT_EQ(std::vector<std::uint8_t>(device.Bits(), device.Bits() + 60),
              std::vector<std::uint8_t>(withAlpha.Bits(), withAlpha.Bits() + 60));
    device.SetPixelFormat(pf32bit);
    EXPECT_EQ(device, withAlpha);
}

TEST(BitmapTest, PaletteToTrueColourTakesThePaletteColours)
{
    TBitmap bitmap(3, 1, pf8bit);
    bitmap.SetPalette({TRGBQuad{10, 20, 30, 0}, TRGBQuad{40, 50, 60, 0}, TRGBQuad{70, 80, 90, 0}});
    for (int x = 0; x < 3; ++x)
        bitmap.ScanLine(0)[x] = static_cast<std::uint8_t>(2 - x);
    TBitmap converted = bitmap;
    converted.SetPixelFormat(pf32bit);
    const std::uint8_t* row = converted.ScanLine(0);
    // Indices 2, 1, 0 give the palette colours in reverse, each made opaque.
    EXPECT_EQ(std::vector<int>(row, row + 12), (std::vector<int>{70, 80, 90, 255, 40, 50, 60, 255, 10, 20, 30, 255}));
    converted.SetPixelFormat(pf8bit);
    EXPECT_EQ(converted, bitmap) << "the palette survives the way there and back";
}

TEST(BitmapTest, ReductionTakesTheNearestColour)
{
    struct Row {
        const char* Name;
        TPixelFormat Format;
        TRGBQuad Colour;
        int Index;
    };
    const Row rows[] = {
        {"dark grey to black", pf1bit, {100, 100, 100, 255}, 0},
        {"light grey to white", pf1bit, {160, 160, 160, 255}, 1},
        {"dark red to maroon", pf4bit, {10, 0, 120, 255}, 1},
        {"near silver", pf4bit, {190, 190, 200, 255}, 7},
        {"cube colour", pf8bit, {51, 102, 153, 7}, 16 + 36 * 3 + 6 * 2 + 1},
        {"grey between cube levels", pf8bit, {28, 28, 28, 255}, 16 + 216 + 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TBitmap bitmap(1, 1, pf32bit);
        bitmap.SetPixel(0, 0, row.Colour);
        bitmap.SetPixelFormat(row.Format);
        // Moves the first pixel's index to the low bits: shift 7 for 1-bit, 4 for 4-bit, 0 for
        // 8-bit.
        const int shift = 8 - bitmap.BitsPerPixel();
        EXPECT_EQ(bitmap.ScanLine(0)[0] >> shift, row.Index);
        EXPECT_EQ(bitmap.Palette(), DefaultPalette(row.Format));
    }
}

TEST(BitmapTest, ReductionUsesAPaletteSetBeforehand)
{
    TBitmap bitmap = Pattern(4, 1, pf24bit);
    bitmap.SetPalette({TRGBQuad{0, 0, 0, 0}, TRGBQuad{0, 200, 0, 0}});
    // The two-entry palette set beforehand is kept, and pixel 0 (blue 1, green 2, red 0) is
    // nearest to its black.
    bitmap.SetPixelFormat(pf1bit);
    EXPECT_EQ(bitmap.Palette().size(), 2u);
    EXPECT_EQ(bitmap.Pixel(0, 0), (TRGBQuad{0, 0, 0, 255}));
    // A palette too big for 4 bits gives way to the default one.
    TBitmap wide = Pattern(2, 2, pf8bit);
    // The 8-bit source's 256-entry palette can't fit 4 bits, so it is replaced by the default one.
    wide.SetPixelFormat(pf4bit);
    EXPECT_EQ(wide.Palette(), DefaultPalette(pf4bit));
}

TEST(BitmapTest, SixteenBitPixels)
{
    struct Row {
        const char* Name;
        TPixelFormat Format;
        TRGBQuad In;
        std::uint16_t Word;
        TRGBQuad Out;
    };
    // Blue 0x80, green 0x40 and red 0x08 keep their top 5 bits, 16, 8 and 1. Reading back repeats
    // the top bits in the gaps: 16 gives 0x84, 8 gives 0x42, and 6-bit green 16 gives 0x41.
    const Row rows[] = {
        {"5-5-5 white", pf15bit, {255, 255, 255, 255}, 0x7FFF, {255, 255, 255, 255}},
        {"5-6-5 white", pf16bit, {255, 255, 255, 255}, 0xFFFF, {255, 255, 255, 255}},
        {"5-5-5 mixed", pf15bit, {0x80, 0x40, 0x08, 255}, (1 << 10) | (8 << 5) | 16, {0x84, 0x42, 0x08, 255}},
        {"5-6-5 mixed", pf16bit, {0x80, 0x40, 0x08, 255}, (1 << 11) | (16 << 5) | 16, {0x84, 0x41, 0x08, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TBitmap bitmap(1, 1, pf24bit);
        bitmap.SetPixel(0, 0, row.In);
        bitmap.SetPixelFormat(row.Format);
        // The word is read from two bytes, low byte first.
        EXPECT_EQ(bitmap.ScanLine(0)[0] | (bitmap.ScanLine(0)[1] << 8), row.Word);
        bitmap.SetPixelFormat(pf32bit);
        EXPECT_EQ(bitmap.Pixel(0, 0), row.Out);
    }
}

TEST(BitmapTest, SetSizeKeepsTheOverlap)
{
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit}) {
        SCOPED_TRACE(std::to_string(format));
        const TBitmap original = Pattern(11, 5, format);
        TBitmap bigger = original;
        bigger.SetSize(14, 7);
        TBitmap smaller = original;
        smaller.SetSize(3, 2);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 14; ++x) {
                const bool inside = x < 11 && y < 5;
                // New pixels read like those of a fresh bitmap: zero bytes, or palette entry 0 for
                // palette formats.
                const TRGBQuad expected = inside ? original.Pixel(x, y) : TBitmap(1, 1, format).Pixel(0, 0);
                EXPECT_EQ(bigger.Pixel(x, y), expected) << x << "," << y;
                if (x < 3 && y < 2) {
                    EXPECT_EQ(smaller.Pixel(x, y), original.Pixel(x, y));
                }
            }
        // Bits past the last kept pixel are cleared, so growing back gives
        // zero pixels and equal bitmaps compare equal.
        TBitmap regrown = smaller;
        regrown.SetSize(11, 5);
        TBitmap expected(11, 5, format);
        expected.SetPalette(original.Palette());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                expected.SetPixel(x, y, original.Pixel(x, y));
        EXPECT_EQ(regrown, expected);
    }
}

TEST(BitmapTest, CopiesAreIndependent)
{
    const TBitmap original = Pattern(3, 3, pf32bit);
    TBitmap copy = original;
    // Changing the copy's bytes must leave the original as it was, so copies share no pixel
    // storage.
    copy.ScanLine(1)[0] ^= 0xFF;
    EXPECT_NE(copy, original);
    copy = original;
    EXPECT_EQ(copy, original);
}

} // namespace
} // namespace gs
