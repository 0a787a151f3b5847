/*
 * Tests the functions that turn a picture into icon formats. DrawnPictureSize fits a picture's
 * size into a format's size. MakeFormat builds one 32-bit bitmap for a TSubIconItem from a picture
 * and the import choices, and MakeFormats does the same for each item in choices.Formats.
 * TImportSample prepares a picture before that: a picture without alpha gets alpha from its
 * transparent colour. The tests check centring on a transparent canvas, keyed transparency at
 * every colour depth, palette reduction, alpha thresholding, refusal of out-of-range filter and
 * dither indices, and DitherMethod.
 */
#include "core/operations/ImportSubIcon.h"

#include "core/imaging/ColorPalettes.h"
#include "core/imaging/ImagingErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace gs {
namespace {

// The fourth component is the alpha the tests read as Reserved; 255 is opaque.
constexpr TRGBQuad Fuchsia{255, 0, 255, 255};
constexpr TRGBQuad Green{0, 160, 0, 255};
constexpr TRGBQuad Red{0, 0, 255, 255};

TBitmap Filled(int width, int height, TPixelFormat format, TRGBQuad colour)
{
    TBitmap bitmap(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, colour);
    return bitmap;
}

// A 24-bit 64 x 64 picture: a green 32 x 32 square in the middle of a
// fuchsia background, as pictures without alpha mark their transparency.
TBitmap KeyedPicture()
{
    TBitmap picture = Filled(64, 64, pf24bit, Fuchsia);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            picture.SetPixel(x, y, Green);
    return picture;
}

// True for the middle half of a size x size format; for 32 that is 8 to 23 on each axis, the green
// 32-pixel square of the 64-pixel picture after halving.
bool InsideSquare(int x, int y, int size) { return x >= size / 4 && x < 3 * size / 4 && y >= size / 4 && y < 3 * size / 4; }

TEST(ImportSubIconTest, DrawnSizeKeepsTheAspectRatioWhenConstrained)
{
    struct Case {
        const char* Name;
        int Width, Height, PictureWidth, PictureHeight;
        bool Constrain;
        TPoint Drawn;
    };
    // Worked cases: 30x20 into 16 gives 16*20/30 = 10.67, truncated to 10; 1000x1 into 16 would
    // give 0 height but keeps 1; 400x50 into 64x16 scales by min(64/400, 16/50) = 0.16 to 64x8;
    // 2^20 x 2^19 into 255 gives 127.5, truncated to 127; a 0x0 picture fills the whole format.
    const Case cases[] = {
        {"wide picture", 32, 32, 100, 50, true, {32, 16}},
        {"tall picture", 32, 32, 50, 100, true, {16, 32}},
        {"square picture", 48, 48, 200, 200, true, {48, 48}},
        {"truncated", 16, 16, 30, 20, true, {16, 10}},
        {"not constrained", 32, 32, 100, 50, false, {32, 32}},
        {"line keeps one pixel", 16, 16, 1000, 1, true, {16, 1}},
        {"tall format, wide picture", 16, 64, 100, 50, true, {16, 8}},
        {"wide format, tall picture", 64, 16, 50, 100, true, {8, 16}},
        {"wide format, wider picture", 64, 16, 400, 50, true, {64, 8}},
        {"empty picture", 32, 32, 0, 0, true, {32, 32}},
        {"huge picture", 255, 255, 1 << 20, 1 << 19, true, {255, 127}},
    };
    for (const Case& c : cases) {
        const TPoint drawn = DrawnPictureSize(c.Width, c.Height, c.PictureWidth, c.PictureHeight, c.Constrain);
        EXPECT_EQ(drawn, c.Drawn) << c.Name;
    }
}

TEST(ImportSubIconTest, ConstrainedPictureIsCentredOnATransparentCanvas)
{
    // A 100x50 picture in a 32x32 format is drawn 32x16 and centred vertically in rows 8 to 23;
    // the rows above and below stay at alpha 0.
    const TBitmap picture = Filled(100, 50, pf32bit, Red);
    for (const bool resample : {false, true}) {
        TImportChoices choices;
        choices.ConstrainProportions = true;
        choices.Resample = resample;
        // The filter index only matters when Resample is true, so both branches run the same
        // check.
        choices.FilterIndex = 1;
        const TBitmap format = MakeFormat(TSubIconItem(32, 32, ccWindowsXP), picture, choices);
        ASSERT_EQ(format.Width(), 32);
        ASSERT_EQ(format.Height(), 32);
        ASSERT_EQ(format.PixelFormat(), pf32bit);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const TRGBQuad pixel = format.Pixel(x, y);
                const bool drawn = y >= 8 && y < 24;
                ASSERT_EQ(pixel.Reserved, drawn ? 255 : 0) << "resample " << resample << " at " << x << "," << y;
                if (drawn) {
                    ASSERT_EQ(pixel, Red) << "resample " << resample << " at " << x << "," << y;
                }
            }
    }
}

