/*
 * Checks the bitmap-block codec for icon images: `InspectIconData` reads only the header,
 * `DecodeIconDib` turns a block into a 32-bit bitmap, and `EncodeIconDib` writes one. Each decode
 * case fills a `TDibSpec`, `MakeDib` builds the bytes, and the test compares the reported size and
 * depth and the decoded pixels, top row first, as ARGB words. The refusal cases build damaged or
 * out-of-range blocks and require `InspectIconData` to throw `EIconError` with a given message
 * prefix; `DecodeIconDib` must also throw on the bitmap ones. The last test encodes a small 4-bit
 * picture, checks chosen header, table, pixel and mask bytes, and decodes it back.
 */
#include "core/icons/IconDibCodec.h"

#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/icons/IconTestBuilders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gs {
namespace {

using test::MakeDib;
using test::TDibSpec;

// Builds a colour-table entry from red, green and blue; the fields are passed blue first with a
// zero fourth byte, the order the encode test below finds in the written table.
TRGBQuad Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return {blue, green, red, 0};
}

// One decode scenario: `Setup` edits a default spec, `BitCount` is the depth `InspectIconData`
// must report, and `Expected` holds the decoded pixels. Cases that never set `BitCount` expect 32,
// and the refusal messages show the default picture is 2x2.
struct TDecodeCase {
    std::string Name;
    std::function<void(TDibSpec&)> Setup;
    int BitCount;
    std::vector<std::uint32_t> Expected;  // 0xAARRGGBB, top row first
};

