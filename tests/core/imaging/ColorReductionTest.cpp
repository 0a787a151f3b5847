/*
 * Tests the colour-reduction pieces: the fixed palettes, the nearest-colour lookup, the octree
 * quantizer, ReduceColours with each palette kind and dither method, and the table of dither
 * methods. Small helpers build 24-bit sources and read back channel means or the raw 8-bit indices
 * a result uses. ReduceColours is checked for output format and palette, for exact keeping of few
 * colours and for the monochrome brightness threshold. It is also checked for the effect of error
 * diffusion, for in-place use and for refusing invalid kinds, methods and source formats.
 */
#include "core/imaging/ImageColorReduction.h"

#include "core/imaging/ColorDither.h"
#include "core/imaging/ColorPalettes.h"
#include "core/imaging/ColorQuantizer.h"
#include "core/imaging/ImagingErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace gs {
namespace {

constexpr TRGBQuad Rgb(int red, int green, int blue)
{
    // TRGBQuad stores blue first, so the arguments are reordered; Reserved stays 0.
    return TRGBQuad{static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green),
                    static_cast<std::uint8_t>(red), 0};
}

TBitmap Uniform24(int width, int height, TRGBQuad colour)
{
    TBitmap bitmap(width, height, pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, colour);
    return bitmap;
}

// A smooth colour gradient: red across, green down, blue along the diagonal.
TBitmap Gradient24(int width, int height)
{
    TBitmap bitmap(width, height, pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, Rgb(x * 255 / (width - 1), y * 255 / (height - 1),
                                      (x + y) * 255 / (width + height - 2)));
    return bitmap;
}

// Mean of one channel (0 blue, 1 green, 2 red) of a 24-bit or palette bitmap.
double MeanChannel(const TBitmap& bitmap, int channel)
{
    double sum = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TRGBQuad colour = bitmap.Pixel(x, y);
            // Pixel gives the palette colour for palette bitmaps, so the means of source and
            // reduced pictures compare directly.
            sum += channel == 0 ? colour.Blue : channel == 1 ? colour.Green : colour.Red;
        }
    return sum / (bitmap.Width() * bitmap.Height());
}

std::set<int> IndicesUsed(const TBitmap& bitmap)
{
    std::set<int> used;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            used.insert(bitmap.ScanLine(y)[x]);
    return used;
}

TEST(ColorPalettes, SystemPaletteHoldsTheTwentyStaticColours)
{
    const TPalette expected = {
        Rgb(0, 0, 0),       Rgb(128, 0, 0),     Rgb(0, 128, 0),     Rgb(128, 128, 0),
        Rgb(0, 0, 128),     Rgb(128, 0, 128),   Rgb(0, 128, 128),   Rgb(192, 192, 192),
        Rgb(192, 220, 192), Rgb(166, 202, 240), Rgb(255, 251, 240), Rgb(160, 160, 164),
        Rgb(128, 128, 128), Rgb(255, 0, 0),     Rgb(0, 255, 0),     Rgb(255, 255, 0),
        Rgb(0, 0, 255),     Rgb(255, 0, 255),   Rgb(0, 255, 255),   Rgb(255, 255, 255),
    };
    EXPECT_EQ(SystemDefaultPalette(), expected);
    EXPECT_EQ(MonochromePalette(), (TPalette{Rgb(0, 0, 0), Rgb(255, 255, 255)}));
}

