/*
 * Checks the small imaging helpers against fixed tables. The helpers covered are pixel-format
 * names by number, conversions between the TColor layout and packed BGR values, half-to-even
 * rounding, a clamped gamma curve and alpha premultiplication. Most tests loop over rows of input
 * and expected output and stream the input, so a failure names its row.
 */
#include "core/imaging/ImageProcessingPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace gs {
namespace {

TEST(ImageProcessingPrimitivesTest, PixelFormatNames)
{
    struct Row {
        int Value;
        const char* Name;
    };
    // Values 128 and 135 name the same as 0 and 7, while 8, 9, 127 and -1 all fall to "Unknown".
    const Row rows[] = {
        {0, "Device"}, {1, "1 bit"},   {2, "4 bit"},  {3, "8 bit"},   {4, "15 bit"},  {5, "16 bit"},
        {6, "24 bit"}, {7, "32 bit"},  {135, "32 bit"}, {128, "Device"}, {8, "Unknown"}, {9, "Unknown"},
        {127, "Unknown"}, {-1, "Unknown"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PixelFormatName(row.Value), row.Name) << row.Value;
}

TEST(ImageProcessingPrimitivesTest, ColourEncodings)
{
    // TColor keeps red in its low byte, a packed colour blue.
    EXPECT_EQ(ColorToBGR(0x00332211), (TBGRTriple{0x33, 0x22, 0x11}));
    // The same number read as a packed colour gives the triple reversed: blue 0x11 and red 0x33,
    // against blue 0x33 and red 0x11 above.
    EXPECT_EQ(PackedToBGR(0x00332211), (TBGRTriple{0x11, 0x22, 0x33}));
    EXPECT_EQ(BGRToPacked(TBGRTriple{0x11, 0x22, 0x33}), 0x00332211u);
    // Converting between the two layouts swaps the low and third bytes, so 0x332211 becomes
    // 0x112233.
    EXPECT_EQ(PackedToColor(0x00332211), 0x00112233);
    EXPECT_EQ(MakeColor(0x11, 0x22, 0x33), 0x00332211);
    EXPECT_EQ(JoinAlpha(0x80, 0x00332211), 0x80332211u);
    // Alpha always lands in the top byte, replacing whatever the colour held there.
    EXPECT_EQ(JoinAlpha(0x80, 0xFF332211), 0x80332211u) << "the colour's top byte does not leak into alpha";
    EXPECT_EQ(ColorToBGR(clFuchsia), (TBGRTriple{255, 0, 255}));
}

TEST(ImageProcessingPrimitivesTest, RoundHalfToEven)
{
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 gives -0.0.
    // 0.49999999999999994 is the largest double below 0.5 and must give 0, which flooring x + 0.5
    // would not. 4503599627370497 is above 2^52, has no fraction and must come back unchanged.
    const std::vector<std::pair<double, double>> rows = {
        {0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {127.5, 128.0}, {128.5, 128.0}, {-0.5, -0.0},
        {-1.5, -2.0}, {2.4999, 2.0}, {2.5001, 3.0}, {-2.6, -3.0}, {7.0, 7.0}, {-2.5, -2.0}, {-3.5, -4.0},
        {0.49999999999999994, 0.0}, {4503599627370497.0, 4503599627370497.0}, {1e300, 1e300},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(RoundHalfToEven(in), out) << in;
    EXPECT_TRUE(std::isnan(RoundHalfToEven(std::numeric_limits<double>::quiet_NaN())));
}

TEST(ImageProcessingPrimitivesTest, RoundHalfToEvenAgreesWithTheLibraryRounding)
{
    // Resampling weights were rounded with lrintf; quarters hit every tie.
    for (int quarters = -4000; quarters <= 4000; ++quarters) {
        // Quarter steps produce the fractions .25, .5 and .75, so every tie is met. Every third
        // value is nudged by 1e-3, which also compares values just past a tie; quarters = 2 gives
        // an exact 0.5, and quarters = 3 gives 0.751. ASSERT stops at the first disagreement.
        const float value = static_cast<float>(quarters) / 4.0f + (quarters % 3 == 0 ? 1e-3f : 0.0f);
        ASSERT_EQ(static_cast<long>(RoundHalfToEven(value)), std::lrint(value)) << value;
    }
}

TEST(ImageProcessingPrimitivesTest, GammaCurve)
{
    struct Row {
        const char* Name;
        double Value;
        double Exponent;
        int Result;
    };
    // The comments' figures come from 255 * (v / 255)^exponent plus 0.5 before truncation. 128
    // squared over 255 is 64.25, giving 64, and the square root of 64 * 255 is 127.75, giving 128.
    // Unlike RoundHalfToEven, 128.5 rounds up to 129.
    const Row rows[] = {
        {"zero stays zero", 0, 2.2, 0},
        {"zero stays zero with exponent 0", 0, 0, 0},
        {"negative counts as zero", -5, 0.5, 0},
        {"above 255 counts as 255", 300, 1, 255},
        {"identity", 128, 1, 128},
        {"darkening", 128, 2, 64},          // 64.25 + 0.5
        {"brightening", 64, 0.5, 128},      // 127.75 + 0.5
        {"half rounds up, not to even", 128.5, 1, 129},
        {"half rounds up", 2.5, 1, 3},
        {"exponent 0 gives white", 10, 0, 255},
        {"negative exponent clamps", 10, -3, 255},
        {"huge exponent gives black", 254, 1e9, 0},
        {"NaN exponent", 100, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GammaCurve(row.Value, row.Exponent), row.Result) << row.Name;
}

TEST(ImageProcessingPrimitivesTest, PremultiplyAlpha)
{
    TBitmap bitmap(3, 1, pf32bit);
    // The bytes give three pixels in blue, green, red, alpha order. At alpha 128 the first pixel's
    // 200, 100 and 50 become 100, 50 and 25 (200 * 128 / 255 is about 100.4). The white pixel at
    // alpha 0 becomes all zero, and the opaque third pixel stays unchanged.
    const std::vector<std::uint8_t> pixels = {200, 100, 50, 128, 255, 255, 255, 0, 9, 99, 255, 255};
    std::copy(pixels.begin(), pixels.end(), bitmap.ScanLine(0));
    PremultiplyAlpha(bitmap);
    const std::uint8_t* row = bitmap.ScanLine(0);
    EXPECT_EQ(std::vector<int>(row, row + 12), (std::vector<int>{100, 50, 25, 128, 0, 0, 0, 0, 9, 99, 255, 255}));

    TBitmap other(1, 1, pf24bit);
    other.ScanLine(0)[0] = 77;
    // A 24-bit bitmap has no alpha, so the call must leave every byte as the copy holds it.
    const TBitmap before = other;
    PremultiplyAlpha(other);
    EXPECT_EQ(other, before);
}

} // namespace
} // namespace gs
