/*
 * Checks how bitmaps become icon images and how PNG entries decode. `EncodeIconImage` turns a
 * bitmap into a `TIconImage` at a chosen depth; `ReadBack` then writes it into a `TMultiResIcon`,
 * saves, reloads and decodes it, so each case covers the whole file path. `AfterEncoding` predicts
 * each pixel: alpha up to 15 becomes transparent, and below 32 bits every other pixel becomes
 * opaque. Further tests cover the 256-pixel size written as 0, cutting larger pictures, refused
 * depths, and PNG entries of each colour type, including damaged PNG data that fails only when
 * decoded.
 */
#include "core/icons/IconImageCodec.h"
#include "core/icons/IconProcessingMultiResIcon.h"

#include "core/icons/IconTestBuilders.h"
#include "core/imaging/PngUnit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace gs {
namespace {

using test::AllArgb;

// Splits an ARGB word into a quad with blue in the low byte first and alpha last.
TRGBQuad Colour(std::uint32_t argb)
{
    return {static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 24)};
}

TBitmap Picture(int width, int height, const std::function<std::uint32_t(int, int)>& argb,
                TPixelFormat format = pf32bit)
{
    // The picture is always drawn at 32 bits and only then converted, so a lower format starts
    // from the same ARGB values.
    TBitmap bitmap(width, height, pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, Colour(argb(x, y)));
    if (format != pf32bit)
        bitmap.SetPixelFormat(format);
    return bitmap;
}

// What an encoded pixel reads back as: alpha 15 or less is transparent with
// colour 0 (32 bits keep that alpha); anything else keeps its colour, opaque
// below 32 bits.
std::uint32_t AfterEncoding(std::uint32_t argb, int bitCount)
{
    const std::uint32_t alpha = argb >> 24;
    if (alpha <= 15)
        return bitCount == 32 ? alpha << 24 : 0;
    return bitCount == 32 ? argb : (argb | 0xFF000000u);
}

// Goes through a full save and reload of a one-image icon rather than decoding the image directly,
// so the directory and file layout take part; the image is copied because `Add` keeps what it is
// given.
TBitmap ReadBack(const TIconImage& image)
{
    TMultiResIcon icon;
    icon.Images().Add(image.CreateCopy());
    TMultiResIcon loaded;
    EXPECT_TRUE(loaded.LoadFromBytes(icon.SaveToBytes()));
    EXPECT_EQ(loaded.Count(), 1);
    return loaded.Images()[0]->GetBitmap();
}

struct TRoundTripCase {
    std::string Name;
    int BitCount;
    std::vector<std::uint32_t> Colours;  // opaque colours the depth holds exactly
};

void PrintTo(const TRoundTripCase& row, std::ostream* out) { *out << row.Name; }

std::vector<TRoundTripCase> RoundTripCases()
{
    return {
        {"OneBit", 1, {0x000000, 0xFFFFFF}},
        {"FourBit", 4, {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x800000, 0x008080}},
        {"EightBit", 8, {0x000000, 0xFFFFFF, 0xFF0000, 0x0A141E, 0xC86432, 0x123456, 0x808080, 0x3C7A11}},
        {"SixteenBit", 16, {0x000000, 0xFFFFFF, 0x84FF00, 0x214284, 0x42FF21}},
        {"TwentyFourBit", 24, {0x000000, 0xFFFFFF, 0x123456, 0x89ABCD, 0x010203, 0xFEDCBA}},
        {"ThirtyTwoBit", 32, {0x000000, 0xFFFFFF, 0x123456, 0x89ABCD, 0x010203, 0xFEDCBA}},
    };
}

class IconRoundTrip : public testing::TestWithParam<TRoundTripCase> {};

TEST_P(IconRoundTrip, KeepsEveryPixelTheDepthHolds)
{
    const auto& colours = GetParam().Colours;
    const int bits = GetParam().BitCount;
    // Alpha 0 and 15 are transparent, 16 and above opaque (kept as such at 32 bits).
    const std::vector<std::uint32_t> alphas{255, 0, 255, 15, 16, 128, 255, 254};
    // Alpha index (i + y) mod 8 shifts the alpha pattern by one on each row, and colour index
    // i*7/3 spreads the colours unevenly. For pixel (3,1), i is 11, so it gets alphas[4] = 16 and
    // colours[25 mod n].
    const TBitmap source = Picture(8, 6, [&](int x, int y) {
        const std::size_t i = static_cast<std::size_t>(y) * 8 + x;
        return (alphas[(i + y) % alphas.size()] << 24) | colours[(i * 7 / 3) % colours.size()];
    });
    const TBitmap untouched = source;

    const std::unique_ptr<TIconImage> image = EncodeIconImage(source, bits);
    // The source must be left unchanged by encoding.
    EXPECT_EQ(source, untouched);
    EXPECT_EQ(image->BitCount(), bits);
    // The directory fields hold the smaller side, 6 for an 8x6 picture, with colour count and
    // reserved 0, planes 1 and the requested depth.
    EXPECT_EQ(image->Entry(), (TIconDirEntry{6, 6, 0, 0, 1, static_cast<std::uint16_t>(bits)}));
    EXPECT_EQ(image->PixelWidth(), 8);
    EXPECT_EQ(image->PixelHeight(), 6);

    std::vector<std::uint32_t> expected;
    for (std::uint32_t pixel : AllArgb(source))
        expected.push_back(AfterEncoding(pixel, bits));
    EXPECT_EQ(AllArgb(ReadBack(*image)), expected);
}