TEST(ImportSubIconTest, KeyedBackgroundBecomesTransparentInEveryFormat)
{
    TImportSample sample;
    // The picture is 24-bit, so preparation keys the fuchsia background into alpha and returns a
    // 32-bit bitmap.
    sample.SetSample(KeyedPicture());
    ASSERT_TRUE(sample.UsesTransparentColour());
    ASSERT_EQ(sample.Prepared().PixelFormat(), pf32bit);

    struct Case {
        const char* Name;
        bool Resample;
        bool Dither;
    };
    const Case cases[] = {{"nearest pixels", false, false}, {"resampled and dithered", true, true}};
    for (const Case& c : cases) {
        TImportChoices choices;
        choices.Resample = c.Resample;
        choices.FilterIndex = 5;
        choices.Dither = c.Dither;
        choices.DitherIndex = 1;
        // Runs every colour code from 0 up to ColourCodeCount - 1; each one must still yield a
        // 32-bit bitmap with keyed alpha.
        for (int code = 0; code < ColourCodeCount; ++code) {
            const TSubIconItem item(32, 32, static_cast<std::uint8_t>(code));
            const TBitmap format = MakeFormat(item, sample.Prepared(), choices);
            ASSERT_EQ(format.PixelFormat(), pf32bit) << c.Name << " " << item.Caption();
            ASSERT_EQ(format.Width(), 32);
            ASSERT_EQ(format.Height(), 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    // Filters blend across the square's edge (at 8 and 24);
                    // after resampling only pixels four away from it count.
                    const bool farOutside = x < 4 || x >= 28 || y < 4 || y >= 28;
                    const bool deepInside = x >= 12 && x < 20 && y >= 12 && y < 20;
                    // Without resampling every pixel is checked, because nearest-pixel scaling
                    // does not blend across the edge.
                    if (c.Resample && !farOutside && !deepInside)
                        continue;
                    // The 64-pixel picture halves to 32, so the green square covers 8 to 23 and is
                    // opaque there, with transparency everywhere else.
                    ASSERT_EQ(format.Pixel(x, y).Reserved, InsideSquare(x, y, 32) ? 255 : 0)
                        << c.Name << " " << item.Caption() << " at " << x << "," << y;
                }
        }
    }
}

TEST(ImportSubIconTest, MonochromeFormatHasBlackAndWhiteAndTwoLevelAlpha)
{
    TImportSample sample;
    sample.SetSample(KeyedPicture());
    // Default choices: no resampling and no dithering, so this checks monochrome reduction on its
    // own.
    const TBitmap format = MakeFormat(TSubIconItem(16, 16, ccMonochrome), sample.Prepared(), TImportChoices{});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const TRGBQuad pixel = format.Pixel(x, y);
            EXPECT_EQ(pixel.Reserved, InsideSquare(x, y, 16) ? 255 : 0) << x << "," << y;
            // Each monochrome pixel is grey with equal channels, and those channels are either 0
            // or 255.
            EXPECT_TRUE(pixel.Red == pixel.Green && pixel.Green == pixel.Blue && (pixel.Red == 0 || pixel.Red == 255))
                << x << "," << y;
        }
}