std::vector<TDecodeCase> DecodeCases()
{
    return {
        {"OneBitWithMask",
         [](TDibSpec& s) {
             s.BitCount = 1;
             s.Palette = {Rgb(0, 0, 0), Rgb(255, 255, 255)};
             // A mask bit of 1 makes the third pixel transparent but keeps its white colour,
             // giving 0x00FFFFFF.
             s.Pixels = {0, 1, 1, 0};
             s.Mask = {0, 0, 1, 0};
         },
         1, {0xFF000000, 0xFFFFFFFF, 0x00FFFFFF, 0xFF000000}},
        {"FourBitTableShorterThanDepth",
         [](TDibSpec& s) {
             s.BitCount = 4;
             s.ColoursUsed = 3;
             s.Palette = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)};
             // With `ColoursUsed` 3 the table has three entries, so index 5 has no entry and the
             // expected result is opaque black.
             s.Pixels = {0, 1, 2, 5};  // 5 lies past the table and reads as black
             s.Mask = {0, 0, 0, 0};
         },
         4, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000}},
        {"EightBitFullTable",
         [](TDibSpec& s) {
             s.BitCount = 8;
             for (int i = 0; i < 256; ++i)
                 s.Palette.push_back(Rgb(i, i, 255 - i));
             s.Pixels = {0, 100, 200, 255};
             s.Mask = {0, 0, 0, 1};
         },
         8, {0xFF0000FF, 0xFF64649B, 0xFFC8C837, 0x00FFFF00}},
        {"SixteenBitFiveFiveFive",
         [](TDibSpec& s) {
             s.BitCount = 16;
             // Five bits per channel with red highest: 0x7C00 is full red. 0x4210 holds 16 in each
             // channel, and 16 reads back as 0x84 (16*8 + 16/4), while 31 reads back as 255.
             s.Pixels = {0x7C00, 0x03E0, 0x001F, 0x4210};
             s.Mask = {0, 0, 0, 0};
         },
         16, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848484}},
        {"SixteenBitFiveSixFiveBitfields",
         [](TDibSpec& s) {
             s.BitCount = 16;
             s.Compression = 3;
             s.Masks = {0xF800, 0x07E0, 0x001F};
             // With 5-6-5 masks, 0x8410 holds red 16, green 32 and blue 16. Green's six bits scale
             // as 32*4 + 32/16 = 130 = 0x82, so the expected grey differs from the 5-5-5 case only
             // in green.
             s.Pixels = {0xF800, 0x07E0, 0x001F, 0x8410};
             s.Mask = {0, 0, 0, 0};
         },
         16, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284}},
        {"TwentyFourBit",
         [](TDibSpec& s) {
             s.BitCount = 24;
             s.Pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC};
             // Only the first pixel's mask bit is set, so only it decodes with alpha 0.
             s.Mask = {1, 0, 0, 0};
         },
         24, {0x00112233, 0xFF445566, 0xFF778899, 0xFFAABBCC}},
        {"TwentyFourBitSkipsOptionalColourTable",
         [](TDibSpec& s) {
             s.BitCount = 24;
             s.ColoursUsed = 2;
             // A 24-bit block may still carry a colour table; the pixel rows must be read after
             // its two entries, and the table colours must never show up in the output.
             s.Palette = {Rgb(1, 2, 3), Rgb(4, 5, 6)};
             s.Pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC};
             s.Mask = {0, 0, 0, 0};
         },
         24, {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC}},
        {"ThirtyTwoBitAlphaWinsOverMask",
         [](TDibSpec& s) {
             // Some pixels carry non-zero alpha, so the stored alpha is kept as is and the
             // all-ones AND mask is ignored; even the fully zero pixel stays 0x00000000.
             s.Pixels = {0x80FF0000, 0x00000000, 0xFF00FF00, 0x10123456};
             s.Mask = {1, 1, 1, 1};
         },
         32, {0x80FF0000, 0x00000000, 0xFF00FF00, 0x10123456}},
        {"ThirtyTwoBitAllZeroAlphaTakesMask",
         [](TDibSpec& s) {
             // Every pixel has alpha 0, so the AND mask decides instead: a 0 bit gives opaque, a 1
             // bit keeps alpha 0 with the colour intact.
             s.Pixels = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
             s.Mask = {0, 1, 0, 1};
         },
         32, {0xFFFF0000, 0x0000FF00, 0xFF0000FF, 0x00FFFFFF}},
        {"ThirtyTwoBitV5HeaderWithAlphaMask",
         [](TDibSpec& s) {
             s.HeaderSize = 124;
             s.Compression = 3;
             // The large header carries an alpha mask, so alpha comes from the pixel's top byte,
             // and the fourth pixel stays transparent although the AND mask is all zero.
             s.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
             s.Pixels = {0x80FF0000, 0xFF00FF00, 0x400000FF, 0x00000000};
             s.Mask = {0, 0, 0, 0};
         },
         32, {0x80FF0000, 0xFF00FF00, 0x400000FF, 0x00000000}},
        {"ThirtyTwoBitBitfieldsWithoutAlphaUseMask",
         [](TDibSpec& s) {
             s.Compression = 3;
             // The top byte is outside every mask and is dropped: 0xFF332211 decodes to red 0x11,
             // green 0x22, blue 0x33, made opaque by its mask bit of 0, and 0x000000FF decodes to
             // pure red.
             s.Masks = {0x000000FF, 0x0000FF00, 0x00FF0000};  // R, G, B in byte order
             s.Pixels = {0xFF332211, 0x00000000, 0x00FFFFFF, 0x000000FF};
             s.Mask = {0, 1, 0, 0};
         },
         32, {0xFF112233, 0x00000000, 0xFFFFFFFF, 0xFFFF0000}},
        {"ThirtyTwoBitAlphaBitfieldsAfterHeader",
         [](TDibSpec& s) {
             s.Compression = 6;
             // The alpha mask is the fourth of the masks that follow the 40-byte header, so alpha
             // comes from the pixels and the all-ones AND mask has no effect.
             s.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
             s.Pixels = {0x7F010203, 0xFF040506, 0x01070809, 0x000A0B0C};
             s.Mask = {1, 1, 1, 1};
         },
         32, {0x7F010203, 0xFF040506, 0x01070809, 0x000A0B0C}},
        {"CoreHeaderFourBit",
         [](TDibSpec& s) {
             s.HeaderSize = 12;
             s.BitCount = 4;
             for (int i = 0; i < 16; ++i)
                 s.Palette.push_back(Rgb(i * 16, 0, 255 - i * 16));
             s.Pixels = {0, 1, 14, 15};
             s.Mask = {0, 0, 1, 0};
         },
         4, {0xFF0000FF, 0xFF1000EF, 0x00E0001F, 0xFFF0000F}},
        {"CoreHeaderTwentyFourBit",
         [](TDibSpec& s) {
             s.HeaderSize = 12;
             s.BitCount = 24;
             s.Pixels = {0x010203, 0x040506, 0x070809, 0x0A0B0C};
             s.Mask = {0, 0, 0, 0};
         },
         24, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C}},
        {"V4HeaderEightBitTwoColours",
         [](TDibSpec& s) {
             s.HeaderSize = 108;
             s.BitCount = 8;
             s.ColoursUsed = 2;
             // The 108-byte header with `ColoursUsed` 2 means a two-entry table, so index 1 is 40,
             // 50, 60 (0x28323C) and index 0 is 10, 20, 30 (0x0A141E).
             s.Palette = {Rgb(10, 20, 30), Rgb(40, 50, 60)};
             s.Pixels = {1, 0, 0, 1};
             s.Mask = {0, 0, 0, 0};
         },
         8, {0xFF28323C, 0xFF0A141E, 0xFF0A141E, 0xFF28323C}},
        {"NegativeHeightMeansTopDownRows",
         [](TDibSpec& s) {
             s.BitCount = 24;
             // Stored top row first (negative height), yet the expected pixels and the mask match
             // the bottom-up 24-bit case, so the decoder must give the same top-first order either
             // way.
             s.TopDown = true;
             s.Pixels = {0x111111, 0x222222, 0x333333, 0x444444};
             s.Mask = {1, 0, 0, 0};
         },
         24, {0x00111111, 0xFF222222, 0xFF333333, 0xFF444444}},
        {"MissingMaskIsOpaque",
         [](TDibSpec& s) {
             s.BitCount = 8;
             // `Mask` is left empty, and every pixel must come out opaque.
             s.Palette.assign(256, Rgb(9, 8, 7));
             s.Pixels = {0, 0, 0, 0};
         },
         8, {0xFF090807, 0xFF090807, 0xFF090807, 0xFF090807}},
        {"OddWidthRowsArePadded",
         [](TDibSpec& s) {
             // Three 24-bit pixels fill 9 bytes, so each colour row is padded to 12 and each 3-bit
             // mask row to 4 bytes; the second pixel's mask bit must still line up after that
             // padding.
             s.Width = 3;
             s.Height = 1;
             s.BitCount = 24;
             s.Pixels = {0x010101, 0x020202, 0x030303};
             s.Mask = {0, 1, 0};
         },
         24, {0xFF010101, 0x00020202, 0xFF030303}},
    };
}

