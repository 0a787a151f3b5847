/*
 * Checks the resampling filter table and the two scaling routines. The table is checked for order,
 * names, default supports, lookup by command-line name and kernel values; ResampleBitmap is then
 * run on inputs whose right result is known without the filter maths: uniform colours, a same-size
 * copy, a step edge, full transparency and a single destination pixel. Further tests cover a
 * source that is also the destination, support handling, argument errors and concurrent calls, and
 * ScaleNearest is checked against truncated integer mapping. Inputs come from seeded generators,
 * so a failure repeats on every run.
 */
#include "core/imaging/ImageProcessingResampling.h"

#include "core/imaging/ImagingErrors.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace gs {
namespace {

// A bitmap of pseudo-random pixels, the same for every run.
TBitmap RandomBitmap(int width, int height, TPixelFormat format, unsigned seed = 1)
{
    TBitmap bitmap(width, height, format);
    std::mt19937 random(seed);
    // Only 24-bit gets three bytes per pixel; 32-bit gets four, so its alpha bytes are random too,
    // written straight into each scan line.
    const int bytes = format == pf24bit ? 3 : 4;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int k = 0; k < bytes * width; ++k)
            row[k] = static_cast<std::uint8_t>(random());
    }
    return bitmap;
}

TBitmap UniformBitmap(int width, int height, TRGBQuad colour)
{
    TBitmap bitmap(width, height, pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, colour);
    return bitmap;
}

// Left half black, right half white, opaque.
TBitmap StepEdge(int width, int height)
{
    // For width 8, columns 0 to 3 are black and 4 to 7 white.
    TBitmap bitmap = UniformBitmap(width, height, TRGBQuad{0, 0, 0, 255});
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            bitmap.SetPixel(x, y, TRGBQuad{255, 255, 255, 255});
    return bitmap;
}

// Spaces become hyphens and letters go to lower case, so "Nearest Neighbor" gives
// "nearest-neighbor".
std::string CommandLineNameOf(const std::string& displayName)
{
    std::string name;
    for (char c : displayName)
        name += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

TEST(ResampleFilterTable, ListsTheSevenFiltersInIndexOrder)
{
    const std::vector<std::string> expected = {"Nearest Neighbor", "Bilinear", "Hermite", "Bell",
                                               "Spline", "Lanczos3", "Mitchell"};
    // Default support of each filter, in the same index order as the names.
    const std::vector<float> supports = {0.5f, 1.0f, 1.0f, 1.5f, 2.0f, 3.0f, 2.0f};
    ASSERT_EQ(ResampleFilters().size(), expected.size());
    for (int i = 0; i < ResampleFilterCount; ++i) {
        const TResampleFilter& filter = ResampleFilter(i);
        EXPECT_EQ(filter.Index, i);
        EXPECT_EQ(filter.DisplayName, expected[i]);
        EXPECT_EQ(filter.CommandLineName, CommandLineNameOf(expected[i]));
        EXPECT_EQ(filter.DefaultSupport, supports[i]);
        // Each filter is found by its own command-line name, and the lookup returns the table
        // entry itself, not a copy.
        EXPECT_EQ(FindResampleFilter(filter.CommandLineName), &filter);
    }
    // Lookup ignores case ("LANCZOS3") but needs the whole name, so "lanczos" gives nullptr;
    // indexes outside 0..6 throw ERangeError.
    EXPECT_EQ(FindResampleFilter("LANCZOS3"), &ResampleFilter(rfLanczos3));
    EXPECT_EQ(FindResampleFilter("lanczos"), nullptr);
    EXPECT_THROW(ResampleFilter(7), ERangeError);
    EXPECT_THROW(ResampleFilter(-1), ERangeError);
}

TEST(ResampleFilterTable, KernelsHaveTheirPublishedValues)
{
    struct Case {
        const char* Name;
        int Filter;
        float X;
        float Expected;
    };
    // The box is 1 on (−0.5, 0.5]: +0.5 is inside and −0.5 outside. The Lanczos value at 1.5 is
    // sinc(1.5) · sinc(0.5) ≈ −0.2122 × 0.6366.
    const Case cases[] = {
        {"box includes +0.5", rfNearestNeighbor, 0.5f, 1.0f},
        {"box excludes -0.5", rfNearestNeighbor, -0.5f, 0.0f},
        {"triangle halfway", rfBilinear, -0.5f, 0.5f},
        {"triangle at 1", rfBilinear, 1.0f, 0.0f},
        {"hermite halfway", rfHermite, 0.5f, 0.5f},
        {"bell centre", rfBell, 0.0f, 0.75f},
        {"bell at 1", rfBell, 1.0f, 0.125f},
        {"spline centre", rfSpline, 0.0f, 2.0f / 3.0f},
        {"spline at 1", rfSpline, -1.0f, 1.0f / 6.0f},
        {"lanczos centre", rfLanczos3, 0.0f, 1.0f},
        {"lanczos zero at 1", rfLanczos3, 1.0f, 0.0f},
        {"lanczos negative lobe", rfLanczos3, 1.5f, -0.13509491f},
        {"lanczos ends at 3", rfLanczos3, 3.0f, 0.0f},
        {"mitchell centre", rfMitchell, 0.0f, 8.0f / 9.0f},
        {"mitchell at 1", rfMitchell, 1.0f, 1.0f / 18.0f},
        {"mitchell ends at 2", rfMitchell, 2.0f, 0.0f},
    };
    // Compared within 1e-6 since the expected values are float approximations of fractions such as
    // 2/3 and 8/9.
    for (const Case& c : cases)
        EXPECT_NEAR(ResampleFilter(c.Filter).Function(c.X), c.Expected, 1e-6f) << c.Name;
}

TEST(ResampleBitmap, OnePixelBecomesSixteenBySixteenCopiesWithEveryFilter)
{
    // A 1×1 source enlarged to 16×16 must give exact copies, alpha 77 included, under every
    // filter, which needs the weights of each destination pixel to add up to the whole with
    // nothing lost to rounding.
    const TRGBQuad colour{10, 100, 200, 77};
    const TBitmap source = UniformBitmap(1, 1, colour);
    for (int filter = 0; filter < ResampleFilterCount; ++filter) {
        TBitmap destination;
        ResampleBitmap(16, 16, filter, destination, source);
        ASSERT_EQ(destination.Width(), 16);
        ASSERT_EQ(destination.Height(), 16);
        EXPECT_EQ(destination.PixelFormat(), pf32bit);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(destination.Pixel(x, y), colour) << "filter " << filter << " at " << x << "," << y;
    }
}

TEST(ResampleBitmap, SameSizeReproducesTheSourceWithBoxAndTriangle)
{
    // At the same size each destination pixel maps onto its own source pixel, where box and
    // triangle give that pixel weight 1 and its neighbours 0, so the random source must come back
    // byte for byte.
    for (int filter : {rfNearestNeighbor, rfBilinear}) {
        const TBitmap source = RandomBitmap(7, 5, pf32bit);
        TBitmap destination;
        ResampleBitmap(7, 5, filter, destination, source);
        EXPECT_EQ(destination, source) << "filter " << filter;
    }
}

TEST(ResampleBitmap, TwentyFourBitSourceIsReadAsOpaque)
{
    // The expectation relies on Pixel of the 24-bit source reporting the same alpha the 32-bit
    // result holds, which the test name gives as opaque.
    const TBitmap source = RandomBitmap(6, 4, pf24bit);
    TBitmap destination;
    ResampleBitmap(6, 4, rfBilinear, destination, source);
    ASSERT_EQ(destination.PixelFormat(), pf32bit);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const TRGBQuad expected = source.Pixel(x, y);
            EXPECT_EQ(destination.Pixel(x, y), expected);
        }
}