TEST(ImportSubIconTest, ReducedFormatsUseTheirPalettes)
{
    // A gradient, so that reduction really has colours to choose among.
    TBitmap picture(64, 64, pf32bit);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.SetPixel(x, y, {static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(4 * y), 90, 255});
    TImportChoices choices;
    choices.Dither = true;
    // Dither is on with the default DitherIndex, and every resulting pixel must match an entry of
    // the system default palette.
    const TBitmap sixteen = MakeFormat(TSubIconItem(32, 32, cc16Colours), picture, choices);
    const TPalette& system = SystemDefaultPalette();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            TRGBQuad pixel = sixteen.Pixel(x, y);
            ASSERT_EQ(pixel.Reserved, 255);
            pixel.Reserved = 0;
            const bool inPalette = std::any_of(system.begin(), system.end(), [&pixel](TRGBQuad entry) {
                return entry.Red == pixel.Red && entry.Green == pixel.Green && entry.Blue == pixel.Blue;
            });
            ASSERT_TRUE(inPalette) << x << "," << y;
        }
    const TBitmap trueColour = MakeFormat(TSubIconItem(32, 32, ccTrueColour), picture, choices);
    // Resample stays at its default, and halving 64 to 32 maps format pixel (10,20) to picture
    // pixel (20,40), copied with its colour unchanged.
    EXPECT_EQ(trueColour.Pixel(10, 20), picture.Pixel(20, 40)) << "24-bit formats keep the colours";
}

TEST(ImportSubIconTest, WindowsXPKeepsAlphaAndOtherDepthsThresholdIt)
{
    TBitmap picture(2, 1, pf32bit);
    // Alphas 127 and 128 straddle the threshold that depths without full alpha apply.
    picture.SetPixel(0, 0, {10, 20, 30, 127});
    picture.SetPixel(1, 0, {10, 20, 30, 128});
    const TImportChoices choices;
    const TBitmap xp = MakeFormat(TSubIconItem(2, 1, ccWindowsXP), picture, choices);
    EXPECT_EQ(xp.Pixel(0, 0).Reserved, 127);
    EXPECT_EQ(xp.Pixel(1, 0).Reserved, 128);
    // Every code except Windows XP turns alpha into two levels: 127 becomes 0 and 128 becomes 255.
    for (const TColourCode code : {ccMonochrome, cc16Colours, cc256Colours, ccTrueColour}) {
        const TBitmap format = MakeFormat(TSubIconItem(2, 1, code), picture, choices);
        EXPECT_EQ(format.Pixel(0, 0).Reserved, 0) << ColourCodeName(code);
        EXPECT_EQ(format.Pixel(1, 0).Reserved, 255) << ColourCodeName(code);
    }
    EXPECT_EQ(MakeFormat(TSubIconItem(2, 1, ccTrueColour), picture, choices).Pixel(1, 0),
              (TRGBQuad{10, 20, 30, 255}));
}

TEST(ImportSubIconTest, PictureWithoutAlphaCountsAsOpaque)
{
    // The 24-bit picture goes straight to MakeFormat without passing through TImportSample, so no
    // colour is keyed and fuchsia stays opaque.
    const TBitmap picture = Filled(8, 8, pf24bit, Fuchsia);
    for (const bool resample : {false, true}) {
        TImportChoices choices;
        choices.Resample = resample;
        const TBitmap format = MakeFormat(TSubIconItem(4, 4, ccWindowsXP), picture, choices);
        EXPECT_EQ(format.Pixel(2, 2), Fuchsia) << "resample " << resample;
    }
}

TEST(ImportSubIconTest, EmptyPictureGivesATransparentFormat)
{
    for (int code = 0; code < ColourCodeCount; ++code) {
        // An empty TBitmap still yields a bitmap of the item's size, 32-bit and fully transparent,
        // for every colour code.
        const TBitmap format = MakeFormat(TSubIconItem(16, 8, static_cast<std::uint8_t>(code)), TBitmap(), {});
        EXPECT_EQ(format.Width(), 16);
        EXPECT_EQ(format.Height(), 8);
        EXPECT_EQ(format.PixelFormat(), pf32bit);
        EXPECT_EQ(format.Pixel(5, 5).Reserved, 0);
    }
}

TEST(ImportSubIconTest, InvalidFilterOrDitherIndexIsRefused)
{
    const TBitmap picture = Filled(8, 8, pf32bit, Red);
    TImportChoices choices;
    // Both indices are out of range, but each is checked only when used: the filter index when
    // Resample is on, and the dither index when Dither is on and the code reduces colours.
    choices.FilterIndex = 7;
    choices.DitherIndex = -1;
    EXPECT_NO_THROW(MakeFormat(TSubIconItem(4, 4, cc256Colours), picture, choices)) << "both unused";
    choices.Resample = true;
    EXPECT_THROW(MakeFormat(TSubIconItem(4, 4, ccWindowsXP), picture, choices), ERangeError);
    choices.Resample = false;
    choices.Dither = true;
    EXPECT_NO_THROW(MakeFormat(TSubIconItem(4, 4, ccWindowsXP), picture, choices)) << "no reduction";
    EXPECT_THROW(MakeFormat(TSubIconItem(4, 4, cc16Colours), picture, choices), ERangeError);
    choices.DitherIndex = 7;
    // Monochrome also reduces colours, so a dither index of 7 is refused as well.
    EXPECT_THROW(MakeFormat(TSubIconItem(4, 4, ccMonochrome), picture, choices), ERangeError);
}

