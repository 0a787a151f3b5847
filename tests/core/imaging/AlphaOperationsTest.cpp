/*
 * Checks the alpha helpers on tiny bitmaps: making pixels opaque, shifting and clearing alpha,
 * deriving it from a colour key or a mask, copying it through a threshold, and flattening pixels
 * below a threshold. Row32 builds one-row 32-bit bitmaps and Alphas reads every pixel's Reserved
 * byte back in row order, so each expectation is a flat list of alphas.
 */
#include "core/imaging/ImageProcessing.h"
#include "core/imaging/ImageProcessingPrimitives.h"
#include "core/imaging/ImagingErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gs {
namespace {

// One row of 32-bit pixels given as B, G, R, A quadruples.
TBitmap Row32(const std::vector<TRGBQuad>& pixels)
{
    TBitmap bitmap(static_cast<int>(pixels.size()), 1, pf32bit);
    for (std::size_t x = 0; x < pixels.size(); ++x)
        bitmap.SetPixel(static_cast<int>(x), 0, pixels[x]);
    return bitmap;
}

// Row by row from the top: in a 3x3 bitmap, pixel (x, y) is at index 3 * y + x.
std::vector<int> Alphas(const TBitmap& bitmap)
{
    std::vector<int> alphas;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            alphas.push_back(bitmap.Pixel(x, y).Reserved);
    return alphas;
}

TEST(AlphaOperationsTest, SetAlphaOpaqueConvertsTo32Bit)
{
    TBitmap bitmap(2, 1, pf24bit);
    bitmap.SetPixel(0, 0, TRGBQuad{1, 2, 3, 0});
    SetAlphaOpaque(bitmap);
    EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
    EXPECT_EQ(bitmap.Pixel(0, 0), (TRGBQuad{1, 2, 3, 255}));

    // On a bitmap that is already 32-bit, every alpha, 0 and 17 alike, becomes 255.
    TBitmap transparent = Row32({{9, 9, 9, 0}, {8, 8, 8, 17}});
    SetAlphaOpaque(transparent);
    EXPECT_EQ(Alphas(transparent), (std::vector<int>{255, 255}));
}

TEST(AlphaOperationsTest, AddToAlphaClamps)
{
    struct Row {
        const char* Name;
        int Delta;
        std::vector<int> Expected;
    };
    // Results stay within 0..255: 250 + 10 gives 255 and 0 - 60 gives 0, and deltas of 2^30 must
    // clamp rather than wrap.
    const Row rows[] = {
        {"raise", 10, {10, 110, 255}},
        {"lower", -60, {0, 40, 190}},
        {"huge raise", 1 << 30, {255, 255, 255}},
        {"huge lowering", -(1 << 30), {0, 0, 0}},
    };
    for (const Row& row : rows) {
        TBitmap bitmap = Row32({{1, 1, 1, 0}, {1, 1, 1, 100}, {1, 1, 1, 250}});
        AddToAlpha(bitmap, row.Delta);
        EXPECT_EQ(Alphas(bitmap), row.Expected) << row.Name;
    }
}

TEST(AlphaOperationsTest, ClearAlphaInRectClipsToTheBitmap)
{
    TBitmap bitmap(3, 3, pf24bit);
    ClearAlphaInRect(bitmap, TRect{1, -5, 10, 2}); // columns 1..2 of rows 0..1
    // The 24-bit bitmap reads as opaque, so only the cleared pixels, indices 1, 2, 4 and 5, show
    // 0.
    EXPECT_EQ(Alphas(bitmap), (std::vector<int>{255, 0, 0, 255, 0, 0, 255, 255, 255}));
    ClearAlphaInRect(bitmap, TRect{2, 2, 1, 3}); // empty
    EXPECT_EQ(bitmap.Pixel(2, 2).Reserved, 255);
}

TEST(AlphaOperationsTest, AlphaFromColourKeyNeedsAnExactMatch)
{
    TBitmap bitmap(3, 1, pf24bit);
    bitmap.SetPixel(0, 0, TRGBQuad{255, 0, 255, 0});
    bitmap.SetPixel(1, 0, TRGBQuad{254, 0, 255, 0});
    bitmap.SetPixel(2, 0, TRGBQuad{255, 0, 255, 0});
    AlphaFromColourKey(bitmap, clFuchsia);
    // The middle pixel differs from the key by one in blue and so stays opaque.
    EXPECT_EQ(Alphas(bitmap), (std::vector<int>{0, 255, 0}));
    // The key is a TColor: red in the low byte.
    TBitmap blue = Row32({{200, 0, 0, 9}, {0, 0, 200, 9}});
    AlphaFromColourKey(blue, MakeColor(0, 0, 200));
    EXPECT_EQ(Alphas(blue), (std::vector<int>{0, 255}));
}

TEST(AlphaOperationsTest, AlphaFromMaskMakesWhiteTransparent)
{
    TBitmap mask(2, 2, pf1bit); // black; white is index 1
    // Indices are most significant bit first: 0x80 is pixel 0 and 0x40 is pixel 1 of the row.
    mask.ScanLine(0)[0] = 0x80; // (0, 0) white
    mask.ScanLine(1)[0] = 0x40; // (1, 1) white
    TBitmap bitmap(3, 3, pf24bit);
    AlphaFromMask(bitmap, mask);
    // Outside the smaller mask the pixels stay opaque.
    EXPECT_EQ(Alphas(bitmap), (std::vector<int>{0, 255, 255, 255, 0, 255, 255, 255, 255}));

    TBitmap nearWhite(1, 1, pf24bit);
    nearWhite.SetPixel(0, 0, TRGBQuad{255, 254, 255, 0});
    TBitmap target(1, 1, pf32bit);
    // A mask that is not 1-bit works by colour, and only exact white counts: a green byte of 254
    // leaves the pixel opaque.
    AlphaFromMask(target, nearWhite);
    EXPECT_EQ(Alphas(target), (std::vector<int>{255}));
}

TEST(AlphaOperationsTest, ThresholdAlphaCopy)
{
    const TBitmap source = Row32({{0, 0, 0, 0}, {0, 0, 0, 127}, {0, 0, 0, 128}, {0, 0, 0, 255}});
    TBitmap target(4, 1, pf24bit);
    for (int x = 0; x < 4; ++x)
        target.SetPixel(x, 0, TRGBQuad{10, 20, static_cast<std::uint8_t>(x), 0});
    ThresholdAlphaCopy(target, source);
    EXPECT_EQ(target.PixelFormat(), pf32bit);
    // The split falls between 127 and 128: below it alpha becomes 0, at or above it 255.
    EXPECT_EQ(Alphas(target), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(target.Pixel(3, 0), (TRGBQuad{10, 20, 3, 255})) << "colours stay";

    TBitmap notAlpha(4, 1, pf24bit);
    try {
        // A source without alpha is refused with an assertion error, not handled quietly.
        ThresholdAlphaCopy(target, notAlpha);
        FAIL() << "a 24-bit source must be refused";
    } catch (const EAssertionFailed& error) {
        EXPECT_STREQ(error.what(), "Assertion failure");
    }
    TBitmap larger(6, 2, pf32bit);
    ThresholdAlphaCopy(larger, source); // only the overlap is touched
    // Target pixels outside the 4x1 source keep the 0 they were created with.
    EXPECT_EQ(Alphas(larger), (std::vector<int>{0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(AlphaOperationsTest, FlattenTransparent)
{
    struct Row {
        const char* Name;
        int Threshold;
        bool Fuchsia;
        std::uint8_t Alpha;
        TRGBQuad Expected;
    };
    // Pixels whose alpha is below the threshold take fuchsia or white; alpha itself is kept, and a
    // threshold of 1 catches only alpha 0.
    const Row rows[] = {
        {"bmp export: 126 flattened", 127, true, 126, {255, 0, 255, 126}},
        {"bmp export: 127 kept", 127, true, 127, {10, 20, 30, 127}},
        {"clipboard: 127 whitened", 128, false, 127, {255, 255, 255, 127}},
        {"clipboard: 128 kept", 128, false, 128, {10, 20, 30, 128}},
        {"fully transparent", 1, true, 0, {255, 0, 255, 0}},
    };
    for (const Row& row : rows) {
        TBitmap bitmap = Row32({{10, 20, 30, row.Alpha}});
        FlattenTransparent(bitmap, row.Threshold, row.Fuchsia);
        EXPECT_EQ(bitmap.Pixel(0, 0), row.Expected) << row.Name;
    }
    TBitmap other(1, 1, pf24bit);
    // A threshold of 256 would catch every alpha, so the unchanged pixel shows the 24-bit bitmap
    // is skipped.
    FlattenTransparent(other, 256, true);
    EXPECT_EQ(other.Pixel(0, 0), (TRGBQuad{0, 0, 0, 255})) << "only 32-bit bitmaps are flattened";
}

} // namespace
} // namespace gs