TEST(ColorPalettes, HalftonePaletteIsTheCubeFramedByTheStaticColours)
{
    const TPalette& halftone = HalftonePalette();
    ASSERT_EQ(halftone.size(), 256u);
    const TPalette& system = SystemDefaultPalette();
    // The first ten and last ten entries are the twenty system colours, leaving the 236 entries at
    // indices 10..245 for the cube.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(halftone[i], system[i]) << i;
        EXPECT_EQ(halftone[246 + i], system[10 + i]) << 246 + i;
    }
    struct Case {
        int Index;
        TRGBQuad Colour;
    };
    const Case cases[] = {
        {10, Rgb(0x40, 0x20, 0x00)}, {63, Rgb(0xe0, 0xe0, 0x00)}, {64, Rgb(0x00, 0x00, 0x40)},
        {100, Rgb(0x80, 0x80, 0x40)}, {200, Rgb(0x00, 0x20, 0xc0)}, {245, Rgb(0xa0, 0xc0, 0xc0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(halftone[c.Index], c.Colour) << c.Index;
}

// The cell-and-cache look-up must agree with a plain search of the whole
// palette, including which of two equal entries wins.
TEST(ColorPalettes, NearestLookupAgreesWithAFullSearch)
{
    TPalette withTwins = SystemDefaultPalette();
    // A second copy of an existing colour makes the tie-break observable: both searches must pick
    // the same one of the two indices.
    withTwins.push_back(Rgb(128, 0, 0));
    withTwins.push_back(Rgb(17, 200, 31));
    std::mt19937 random(7);
    TPalette randomPalette;
    for (int i = 0; i < 256; ++i)
        randomPalette.push_back(Rgb(random() % 256, random() % 256, random() % 256));
    const std::vector<const TPalette*> palettes = {&SystemDefaultPalette(), &HalftonePalette(), &withTwins,
                                                   &randomPalette};
    for (const TPalette* palette : palettes) {
        TNearestColorLookup lookup(*palette);
        for (int i = 0; i < 20000; ++i) {
            const auto red = static_cast<std::uint8_t>(random());
            const auto green = static_cast<std::uint8_t>(random());
            const auto blue = static_cast<std::uint8_t>(random());
            ASSERT_EQ(lookup.Nearest(red, green, blue), NearestPaletteIndex(*palette, red, green, blue));
            // Each colour is asked twice, so the second answer, which may come from the cache, is
            // checked as well.
            ASSERT_EQ(lookup.Nearest(red, green, blue), NearestPaletteIndex(*palette, red, green, blue));
        }
    }
    // A palette of 257 entries is refused; the 256-entry halftone palette shows the largest size
    // accepted.
    EXPECT_THROW(TNearestColorLookup(TPalette(257)), ERangeError);
}

TEST(ColorQuantizer, KeepsFewColoursExactly)
{
    TOctreeQuantizer quantizer(236);
    const TPalette corners = {Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(12, 34, 56)};
    // Three passes add each of the four colours three times; duplicates merge, so exactly four
    // entries remain, with their exact values.
    for (int pass = 0; pass < 3; ++pass)
        for (const TRGBQuad& colour : corners)
            quantizer.AddColor(colour.Red, colour.Green, colour.Blue, 5);
    EXPECT_EQ(quantizer.ColorCount(), 4);
    std::set<std::uint32_t> found;
    for (const TRGBQuad& c : quantizer.Palette())
        found.insert(static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue));
    EXPECT_EQ(found, (std::set<std::uint32_t>{0x000000u, 0xFF0000u, 0x00FF00u, 0x0C2238u}));
}

TEST(ColorQuantizer, LimitsManyColoursToTheMaximum)
{
    for (int maximum : {1, 8, 236}) {
        TOctreeQuantizer quantizer(maximum);
        std::mt19937 random(3);
        for (int i = 0; i < 50000; ++i)
            quantizer.AddColor(static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                               static_cast<std::uint8_t>(random()));
        EXPECT_LE(quantizer.ColorCount(), maximum);
        // The count must lie between half the maximum and the maximum, and at 1 when the maximum
        // is 1; the palette must hold exactly that many entries.
        EXPECT_GE(quantizer.ColorCount(), maximum == 1 ? 1 : maximum / 2);
        EXPECT_EQ(quantizer.Palette().size(), static_cast<std::size_t>(quantizer.ColorCount()));
    }
    // With no colours added, the palette is empty.
    EXPECT_TRUE(TOctreeQuantizer(236).Palette().empty());
}

TEST(ReduceColours, OptimizedPaletteIsFramedByTheStaticColours)
{
    const TBitmap source = Gradient24(64, 64);
    TBitmap target;
    ReduceColours(source, target, rkOptimizedPalette, dmNearest);
    ASSERT_EQ(target.PixelFormat(), pf8bit);
    ASSERT_EQ(target.Width(), 64);
    const TPalette& palette = target.Palette();
    ASSERT_EQ(palette.size(), 256u);
    const TPalette& system = SystemDefaultPalette();
    // The optimized palette also keeps the system colours at both ends, leaving 236 entries for
    // the octree.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(palette[i], system[i]);
        EXPECT_EQ(palette[246 + i], system[10 + i]);
    }
    // A smooth gradient has far more than 236 colours: the octree uses every place.
    const std::set<int> used = IndicesUsed(target);
    EXPECT_GT(used.size(), 200u);
    EXPECT_GE(*used.rbegin(), 200);
}