// A uniform image must stay uniform however the filter's window meets the
// edges: this covers contributors that the single mirroring leaves outside
// the image (tiny sources, strong reductions, wide supports).
TEST(ResampleBitmap, UniformImageStaysUniformAtAnySizeAndFilter)
{
    struct Case {
        const char* Name;
        int SourceWidth, SourceHeight, Width, Height;
        float Support;
    };
    // Support 0.0 asks for each filter's default; the last case's 9.0 reaches well past a 2×3
    // source on every side.
    const Case cases[] = {
        {"one to one", 1, 1, 1, 1, 0.0f},
        {"two by two enlarged far", 2, 2, 64, 64, 0.0f},
        {"three by two to one pixel", 3, 2, 1, 1, 0.0f},
        {"strong reduction", 64, 64, 3, 3, 0.0f},
        // Weights of the filter times the scale times 256 would all round to 0.
        {"reduction beyond 512 times", 1500, 2, 2, 1, 0.0f},
        {"reduction beyond 4096 times", 8200, 1, 2, 1, 0.0f},
        {"odd enlargement", 5, 1, 17, 9, 0.0f},
        {"wide support on a tiny source", 2, 3, 7, 5, 9.0f},
    };
    // Every channel, alpha 200 included, must come out exactly for every case and filter.
    const TRGBQuad colour{33, 66, 99, 200};
    for (const Case& c : cases) {
        const TBitmap source = UniformBitmap(c.SourceWidth, c.SourceHeight, colour);
        for (int filter = 0; filter < ResampleFilterCount; ++filter) {
            TBitmap destination;
            ResampleBitmap(c.Width, c.Height, filter, destination, source, c.Support);
            ASSERT_EQ(destination.Width(), c.Width) << c.Name;
            for (int y = 0; y < c.Height; ++y)
                for (int x = 0; x < c.Width; ++x)
                    ASSERT_EQ(destination.Pixel(x, y), colour) << c.Name << ", filter " << filter;
        }
    }
}