TEST(ImportSubIconTest, DitherMethodFollowsTheSwitch)
{
    TImportChoices choices;
    choices.DitherIndex = 3;
    // With Dither off the method is 1 whatever the index; with it on, index 3 gives method 4.
    EXPECT_EQ(choices.DitherMethod(), 1);
    choices.Dither = true;
    EXPECT_EQ(choices.DitherMethod(), 4);
}

TEST(ImportSubIconTest, MakeFormatsGivesOneBitmapPerFormatInOrder)
{
    TImportChoices choices;
    choices.Formats = {TSubIconItem(48, 48, ccWindowsXP), TSubIconItem(32, 16, ccTrueColour),
                       TSubIconItem(16, 16, cc256Colours)};
    const TBitmap picture = KeyedPicture(); // 24 bit: counts as opaque here
    const std::vector<TMadeFormat> formats = MakeFormats(picture, choices);
    ASSERT_EQ(formats.size(), 3u);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        EXPECT_EQ(formats[i].Item, choices.Formats[i]);
        EXPECT_EQ(formats[i].Bitmap.Width(), choices.Formats[i].Width());
        EXPECT_EQ(formats[i].Bitmap.Height(), choices.Formats[i].Height());
        EXPECT_EQ(formats[i].Bitmap.PixelFormat(), pf32bit);
        // The corner pixel is opaque because this 24-bit picture is passed unprepared.
        EXPECT_EQ(formats[i].Bitmap.Pixel(0, 0).Reserved, 255);
    }
    // MakeFormats gives the same bitmap as calling MakeFormat for the item on its own.
    EXPECT_EQ(formats[0].Bitmap, MakeFormat(choices.Formats[0], picture, choices));
    // Default choices have no formats, so nothing is made.
    EXPECT_TRUE(MakeFormats(picture, TImportChoices{}).empty());
}

TEST(ImportSubIconTest, SamplePreparationFollowsTheTransparentColour)
{
    TImportSample sample;
    EXPECT_EQ(sample.TransparentColour(), clFuchsia);

    sample.SetSample(KeyedPicture());
    EXPECT_EQ(sample.Prepared().Pixel(0, 0).Reserved, 0);
    EXPECT_EQ(sample.Prepared().Pixel(32, 32).Reserved, 255);

    // Changing the transparent colour prepares the sample again: the green square becomes
    // transparent and the fuchsia background becomes opaque.
    sample.SetTransparentColour(MakeColor(0, 160, 0));
    EXPECT_EQ(sample.Prepared().Pixel(0, 0).Reserved, 255);
    EXPECT_EQ(sample.Prepared().Pixel(32, 32).Reserved, 0);

    // A 32-bit picture keeps its own alpha whatever the colour.
    TBitmap withAlpha = Filled(4, 4, pf32bit, Fuchsia);
    withAlpha.SetPixel(1, 1, {0, 0, 0, 77});
    const TBitmap expected = withAlpha;
    // A 32-bit picture uses no transparent colour, so the prepared bitmap equals the input
    // whatever colour is set.
    sample.SetSample(std::move(withAlpha));
    EXPECT_FALSE(sample.UsesTransparentColour());
    EXPECT_EQ(sample.Prepared(), expected);
    sample.SetTransparentColour(clFuchsia);
    EXPECT_EQ(sample.Prepared(), expected);

    // A paletted picture is prepared like any picture without alpha.
    TBitmap paletted = Filled(4, 4, pf8bit, Fuchsia);
    // An 8-bit picture has no alpha, so its fuchsia pixels are keyed to alpha 0.
    sample.SetSample(paletted);
    EXPECT_TRUE(sample.UsesTransparentColour());
    EXPECT_EQ(sample.Prepared().Pixel(2, 2).Reserved, 0);
}

} // namespace
} // namespace gs