TEST(ReduceColours, OptimizedPaletteKeepsAnImageOfFewColoursExact)
{
    TBitmap source(20, 10, pf24bit);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            source.SetPixel(x, y, Rgb(x * 13, y * 25, 100 + x + y));
    // The 200 pixels all differ, because red and green fix x and y, so they fit in 236 entries.
    // Each pixel gets an exact entry, and dithering has no error to spread.
    for (int method : {dmNearest, dmFloydSteinberg}) {
        TBitmap target;
        ReduceColours(source, target, rkOptimizedPalette, method);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(target.Pixel(x, y), source.Pixel(x, y)) << "method " << method;
    }
}

TEST(ReduceColours, MonochromeThresholdIs32513)
{
    struct Case {
        const char* Name;
        TRGBQuad Colour;
        int Expected;
    };
    // The names give the brightness 77 * red + 150 * green + 29 * blue; for example 150 * 169 + 29
    // * 247 = 25350 + 7163 = 32513. Values from 32513 up map to white, index 1, so grey 127 (127 *
    // 256 = 32512) stays black.
    const Case cases[] = {
        {"mid grey 128 (32768)", Rgb(128, 128, 128), 1},
        {"grey 127 (32512)", Rgb(127, 127, 127), 0},
        {"exactly 32513", Rgb(0, 169, 247), 1},
        {"just below (32484)", Rgb(0, 169, 246), 0},
        {"pure green (38250)", Rgb(0, 255, 0), 1},
        {"pure red (19635)", Rgb(255, 0, 0), 0},
    };
    for (const Case& c : cases) {
        TBitmap target;
        ReduceColours(Uniform24(3, 2, c.Colour), target, rkMonochrome, dmNearest);
        ASSERT_EQ(target.PixelFormat(), pf8bit);
        // Whatever the colour, the result is 8-bit with the two-entry black-and-white palette.
        EXPECT_EQ(target.Palette(), MonochromePalette());
        EXPECT_EQ(IndicesUsed(target), std::set<int>{c.Expected}) << c.Name;
    }
}

// Every method on a gradient uses only palette colours; the diffusing ones
// change the picture against plain nearest-colour mapping and keep its mean
// colour closer to the source's.
TEST(ReduceColours, DitherMethodsOnAGradient)
{
    const TBitmap source = Gradient24(96, 64);
    struct Kind {
        const char* Name;
        int Kind;
        std::size_t PaletteSize;
    };
    const Kind kinds[] = {
        {"system palette", rkSystemPalette, 20},
        {"halftone", rkHalftonePalette, 256},
        {"monochrome", rkMonochrome, 2},
    };
    for (const Kind& kind : kinds) {
        TBitmap nearest;
        ReduceColours(source, nearest, kind.Kind, dmNearest);
        // Valid methods run from dmNearest up to DitherMethodCount inclusive.
        for (int method = dmNearest; method <= DitherMethodCount; ++method) {
            TBitmap target;
            ReduceColours(source, target, kind.Kind, method);
            ASSERT_EQ(target.Palette().size(), kind.PaletteSize) << kind.Name;
            // The highest index used must lie inside the palette; for the system palette that
            // means below 20.
            EXPECT_LT(*IndicesUsed(target).rbegin(), static_cast<int>(kind.PaletteSize)) << kind.Name;
            if (method == dmNearest)
                continue;
            // Each diffusing method must change at least one pixel compared with nearest mapping.
            EXPECT_NE(target, nearest) << kind.Name << ", method " << method;
            if (kind.Kind == rkMonochrome)
                continue; // a black-and-white mean keeps only brightness
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_LE(std::abs(MeanChannel(target, channel) - MeanChannel(source, channel)),
                          std::abs(MeanChannel(nearest, channel) - MeanChannel(source, channel)) + 0.5)
                    << kind.Name << ", method " << method << ", channel " << channel;
        }
    }
}

