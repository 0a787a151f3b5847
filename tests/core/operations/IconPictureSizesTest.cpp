/*
 * Checks TIconPictureSizes, which is built either from an icon's formats or from one picture and
 * hands out square 32-bit pictures of any side through At. Each source format gets its own colour,
 * so the centre pixel of a result shows which format it was made from. SquareSides lists only the
 * square formats, ascending, while LargestSide also counts non-square ones. A side below one, or
 * any side from an empty source, throws ERangeError.
 */
#include "core/operations/IconPictureSizes.h"

#include "core/icons/BitmapList.h"
#include "core/imaging/ImagingErrors.h"
#include "support/IconTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gs {
namespace {

using test::Filled;

// TRGBQuad fields run blue, green, red, then Reserved, which serves as alpha (see the transparency
// check below).
constexpr TRGBQuad Red{0, 0, 255, 255};
constexpr TRGBQuad Yellow{0, 255, 255, 255};
constexpr TRGBQuad Green{0, 255, 0, 255};
constexpr TRGBQuad Blue{255, 0, 0, 255};

// One colour per format tells which format a size was made from.
TBitmapList ColouredFormats()
{
    TBitmapList formats;
    formats.AddBitmap("32", std::make_unique<TBitmap>(Filled(48, 48, Blue)));
    formats.AddBitmap("32", std::make_unique<TBitmap>(Filled(32, 32, Green)));
    // Two 16 x 16 formats exist, this 32-bit red one and the 8-bit yellow one below; the expected
    // Red for side 16 shows the deeper one wins.
    formats.AddBitmap("32", std::make_unique<TBitmap>(Filled(16, 16, Red)));
    // A shallower format of a size already there, and one that is not square.
    formats.AddBitmap("8", std::make_unique<TBitmap>(Filled(16, 16, Yellow)));
    // At 64 x 32 this format is left out of SquareSides but still makes LargestSide 64.
    formats.AddBitmap("32", std::make_unique<TBitmap>(Filled(64, 32, Yellow)));
    return formats;
}

// Samples the middle pixel, e.g. (12, 12) for a 24 x 24 result, away from any edge blending.
TRGBQuad Centre(const TBitmap& bitmap) { return bitmap.Pixel(bitmap.Width() / 2, bitmap.Height() / 2); }

TEST(IconPictureSizesTest, EachSizeComesFromTheSmallestSquareFormatAtLeastAsLargeElseTheLargest)
{
    // Expected picks: 33 takes the smallest square at least as large, 48 (Blue). 8 is below all
    // formats and takes 16 (Red). 180 is above every square format and takes the 64-wide picture
    // (Yellow).
    const TIconPictureSizes sizes = TIconPictureSizes::FromFormats(ColouredFormats());
    EXPECT_EQ(sizes.SquareSides(), (std::vector<int>{16, 32, 48}));
    EXPECT_EQ(sizes.LargestSide(), 64);
    const struct {
        const char* Name;
        int Side;
        TRGBQuad Colour;
    } cases[] = {
        {"a format of the size, the deepest of it", 16, Red},
        {"between two formats: the larger one", 24, Green},
        {"just above a format", 33, Blue},
        {"below every format", 8, Red},
        // The wide format is the largest picture of all.
        {"above every square format", 180, Yellow},
    };
    for (const auto& c : cases) {
        const TBitmap picture = sizes.At(c.Side);
        EXPECT_EQ(picture.Width(), c.Side) << c.Name;
        EXPECT_EQ(picture.Height(), c.Side) << c.Name;
        EXPECT_EQ(picture.PixelFormat(), pf32bit) << c.Name;
        EXPECT_EQ(Centre(picture), c.Colour) << c.Name;
    }
}

TEST(IconPictureSizesTest, APictureKeepsItsAspectCentredOnTransparency)
{
    // A 40 x 20 picture at side 32 shrinks to a 2:1 band across the middle, so the top and bottom
    // rows stay fully transparent.
    const TIconPictureSizes sizes = TIconPictureSizes::FromPicture(Filled(40, 20, Green, pf24bit));
    EXPECT_TRUE(sizes.SquareSides().empty());
    const TBitmap picture = sizes.At(32);
    ASSERT_EQ(picture.Width(), 32);
    EXPECT_EQ(picture.Pixel(16, 0).Reserved, 0);
    EXPECT_EQ(picture.Pixel(16, 31).Reserved, 0);
    EXPECT_EQ(Centre(picture), Green);
}

TEST(IconPictureSizesTest, NoSideBelowOneAndNothingFromAnEmptySource)
{
    const TIconPictureSizes sizes = TIconPictureSizes::FromFormats(ColouredFormats());
    EXPECT_THROW(sizes.At(0), ERangeError);
    EXPECT_THROW(sizes.At(-16), ERangeError);
    // A default-constructed TBitmap is an empty source: Empty() is true and even a valid side
    // throws.
    const TIconPictureSizes empty = TIconPictureSizes::FromPicture(TBitmap());
    EXPECT_TRUE(empty.Empty());
    EXPECT_THROW(empty.At(16), ERangeError);
}

} // namespace
} // namespace gs