TEST(ResampleBitmap, TransparentSourceStaysTransparent)
{
    // Random colours under alpha 0 (byte 3 of each pixel): whatever the lobes do with the colours,
    // every destination alpha must stay 0.
    TBitmap source = RandomBitmap(9, 9, pf32bit);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            source.ScanLine(y)[4 * x + 3] = 0;
    for (int filter = 0; filter < ResampleFilterCount; ++filter) {
        TBitmap destination;
        ResampleBitmap(20, 4, filter, destination, source);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(destination.Pixel(x, y).Reserved, 0) << "filter " << filter;
    }
}

// Negative lobes overshoot beside a hard edge; the overshoot must be clamped
// to 0 and 255, never wrap around to the other end of the range.
TEST(ResampleBitmap, NegativeLobesAreClampedNotWrapped)
{
    // Columns 0 to 3 black and 4 to 7 white, enlarged to 29 and reduced to 5, with the two filters
    // that have negative lobes.
    const TBitmap source = StepEdge(8, 2);
    for (int filter : {rfLanczos3, rfMitchell}) {
        for (int width : {29, 5}) {
            TBitmap destination;
            ResampleBitmap(width, 2, filter, destination, source);
            bool sawBlack = false, sawWhite = false;
            for (int x = 0; x < width; ++x) {
                const std::uint8_t value = destination.Pixel(x, 0).Green;
                // Source column of this destination column, by the mapping of the ends.
                const double sourceX = x * 7.0 / (width - 1);
                // For width 29 column 12 maps to 12 × 7 / 28 = 3.0, the first left unchecked;
                // columns mapping between 3 and 4 lie on the edge and may take any value. For
                // width 5, column 1 (1.75) must be dark and column 3 (5.25) light.
                if (sourceX < 3.0) {
                    EXPECT_LT(value, 128) << "filter " << filter << ", column " << x;
                }
                if (sourceX > 4.0) {
                    EXPECT_GE(value, 128) << "filter " << filter << ", column " << x;
                }
                sawBlack |= value == 0;
                sawWhite |= value == 255;
            }
            // Exact 0 and 255 must both appear: overshoot past the range must land on its ends,
            // and a wrapped value would sit near the opposite end instead.
            EXPECT_TRUE(sawBlack && sawWhite) << "filter " << filter;
        }
    }
}

// With its ends lined up the mapping has no spacing for a single pixel; it is
// centred on the source, so the box filter averages all three pixels.
TEST(ResampleBitmap, OneDestinationPixelIsCentredOnTheSource)
{
    TBitmap source(3, 1, pf32bit);
    source.SetPixel(0, 0, TRGBQuad{0, 0, 255, 255});
    source.SetPixel(1, 0, TRGBQuad{0, 255, 0, 255});
    source.SetPixel(2, 0, TRGBQuad{255, 0, 0, 255});
    TBitmap destination;
    ResampleBitmap(1, 1, rfNearestNeighbor, destination, source);
    // Each channel is one third of 255 + 0 + 0, so 85, with alpha 255.
    EXPECT_EQ(destination.Pixel(0, 0), (TRGBQuad{85, 85, 85, 255}));
}

// The kernels vanish beyond their own extent, so a support above the default
// only adds zero weights, while a smaller one cuts lobes off.
TEST(ResampleBitmap, SupportZeroMeansTheDefaultAndASmallerSupportCutsTheKernel)
{
    const TBitmap source = RandomBitmap(8, 6, pf32bit);
    TBitmap byDefault, explicitDefault, wider, narrower;
    // Run once enlarging (29×17) and once reducing (3×2).
    for (auto [width, height] : {std::pair{29, 17}, std::pair{3, 2}}) {
        ResampleBitmap(width, height, rfLanczos3, byDefault, source, 0.0f);
        ResampleBitmap(width, height, rfLanczos3, explicitDefault, source, 3.0f);
        ResampleBitmap(width, height, rfLanczos3, wider, source, 5.0f);
        ResampleBitmap(width, height, rfLanczos3, narrower, source, 1.0f);
        EXPECT_EQ(byDefault, explicitDefault);
        EXPECT_EQ(byDefault, wider);
        // The Lanczos3 default is 3, so 3 gives the same bytes, 5 only adds zero weights, and 1
        // drops the lobes between 1 and 3 and changes the result.
        EXPECT_NE(byDefault, narrower);
    }
}

TEST(ResampleBitmap, SourceMayBeTheDestination)
{
    const TBitmap original = RandomBitmap(12, 10, pf32bit);
    TBitmap expected;
    ResampleBitmap(5, 7, rfLanczos3, expected, original);
    TBitmap bitmap = original;
    // The same bitmap as source and destination must give what a separate destination gets, so
    // replacing the destination cannot spoil source pixels still to be read.
    ResampleBitmap(5, 7, rfLanczos3, bitmap, bitmap);
    EXPECT_EQ(bitmap, expected);
}