INSTANTIATE_TEST_SUITE_P(Depths, IconRoundTrip, testing::ValuesIn(RoundTripCases()),
                         [](const auto& row) { return row.param.Name; });

TEST(IconEncode, SizeOf256KeepsAllPixelsAndWritesZeroInTheDirectory)
{
    for (int bits : {24, 32}) {
        const TBitmap source = Picture(256, 256, [](int x, int y) {
            // Alpha is x XOR y, so the 256x256 picture has pixels both at or below 15 and above it
            // at every depth.
            return (static_cast<std::uint32_t>(x ^ y) << 24) | (static_cast<std::uint32_t>(x) << 16) |
                   (static_cast<std::uint32_t>(y) << 8) | static_cast<std::uint32_t>((x + y) & 0xFF);
        });
        const std::unique_ptr<TIconImage> image = EncodeIconImage(source, bits);
        EXPECT_EQ(image->Width(), 0);
        EXPECT_EQ(image->Height(), 0);
        TMultiResIcon icon;
        icon.Images().Add(image->CreateCopy());
        const TByteBlock saved = icon.SaveToBytes();
        // Bytes 6 and 7 are the first directory entry's width and height, just after the 6-byte
        // file header; 256 is stored as 0.
        EXPECT_EQ(saved[6], 0);
        EXPECT_EQ(saved[7], 0);

        const TBitmap back = ReadBack(*image);
        ASSERT_EQ(back.Width(), 256);
        ASSERT_EQ(back.Height(), 256);
        std::vector<std::uint32_t> expected;
        for (std::uint32_t pixel : AllArgb(source))
            expected.push_back(AfterEncoding(pixel, bits));
        EXPECT_EQ(AllArgb(back), expected) << bits << " bits";
    }
}

TEST(IconEncode, LargerPicturesAreCutTo256)
{
    const TBitmap source = Picture(300, 270, [](int x, int y) {
        // Red is x and blue is y, each kept to 8 bits, so pixels at the same coordinates of the
        // source and the result can be compared.
        return 0xFF000000u | (static_cast<std::uint32_t>(x & 0xFF) << 16) | static_cast<std::uint32_t>(y & 0xFF);
    });
    const std::unique_ptr<TIconImage> image = EncodeIconImage(source, 32);
    EXPECT_EQ(image->PixelWidth(), 256);
    EXPECT_EQ(image->PixelHeight(), 256);
    const TBitmap back = image->GetBitmap();
    for (int y : {0, 100, 255})
        for (int x : {0, 128, 255})
            EXPECT_EQ(test::Argb(back, x, y), test::Argb(source, x, y));
    EXPECT_EQ(source.Width(), 300);
}

TEST(IconEncode, AlphaThresholdOf16)
{
    // Alpha 15 and 16 lie either side of the transparency threshold.
    const TBitmap source = Picture(2, 1, [](int x, int) { return x == 0 ? 0x0FABCDEFu : 0x10ABCDEFu; });
    EXPECT_EQ(AllArgb(EncodeIconImage(source, 32)->GetBitmap()),
              (std::vector<std::uint32_t>{0x0F000000, 0x10ABCDEF}));
    EXPECT_EQ(AllArgb(EncodeIconImage(source, 24)->GetBitmap()),
              (std::vector<std::uint32_t>{0x00000000, 0xFFABCDEF}));
}

TEST(IconEncode, SourceWithoutAlphaIsOpaqueEverywhere)
{
    // Picture converts to 24 bits, so alpha is dropped: the black pixel whose alpha was 0 must
    // still come out opaque at both depths.
    const TBitmap source = Picture(3, 1, [](int x, int) { return x == 0 ? 0x00000000u : 0x00FF8040u; }, pf24bit);
    for (int bits : {24, 32}) {
        EXPECT_EQ(AllArgb(EncodeIconImage(source, bits)->GetBitmap()),
                  (std::vector<std::uint32_t>{0xFF000000, 0xFFFF8040, 0xFFFF8040}))
            << bits << " bits";
    }
}

