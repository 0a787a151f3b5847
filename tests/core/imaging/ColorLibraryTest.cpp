/*
 * Checks the integer HLS conversions, with hue in whole degrees and lightness and saturation on
 * 0..255, and the floating-point model with values in 0..1. The expected values pin rounding at
 * half-way points, hue wrapping, range errors and the NaN hue of greys in the real model.
 */
#include "core/imaging/ImageProcessingColorLibrary.h"
#include "core/imaging/ImagingErrors.h"
#include "core/imaging/RealColorLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace gs {
namespace {

TEST(ColorLibraryTest, ColorToHLS)
{
    struct Row {
        const char* Name;
        std::uint32_t Packed;
        THLS Expected;
    };
    // Red has lightness (255 + 0) / 2 = 127.5, which rounds to the even 128, and maroon gives 128
    // / 2 = 64; the top byte of the packed value plays no part.
    const Row rows[] = {
        {"black", 0x000000, {0, 0, 0}},
        {"white", 0xFFFFFF, {0, 255, 0}},
        {"red: 127.5 rounds to even", 0xFF0000, {0, 128, 255}},
        {"green", 0x00FF00, {120, 128, 255}},
        {"blue", 0x0000FF, {240, 128, 255}},
        {"yellow", 0xFFFF00, {60, 128, 255}},
        {"fuchsia", 0xFF00FF, {300, 128, 255}},
        {"maroon", 0x800000, {0, 64, 255}},
        // In single precision L lands just below 191.5 / 255.
        {"pale", 0xFF8080, {0, 191, 255}},
        {"top byte ignored", 0xAB0000FF, {240, 128, 255}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ColorToHLS(row.Packed), row.Expected) << row.Name;
}

TEST(ColorLibraryTest, GreysHaveNoHueOrSaturation)
{
    // Multiplying by 0x010101 repeats the level in all three channels.
    for (std::uint32_t level = 0; level < 256; ++level)
        EXPECT_EQ(ColorToHLS(level * 0x010101u), (THLS{0, static_cast<int>(level), 0})) << level;
}

TEST(ColorLibraryTest, HLSToColor)
{
    struct Row {
        const char* Name;
        int H, L, S;
        TBGRTriple Expected; // blue, green, red
    };
    // Lightness 127 and 128 straddle the middle: one step up moves red from 254 to 255 and lifts
    // the other channels from 0 to 1. Hue 480 wraps to 120, which is green.
    const Row rows[] = {
        {"just below half lightness", 0, 127, 255, {0, 0, 254}},
        {"just above half lightness", 0, 128, 255, {1, 1, 255}},
        {"grey", 77, 100, 0, {100, 100, 100}},
        {"green", 120, 128, 255, {1, 255, 1}},
        {"blue", 240, 127, 255, {254, 0, 0}},
        {"hue past a full turn", 480, 127, 255, {0, 254, 0}},
        {"white", 0, 255, 255, {255, 255, 255}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HLSToColor(row.H, row.L, row.S), row.Expected) << row.Name;
}

TEST(ColorLibraryTest, HLSRoundTripStaysClose)
{
    for (std::uint32_t packed : {0x123456u, 0xFEDCBAu, 0x00FF80u, 0x808000u, 0x010203u, 0xF0F0F1u}) {
        const THLS hls = ColorToHLS(packed);
        const TBGRTriple back = HLSToColor(hls.H, hls.L, hls.S);
        const TBGRTriple original = PackedToBGR(packed);
        // Whole degrees and 0..255 steps lose a little on the way.
        EXPECT_LE(std::abs(back.Red - original.Red), 3) << std::hex << packed;
        EXPECT_LE(std::abs(back.Green - original.Green), 3) << std::hex << packed;
        EXPECT_LE(std::abs(back.Blue - original.Blue), 3) << std::hex << packed;
    }
}

TEST(ColorLibraryTest, OutOfRangeInputsRaiseRangeErrors)
{
    EXPECT_THROW(HLSToColor(0, 300, 0), ERangeError);
    EXPECT_THROW(HLSToColor(0, -10, 0), ERangeError);
    // Lightness outside 0..255 and a saturation of 1000 throw, while a negative hue is accepted.
    EXPECT_THROW(HLSToColor(0, 200, 1000), ERangeError);
    EXPECT_NO_THROW(HLSToColor(-100, 128, 255));
}

TEST(ColorLibraryTest, RealModel)
{
    const THLSReal grey = RealRGBToHLS(0.25F, 0.25F, 0.25F);
    EXPECT_TRUE(std::isnan(grey.H));
    EXPECT_EQ(grey.S, 0.0F);
    EXPECT_EQ(grey.L, 0.25F);

    const THLSReal orange = RealRGBToHLS(1.0F, 0.5F, 0.0F);
    EXPECT_FLOAT_EQ(orange.H, 30.0F);
    EXPECT_FLOAT_EQ(orange.L, 0.5F);
    EXPECT_FLOAT_EQ(orange.S, 1.0F);
    // Max 0.3 and min 0.1 give L = 0.2, below half, so S = (0.3 - 0.1) / (0.3 + 0.1) = 0.5. With
    // blue highest, H = 60 * ((0.2 - 0.1) / 0.2 + 4) = 270.
    const THLSReal dark = RealRGBToHLS(0.2F, 0.1F, 0.3F); // blue highest, L below half
    EXPECT_FLOAT_EQ(dark.H, 270.0F);
    EXPECT_FLOAT_EQ(dark.S, 0.5F);
    // With red highest, H = 60 * (0.0 - 0.5) / 1.0 = -30, which wraps to 330.
    const THLSReal negative = RealRGBToHLS(1.0F, 0.0F, 0.5F); // red highest, hue wraps
    EXPECT_FLOAT_EQ(negative.H, 330.0F);

    const TRGBReal back = RealHLSToRGB(30.0F, 0.5F, 1.0F);
    EXPECT_FLOAT_EQ(back.R, 1.0F);
    EXPECT_FLOAT_EQ(back.G, 0.5F);
    EXPECT_FLOAT_EQ(back.B, 0.0F);
    // With zero saturation the NaN hue is ignored and the channels checked take the lightness.
    const TRGBReal achromatic = RealHLSToRGB(std::nanf(""), 0.75F, 0.0F);
    EXPECT_EQ(achromatic.R, 0.75F);
    EXPECT_EQ(achromatic.B, 0.75F);
}

} // namespace
} // namespace gs