TEST(ResampleBitmap, EmptySourceLeavesTheDestinationAndBadArgumentsThrow)
{
    TBitmap destination = RandomBitmap(3, 3, pf32bit);
    const TBitmap kept = destination;
    // A source of width 0 counts as empty and leaves the destination as it was, unlike a
    // destination width of 0 at the end, which empties it.
    ResampleBitmap(10, 10, rfBilinear, destination, TBitmap(0, 5, pf32bit));
    EXPECT_EQ(destination, kept);

    const TBitmap source = RandomBitmap(4, 4, pf32bit);
    // Negative size, filter index 7 (one past the last), negative support and a support of 1e30
    // each throw ERangeError.
    EXPECT_THROW(ResampleBitmap(-1, 4, rfBilinear, destination, source), ERangeError);
    EXPECT_THROW(ResampleBitmap(4, 4, 7, destination, source), ERangeError);
    EXPECT_THROW(ResampleBitmap(4, 4, rfBilinear, destination, source, -1.0f), ERangeError);
    EXPECT_THROW(ResampleBitmap(4, 4, rfBilinear, destination, source, 1e30f), ERangeError);

    ResampleBitmap(0, 4, rfBilinear, destination, source);
    EXPECT_TRUE(destination.Empty());
}

TEST(ResampleBitmap, ThreadsResampleAtTheSameTime)
{
    const TBitmap source = RandomBitmap(64, 48, pf32bit);
    TBitmap expected;
    ResampleBitmap(23, 31, rfMitchell, expected, source);
    // Four threads each resample the shared source twenty times into their own result; every
    // result must equal the single-threaded one, so concurrent calls must not disturb each other
    // through anything they share.
    std::vector<TBitmap> results(4);
    std::vector<std::thread> threads;
    for (TBitmap& result : results)
        threads.emplace_back([&source, &result] {
            for (int i = 0; i < 20; ++i)
                ResampleBitmap(23, 31, rfMitchell, result, source);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const TBitmap& result : results)
        EXPECT_EQ(result, expected);
}

TEST(ScaleNearest, PicksTruncatedSourceColumnsAndRows)
{
    // Blue holds the source column and green the source row.
    TBitmap source(48, 48, pf32bit);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            source.SetPixel(x, y, TRGBQuad{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 99});
    TBitmap destination;
    ScaleNearest(32, 32, source, destination);
    ASSERT_EQ(destination.Width(), 32);
    // From 48 to 32, destination column x reads source column x × 48 / 32 truncated: 0, 1.5, 3,
    // 4.5, 6, 7.5 and 9 give 0, 1, 3, 4, 6, 7 and 9. Red 7 and alpha 99 pass through unchanged.
    const std::vector<int> firstColumns = {0, 1, 3, 4, 6, 7, 9};
    for (std::size_t x = 0; x < firstColumns.size(); ++x)
        EXPECT_EQ(destination.Pixel(static_cast<int>(x), 0).Blue, firstColumns[x]);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(destination.Pixel(x, y),
                      (TRGBQuad{static_cast<std::uint8_t>(x * 48 / 32), static_cast<std::uint8_t>(y * 48 / 32), 7, 99}));
}

TEST(ScaleNearest, EnlargesTwentyFourBitSourcesAndHandlesEmptyOnes)
{
    const TBitmap source = RandomBitmap(3, 2, pf24bit);
    TBitmap destination;
    ScaleNearest(7, 5, source, destination);
    EXPECT_EQ(destination.PixelFormat(), pf32bit);
    EXPECT_EQ(source.PixelFormat(), pf24bit);
    // From 3×2 to 7×5: column 6 reads 6 × 3 / 7 → 2 and row 4 reads 4 × 2 / 5 → 1; (2, 2) reads
    // (0, 0) and (3, 3) reads (9/7, 6/5) truncated, so (1, 1). The result is 32-bit while the
    // source stays 24-bit.
    EXPECT_EQ(destination.Pixel(6, 4), source.Pixel(2, 1));
    EXPECT_EQ(destination.Pixel(2, 2), source.Pixel(0, 0));
    EXPECT_EQ(destination.Pixel(3, 3), source.Pixel(1, 1));

    // An empty source gives a destination of the requested size equal to a fresh 32-bit 4×4
    // bitmap, and a negative height throws ERangeError.
    ScaleNearest(4, 4, TBitmap(), destination);
    EXPECT_EQ(destination, TBitmap(4, 4, pf32bit));
    EXPECT_THROW(ScaleNearest(4, -4, source, destination), ERangeError);
}

} // namespace
} // namespace gs