TEST(IconEncode, FourBitsWithManyColoursUseTheStandardSixteen)
{
    const TBitmap source =
        Picture(16, 16, [](int x, int y) { return 0xFF000000u | (static_cast<std::uint32_t>(x * 16) << 16) | (y * 16); });
    const std::unique_ptr<TIconImage> image = EncodeIconImage(source, 4);
    EXPECT_EQ(image->BitCount(), 4);
    std::set<std::uint32_t> used;
    for (std::uint32_t pixel : AllArgb(image->GetBitmap()))
        used.insert(pixel);
    // The result may use at most the 16 table colours, and more than 2 rules out everything
    // collapsing to black and white.
    EXPECT_LE(used.size(), 16u);
    EXPECT_GT(used.size(), 2u);
}

TEST(IconEncode, RefusesOtherBitCountsAndEmptyPictures)
{
    const TBitmap source = Picture(2, 2, [](int, int) { return 0xFF000000u; });
    // None of these is a depth an icon can have; each must be refused with the full message naming
    // the value.
    for (int bits : {0, 2, 7, 15, 64}) {
        try {
            EncodeIconImage(source, bits);
            FAIL() << bits;
        } catch (const EIconError& error) {
            EXPECT_EQ(std::string(error.what()), "an icon image cannot have " + std::to_string(bits) +
                                                     " bits per pixel; 1, 4, 8, 16, 24 and 32 are possible");
        }
    }
    // A default-built bitmap has no pixels and must also be refused.
    EXPECT_THROW(EncodeIconImage(TBitmap(), 32), EIconError);
}

// An icon whose five entries are PNG files of colour types RGBA, palette with
// transparency, RGB, grey and grey with alpha, 4 x 2 pixels each, with every
// directory field 0.
TEST(IconPngEntries, EveryColourTypeDecodesTo32Bits)
{
    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromFile(test::TestDataPath("icons/png_colour_types.ico")));
    ASSERT_EQ(icon.Count(), 5);
    const std::vector<std::vector<std::uint32_t>> expected{
        {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080, 0x00000000, 0x80FF0000},
        {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080, 0x00FFFFFF, 0xFFFF0000},
        {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFF000000, 0xFFFF0000},
        {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF, 0xFF202020, 0xFFC8C8C8, 0xFFFFFFFF, 0xFF0A0A0A},
        {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF, 0x00202020, 0x80C8C8C8, 0xFFFFFFFF, 0xFF0A0A0A},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const TIconImage& image = *icon.Images()[i];
        EXPECT_TRUE(image.IsPng());
        // The zero directory fields are filled from the PNG data: the smaller side 2 and 32 bits,
        // while planes stays 0.
        EXPECT_EQ(image.Entry(), (TIconDirEntry{2, 2, 0, 0, 0, 32}));
        EXPECT_EQ(image.PixelWidth(), 4);
        const TBitmap bitmap = image.GetBitmap();
        EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
        std::vector<std::uint32_t> pixels = AllArgb(bitmap);
        // The colour of a fully transparent pixel carries no meaning.
        for (std::size_t p = 0; p < pixels.size(); ++p)
            if ((pixels[p] >> 24) == 0 && (expected[i][p] >> 24) == 0)
                pixels[p] = expected[i][p];
        EXPECT_EQ(pixels, expected[i]) << "entry " << i;
    }
}

TEST(IconPngEntries, DamagedPngDataFailsOnlyWhenDecoded)
{
    const TBitmap picture = Picture(8, 8, [](int x, int) { return 0x80102030u + static_cast<std::uint32_t>(x); });
    const std::string png = EncodePng(picture, "test");
    test::TBytes data(png.begin(), png.end());
    // Keeping only the first half of the PNG leaves its signature intact, so loading accepts the
    // entry and the error appears only in `GetBitmap`.
    data.resize(data.size() / 2);

    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromBytes(test::MakeIconFile({test::TEntrySpec{data}})));
    ASSERT_EQ(icon.Count(), 1);
    try {
        icon.Images()[0]->GetBitmap();
        FAIL();
    } catch (const EIconError& error) {
        // A `rfind` from position 0 that returns 0 means the message begins with this text.
        EXPECT_EQ(std::string(error.what()).rfind("icon image holds PNG data that cannot be read: ", 0), 0u)
            << error.what();
    }

    const std::string whole = EncodePng(picture, "test");
    // A complete PNG must decode to exactly the source pixels, semi-transparent alpha included.
    EXPECT_EQ(AllArgb(DecodeIconPng(test::TBytes(whole.begin(), whole.end()))), AllArgb(picture));
}

} // namespace
} // namespace gs