// Lets GoogleTest print a case by its name instead of dumping its bytes.
void PrintTo(const TDecodeCase& row, std::ostream* out) { *out << row.Name; }

class IconDibDecode : public testing::TestWithParam<TDecodeCase> {};

TEST_P(IconDibDecode, GivesExpectedPixels)
{
    TDibSpec layout;
    GetParam().Setup(layout);
    const std::vector<std::uint8_t> data = MakeDib(layout);

    // The header is inspected on its own first; `layout.Height` is the picture's row count, not
    // the doubled header field that the encode test shows is written.
    const TIconDataInfo info = InspectIconData(data);
    EXPECT_EQ(info.Width, layout.Width);
    EXPECT_EQ(info.Height, layout.Height);
    EXPECT_EQ(info.BitCount, GetParam().BitCount);

    const TBitmap bitmap = DecodeIconDib(data);
    // Every source depth must come out as a 32-bit bitmap, so all cases compare ARGB words.
    EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
    EXPECT_EQ(test::AllArgb(bitmap), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Variants, IconDibDecode, testing::ValuesIn(DecodeCases()),
                         [](const auto& row) { return row.param.Name; });

// One damaged block: `Data` builds the bytes and `Message` is the required start of the error
// text.
struct TRefusalCase {
    std::string Name;
    std::function<std::vector<std::uint8_t>()> Data;
    std::string Message;
};

// Starts each damaged block from a valid 2x2 spec with four opaque pixels and an all-zero mask, so
// each case changes one thing only.
std::vector<std::uint8_t> Dib(const std::function<void(TDibSpec&)>& setup)
{
    TDibSpec layout;
    layout.Pixels.assign(4, 0xFF000000);
    layout.Mask.assign(4, 0);
    setup(layout);
    return MakeDib(layout);
}

std::vector<TRefusalCase> RefusalCases()
{
    return {
        {"TooShortForHeaderSize", [] { return std::vector<std::uint8_t>{40, 0}; },
         "icon image data of 2 bytes is too short for a bitmap header"},
        {"UnknownHeaderSize", [] { return Dib([](TDibSpec& s) { s.HeaderSize = 20; }); },
         "icon image has an unknown bitmap header of 20 bytes"},
        {"HeaderCutShort",
         [] {
             // Cutting to 30 bytes leaves the header size field readable but stops before the 40
             // bytes it claims.
             auto data = Dib([](TDibSpec&) {});
             data.resize(30);
             return data;
         },
         "icon image data of 30 bytes ends inside its 40-byte bitmap header"},
        {"ZeroWidth", [] { return Dib([](TDibSpec& s) { s.Width = 0; s.Pixels.clear(); s.Mask.clear(); }); },
         "icon image of 0x2 pixels has no pixels"},
        {"HeightFieldOfOne",
         [] {
             auto data = Dib([](TDibSpec&) {});
             // The height field sits at offset 8 and counts colour and mask rows together, so 1
             // halves to 0 rows, giving the reported 2x0.
             test::SetU32(data, 8, 1);
             return data;
         },
         "icon image of 2x0 pixels has no pixels"},
        {"ForgedHugeSize",
         [] {
             auto data = Dib([](TDibSpec&) {});
             // Width 65535 and a height field of 65535 (halved to 32767) must be refused by the
             // 4096 limit from the header alone.
             test::SetU32(data, 4, 65535);
             test::SetU32(data, 8, 65535);
             return data;
         },
         "icon image of 65535x32767 pixels is larger than 4096x4096, the largest this program reads"},
        {"SevenBitsPerPixel", [] { return Dib([](TDibSpec& s) { s.BitCount = 7; }); },
         "icon image has 7 bits per pixel; only 1, 4, 8, 16, 24 and 32 exist"},
        {"RunLengthCompressed",
         [] {
             return Dib([](TDibSpec& s) {
                 s.BitCount = 8;
                 s.Compression = 1;
                 // Compression 1 is run-length coding, which the message names as RLE8.
                 s.Pixels = {0, 0, 0, 0};
             });
         },
         "icon image is RLE8-compressed, which icons cannot hold"},
        {"BitfieldsOnTwentyFourBits",
         [] {
             return Dib([](TDibSpec& s) {
                 s.BitCount = 24;
                 s.Compression = 3;
                 s.Masks = {0xFF0000, 0xFF00, 0xFF};
             });
         },
         "icon image with 24 bits per pixel cannot use bit fields"},
        {"BitfieldsWithoutMasks",
         [] {
             return Dib([](TDibSpec& s) {
                 s.Compression = 3;
                 s.Masks = {0, 0, 0};
             });
         },
         "icon image has bit fields without any colour mask"},
        {"ColourTableTooLong",
         [] {
             return Dib([](TDibSpec& s) {
                 s.BitCount = 8;
                 s.ColoursUsed = 300;
                 s.Pixels = {0, 0, 0, 0};
             });
         },
         "icon image declares a colour table of 300 entries; at most 256 are allowed"},
        {"ColourRowsCutShort",
         [] {
             // With no mask the block is 40 header bytes plus 2x2 pixels at 4 bytes, 56 in all;
             // cutting to 50 leaves the last colour row incomplete.
             auto data = Dib([](TDibSpec& s) { s.Mask.clear(); });
             data.resize(50);
             return data;
         },
         "icon image data too short: 2x2 pixels at 32 bits need 56 bytes, the block holds 50"},
        {"PngSignatureWithoutHeader",
         [] { return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}; },
         "icon image holds PNG data without a readable PNG header"},
        {"PngLargerThanAccepted",
         [] {
             // After the signature comes a 13-byte IHDR chunk whose big-endian width and height
             // fields give the 5000x16 in the message; only the header is needed to refuse it.
             std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H',
                                           'D',  'R', 0,   0,   0x13, 0x88, 0, 0, 0, 16, 8, 6, 0, 0, 0};
             return png;
         },
         "icon image of 5000x16 pixels is larger than 4096x4096"},
    };
}