TEST(ReduceColours, NearestShowsNoPatternAndDiffusionDoes)
{
    const TBitmap grey = Uniform24(32, 32, Rgb(100, 100, 100));
    TBitmap target;
    ReduceColours(grey, target, rkSystemPalette, dmNearest);
    // Nearest mapping sends a uniform grey to a single index, while Floyd-Steinberg spreads the
    // error and uses more than one.
    EXPECT_EQ(IndicesUsed(target).size(), 1u);
    ReduceColours(grey, target, rkSystemPalette, dmFloydSteinberg);
    EXPECT_GT(IndicesUsed(target).size(), 1u);

    // Half-bright grey dithered to black and white comes out about half white.
    ReduceColours(Uniform24(64, 64, Rgb(128, 128, 128)), target, rkMonochrome, dmFloydSteinberg);
    int white = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            white += target.ScanLine(y)[x];
    // Grey 128 scores 32768, above the threshold, so nearest mapping would turn every pixel white;
    // diffusion leaves about 2048 of the 4096 pixels white, within 64.
    EXPECT_NEAR(white, 64 * 64 / 2, 64);
}

TEST(ReduceColours, KindNoneCopiesTheSource)
{
    const TBitmap source = Gradient24(9, 7);
    TBitmap target(2, 2, pf32bit);
    // The target's own size and 32-bit format are replaced by an exact copy of the source, and the
    // dither method is ignored.
    ReduceColours(source, target, rkNone, dmFloydSteinberg);
    EXPECT_EQ(target, source);
}

TEST(ReduceColours, UnknownKindOrMethodLeavesTheTargetAlone)
{
    const TBitmap source = Gradient24(9, 7);
    const TBitmap untouched(2, 2, pf32bit);
    struct Case {
        int Kind, Method;
    };
    // Kinds 3 and 16 and methods 0 and 8 are rejected without throwing and without touching the
    // target.
    for (const Case c : {Case{3, dmNearest}, Case{16, dmNearest}, Case{rkSystemPalette, 0},
                         Case{rkOptimizedPalette, 8}}) {
        TBitmap target = untouched;
        ReduceColours(source, target, c.Kind, c.Method);
        EXPECT_EQ(target, untouched) << c.Kind << "/" << c.Method;
    }
}

TEST(ReduceColours, SourceMayBeTheTarget)
{
    TBitmap bitmap = Gradient24(16, 16);
    TBitmap expected;
    ReduceColours(bitmap, expected, rkHalftonePalette, dmStucki);
    // Passing one bitmap as both source and target must give the same result as writing to a
    // separate target.
    ReduceColours(bitmap, bitmap, rkHalftonePalette, dmStucki);
    EXPECT_EQ(bitmap, expected);
}

TEST(ReduceColours, OnlyTwentyFourBitSourcesAreAccepted)
{
    for (TPixelFormat format : {pf1bit, pf8bit, pf16bit, pf32bit, pfDevice}) {
        TBitmap target;
        try {
            ReduceColours(TBitmap(4, 4, format), target, rkSystemPalette, dmNearest);
            ADD_FAILURE() << "format " << format << " accepted";
        } catch (const EColorReductionError& error) {
            EXPECT_STREQ(error.what(), "Invalid Pixelformat");
            EXPECT_STREQ(error.ClassName(), "EColorReductionError");
        }
    }
}

TEST(DitherMethodTable, ListsTheSevenMethodsInDialogOrder)
{
    struct Row {
        const char* Display;
        const char* CommandLine;
    };
    const Row rows[] = {
        {"Nearest", "nearest"},
        {"Floyd Steinberg", "floyd-steinberg"},
        {"Stucki", "stucki"},
        {"Sierra", "sierra"},
        {"Jarvis, Judice & Ninke", "jarvis-judice-ninke"},
        {"Stevenson & Arche", "stevenson-arche"},
        {"Burkes", "burkes"},
    };
    ASSERT_EQ(DitherMethods().size(), std::size(rows));
    // Numbers start at 1 and follow table order, and each command-line name must find its own
    // table entry by address.
    for (int i = 0; i < DitherMethodCount; ++i) {
        const TDitherMethod& method = DitherMethods()[i];
        EXPECT_EQ(method.Number, i + 1);
        EXPECT_STREQ(method.DisplayName, rows[i].Display);
        EXPECT_STREQ(method.CommandLineName, rows[i].CommandLine);
        EXPECT_EQ(FindDitherMethod(rows[i].CommandLine), &method);
    }
    // A name differing only in letter case is still found, and an unknown name gives null.
    EXPECT_EQ(FindDitherMethod("Floyd-Steinberg"), &DitherMethods()[1]);
    EXPECT_EQ(FindDitherMethod("atkinson"), nullptr);
}

} // namespace
} // namespace gs