void PrintTo(const TRefusalCase& row, std::ostream* out) { *out << row.Name; }

class IconDibRefusal : public testing::TestWithParam<TRefusalCase> {};

TEST_P(IconDibRefusal, ThrowsClearMessage)
{
    // Each call builds a fresh byte block, so cases cannot affect each other.
    const std::vector<std::uint8_t> data = GetParam().Data();
    try {
        InspectIconData(data);
        FAIL() << "accepted";
    } catch (const EIconError& error) {
        // Only the start of the message is compared, so text the code appends after it does not
        // break the test.
        EXPECT_EQ(std::string(error.what()).substr(0, GetParam().Message.size()), GetParam().Message);
    }
    // PNG blocks are left out here because `DecodeIconDib` is only tested on bitmap data.
    if (!IsPngData(data)) {
        EXPECT_THROW(DecodeIconDib(data), EIconError);
    }
}

INSTANTIATE_TEST_SUITE_P(Damaged, IconDibRefusal, testing::ValuesIn(RefusalCases()),
                         [](const auto& row) { return row.param.Name; });

TEST(IconDibEncode, WritesHeaderTablePixelsAndMaskBottomUp)
{
    // The pixels not set below stay index 0, red, as the decoded result shows.
    TBitmap colour(3, 2, pf4bit);
    colour.SetPalette({Rgb(255, 0, 0), Rgb(0, 0, 255)});
    colour.SetPixel(0, 0, {0, 0, 255, 255});
    colour.SetPixel(2, 1, {255, 0, 0, 255});
    // One flag per pixel, top row first at index y*3+x: flag 1 is pixel (1,0) and flag 5 is pixel
    // (2,1).
    const std::vector<bool> transparent{false, true, false, false, false, true};

    const std::vector<std::uint8_t> data = EncodeIconDib(colour, transparent);
    // Header 40, a table padded to 16 entries, 2 rows of 4 bytes, 2 mask rows of 4 bytes.
    ASSERT_EQ(data.size(), 40u + 16 * 4 + 2 * 4 + 2 * 4);
    EXPECT_EQ(data[8], 4);    // height field doubled
    EXPECT_EQ(data[14], 4);   // bit count
    EXPECT_EQ(data[20], 8);   // image size: the colour rows only
    EXPECT_EQ(data[32], 0);   // colours used: the full table
    EXPECT_EQ(data[40 + 2], 255);  // first entry red, as B, G, R, 0
    EXPECT_EQ(data[40 + 4 + 0], 255);  // second entry blue
    const std::size_t pixels = 40 + 64;
    EXPECT_EQ(data[pixels + 0], 0x00);  // bottom row first: index 0, 0, 1
    // Pixels are packed high nibble first, so indices 0, 0 fill byte 0 and index 1 lands in the
    // high half of byte 1.
    EXPECT_EQ(data[pixels + 1], 0x10);
    EXPECT_EQ(data[pixels + 4], 0x00);  // top row: index 0, 0, 0
    // Mask bits run from the high bit: pixel 0 is 0x80, pixel 1 is 0x40, pixel 2 is 0x20.
    EXPECT_EQ(data[pixels + 8], 0x20);  // mask of the bottom row: third pixel
    EXPECT_EQ(data[pixels + 12], 0x40); // mask of the top row: second pixel

    // The masked pixels read back with alpha 0 but keep their table colour, red at (1,0) and blue
    // at (2,1).
    const TBitmap decoded = DecodeIconDib(data);
    EXPECT_EQ(test::AllArgb(decoded),
              (std::vector<std::uint32_t>{0xFFFF0000, 0x00FF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0x000000FF}));
}

} // namespace
} // namespace gs
