/*
 * Checks the PNG reader and writer. WriteTestPng builds files with libpng directly from a TPngSpec
 * and a per-pixel sample function, so that colour types, bit depths, palettes, transparency and
 * interlacing the encoder never writes can be decoded and compared. Round trips check what
 * EncodePng writes: its colour type, depth and Software text. Damaged, truncated and oversized
 * files must throw EImageFileError with a given reason, while a file missing only its end chunk
 * still decodes.
 */
#include "core/imaging/PngUnit.h"

#include "ImageFileTestHelpers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <png.h>

#include <functional>
#include <vector>

namespace gs {
namespace {

using test::AsBytes;
using test::SamePixels;

// What a test PNG is made of: its header, optional palette and transparency,
// and the sample values of each pixel (as many as the colour type has
// channels, each below 2^depth).
struct TPngSpec {
    // The defaults give an 8-bit RGB file without interlacing, palette or transparency.
    int ColourType = PNG_COLOR_TYPE_RGB;
    int Depth = 8;
    bool Interlaced = false;
    std::vector<png_color> Palette;
    // Alpha values apply to the palette entries from index 0 on; in PNG, entries past the end of
    // this list stay opaque.
    std::vector<png_byte> PaletteAlpha;
    bool GreyKey = false; // tRNS naming one grey level as transparent
    png_uint_16 GreyKeyValue = 0;
};

TPngSpec Plain(int colourType, int depth, bool interlaced = false)
{
    TPngSpec layout;
    layout.ColourType = colourType;
    layout.Depth = depth;
    layout.Interlaced = interlaced;
    return layout;
}

TPngSpec Paletted(int depth, const std::vector<png_color>& palette, const std::vector<png_byte>& alpha = {})
{
    TPngSpec layout = Plain(PNG_COLOR_TYPE_PALETTE, depth);
    layout.Palette = palette;
    layout.PaletteAlpha = alpha;
    return layout;
}

TPngSpec GreyKeyed(int depth, png_uint_16 key)
{
    TPngSpec layout = Plain(PNG_COLOR_TYPE_GRAY, depth);
    layout.GreyKey = true;
    layout.GreyKeyValue = key;
    return layout;
}

// This is libpng's write callback: the I/O pointer is the std::string handed to png_set_write_fn,
// and each block of output is appended to it.
void AppendToString(png_structp png, png_bytep data, std::size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Writes a PNG with libpng directly, in forms the program never writes.
std::string WriteTestPng(int width, int height, const TPngSpec& layout,
                         const std::function<std::vector<unsigned>(int x, int y)>& samples)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendToString, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), layout.Depth,
                 layout.ColourType, layout.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.Palette.empty())
        png_set_PLTE(png, info, layout.Palette.data(), static_cast<int>(layout.Palette.size()));
    // Palette alpha takes precedence, so the grey key is written only when no palette alpha is
    // given.
    png_color_16 key{};
    key.gray = layout.GreyKeyValue;
    if (!layout.PaletteAlpha.empty())
        png_set_tRNS(png, info, layout.PaletteAlpha.data(), static_cast<int>(layout.PaletteAlpha.size()), nullptr);
    else if (layout.GreyKey)
        png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);

    // Rows packed by hand: samples of `Depth` bits, most significant first.
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height));
    // The pointers refer into rows, which must outlive png_write_image; rows is sized once up
    // front, so the pointers stay valid.
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) {
        std::vector<png_byte>& row = rows[static_cast<std::size_t>(y)];
        // Each row starts zeroed because samples below 8 bits are OR-ed into place.
        // png_get_rowbytes rounds the row up to whole bytes.
        row.assign(png_get_rowbytes(png, info), 0);
        std::size_t bit = 0;
        for (int x = 0; x < width; ++x)
            for (const unsigned sample : samples(x, y)) {
                if (layout.Depth == 16) {
                    // Sixteen-bit samples are written big-endian, as PNG stores them; bit stays a
                    // multiple of 16, so both bytes are whole.
                    row[bit / 8] = static_cast<png_byte>(sample >> 8);
                    row[bit / 8 + 1] = static_cast<png_byte>(sample);
                } else {
                    // The shift puts the sample's top bit at the current position. For depth 2 at
                    // bit 2 it is 8 - 2 - 2 = 4, filling bits 5 and 4. Depths 1, 2 and 4 divide 8,
                    // so no sample crosses a byte. A sample of 2^depth or more would spill into
                    // its neighbours.
                    row[bit / 8] |= static_cast<png_byte>(sample << (8 - layout.Depth - bit % 8));
                }
                bit += static_cast<std::size_t>(layout.Depth);
            }
        pointers.push_back(row.data());
    }
    // Whole rows are passed even when interlaced; png_write_image splits them into the Adam7
    // passes itself.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The value is scaled from 16 bits to 8 with rounding: 1000 gives (255000 + 32767) / 65535, which
// truncates to 4, and 65535 gives 255.
std::uint8_t Scale16(unsigned value) { return static_cast<std::uint8_t>((value * 255 + 32767) / 65535); }

TEST(PngUnitTest, EveryColourTypeAndDepthDecodes)
{
    // A width of 11 leaves part-filled last bytes at depths 1, 2 and 4 (11, 22 and 44 bits), so
    // padding is exercised.
    const int w = 11;
    const int h = 5;
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}};
    struct Row {
        const char* Name;
        TPngSpec Spec;
        std::function<std::vector<unsigned>(int, int)> Samples;
        TPixelFormat Format;
        std::function<TRGBQuad(int, int)> Expected;
    };
    auto grey = [](unsigned v) { auto g = static_cast<std::uint8_t>(v); return TRGBQuad{g, g, g, 255}; };
    auto index = [](int x, int y) { return static_cast<unsigned>(x + y) % 4u; };
    // Grey levels below 8 bits expand by 255 / (2^depth - 1): 85 per step at 2 bits and 17 at 4.
    // Files without alpha or transparency decode 24-bit and the rest 32-bit. File samples run red,
    // green, blue, so the expected quads list them reversed; for example Rgba16's red of 1000
    // appears third, as 4.
    const Row rows[] = {
        {"Grey1", Plain(PNG_COLOR_TYPE_GRAY, 1), [](int x, int) { return std::vector<unsigned>{unsigned(x % 2)}; },
         pf24bit, [&](int x, int) { return grey(x % 2 ? 255 : 0); }},
        {"Grey2", Plain(PNG_COLOR_TYPE_GRAY, 2), [](int x, int) { return std::vector<unsigned>{unsigned(x % 4)}; },
         pf24bit, [&](int x, int) { return grey(85u * unsigned(x % 4)); }},
        {"Grey4", Plain(PNG_COLOR_TYPE_GRAY, 4), [](int x, int y) { return std::vector<unsigned>{unsigned(x + y) % 16}; },
         pf24bit, [&](int x, int y) { return grey(17u * (unsigned(x + y) % 16)); }},
        {"Grey8", Plain(PNG_COLOR_TYPE_GRAY, 8), [](int x, int y) { return std::vector<unsigned>{unsigned(x * 20 + y)}; },
         pf24bit, [&](int x, int y) { return grey(unsigned(x * 20 + y)); }},
        {"Grey16", Plain(PNG_COLOR_TYPE_GRAY, 16), [](int x, int y) { return std::vector<unsigned>{unsigned(x * 5000 + y * 7)}; },
         pf24bit, [&](int x, int y) { return grey(Scale16(unsigned(x * 5000 + y * 7))); }},
        {"GreyAlpha8", Plain(PNG_COLOR_TYPE_GRAY_ALPHA, 8), [](int x, int y) { return std::vector<unsigned>{unsigned(x * 9), unsigned(y * 60)}; },
         pf32bit, [](int x, int y) { auto g = std::uint8_t(x * 9); return TRGBQuad{g, g, g, std::uint8_t(y * 60)}; }},
        {"GreyAlpha16", Plain(PNG_COLOR_TYPE_GRAY_ALPHA, 16), [](int x, int y) { return std::vector<unsigned>{unsigned(x * 6000), unsigned(y * 16000)}; },
         pf32bit, [](int x, int y) { auto g = Scale16(unsigned(x * 6000)); return TRGBQuad{g, g, g, Scale16(unsigned(y * 16000))}; }},
        {"Rgb16", Plain(PNG_COLOR_TYPE_RGB, 16), [](int x, int y) { return std::vector<unsigned>{unsigned(x * 6000), unsigned(y * 16000), 65535}; },
         pf24bit, [](int x, int y) { return TRGBQuad{255, Scale16(unsigned(y * 16000)), Scale16(unsigned(x * 6000)), 255}; }},
        {"Rgba16", Plain(PNG_COLOR_TYPE_RGB_ALPHA, 16), [](int x, int y) { return std::vector<unsigned>{1000, unsigned(x * 6000), 0, unsigned(y * 16000)}; },
         pf32bit, [](int x, int y) { return TRGBQuad{0, Scale16(unsigned(x * 6000)), Scale16(1000), Scale16(unsigned(y * 16000))}; }},
        {"Palette8", Paletted(8, palette), [&](int x, int y) { return std::vector<unsigned>{index(x, y)}; },
         pf24bit, [&](int x, int y) { const png_color c = palette[index(x, y)]; return TRGBQuad{c.blue, c.green, c.red, 255}; }},
        {"Palette2WithTransparency", Paletted(2, palette, {0, 128}), [&](int x, int y) { return std::vector<unsigned>{index(x, y)}; },
         pf32bit, [&](int x, int y) {
             // With palette alpha {0, 128}, index 0 is transparent, index 1 is half transparent,
             // and indices 2 and 3 are opaque.
             const unsigned i = index(x, y);
             const png_color c = palette[i];
             return TRGBQuad{c.blue, c.green, c.red, std::uint8_t(i == 0 ? 0 : i == 1 ? 128 : 255)};
         }},
        {"GreyWithKey", GreyKeyed(8, 40), [](int x, int) { return std::vector<unsigned>{unsigned(x * 20)}; },
         pf32bit, [](int x, int) { auto g = std::uint8_t(x * 20); return TRGBQuad{g, g, g, std::uint8_t(x == 2 ? 0 : 255)}; }},
        {"InterlacedRgba", Plain(PNG_COLOR_TYPE_RGB_ALPHA, 8, true), [](int x, int y) { return std::vector<unsigned>{unsigned(x), unsigned(y), unsigned(x * y), unsigned(x * 20 + y)}; },
         pf32bit, [](int x, int y) { return TRGBQuad{std::uint8_t(x * y), std::uint8_t(y), std::uint8_t(x), std::uint8_t(x * 20 + y)}; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // SCOPED_TRACE names the row in failures from both assertions. ASSERT on the format skips
        // the pixel comparison when the format already differs.
        const TBitmap bitmap = DecodePng(AsBytes(WriteTestPng(w, h, row.Spec, row.Samples)));
        ASSERT_EQ(bitmap.PixelFormat(), row.Format);
        TBitmap expected(w, h, pf32bit);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                expected.SetPixel(x, y, row.Expected(x, y));
        EXPECT_TRUE(SamePixels(bitmap, expected));
    }
}

TEST(PngUnitTest, ThirtyTwoBitBitmapsKeepEveryAlphaValue)
{
    TBitmap original(256, 3, pf32bit);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 3; ++y)
            original.SetPixel(x, y, TRGBQuad{std::uint8_t(x), std::uint8_t(255 - x), std::uint8_t(y * 100), std::uint8_t(x)});
    const std::string file = EncodePng(original, test::WriteOptions.Software);
    // Byte 25 is the colour type field of IHDR: 8 signature bytes, 4 for the length, 4 for the
    // chunk type, 8 for width and height, then the depth at 24.
    EXPECT_EQ(static_cast<std::uint8_t>(file[25]), PNG_COLOR_TYPE_RGB_ALPHA);
    // Exact equality includes pixels with colour but alpha 0, such as x = 0 with green 255, so
    // colours are stored without premultiplication.
    EXPECT_EQ(DecodePng(AsBytes(file)), original);
}

TEST(PngUnitTest, OtherFormatsAreWrittenAsRgbWithoutAlpha)
{
    // Every format other than 32-bit, palette formats included, is written as 8-bit RGB and
    // decodes as 24-bit.
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit}) {
        SCOPED_TRACE(format);
        const TBitmap original = test::PatternBitmap(9, 4, format);
        const std::string file = EncodePng(original, test::WriteOptions.Software);
        EXPECT_EQ(static_cast<std::uint8_t>(file[24]), 8);
        EXPECT_EQ(static_cast<std::uint8_t>(file[25]), PNG_COLOR_TYPE_RGB);
        const TBitmap decoded = DecodePng(AsBytes(file));
        EXPECT_EQ(decoded.PixelFormat(), pf24bit);
        EXPECT_TRUE(SamePixels(decoded, original));
    }
}

TEST(PngUnitTest, WrittenFilesNameTheSoftware)
{
    const std::string file = EncodePng(test::PatternBitmap(2, 2, pf24bit), test::WriteOptions.Software);
    // A tEXt chunk holds its keyword, a NUL separator and the text. The second call shows the text
    // is whatever string EncodePng is given.
    const std::string chunk = "tEXtSoftware" + std::string(1, '\0') + test::WriteOptions.Software;
    EXPECT_NE(file.find(chunk), std::string::npos);
    EXPECT_NE(EncodePng(test::PatternBitmap(2, 2, pf24bit), "Test").find("Software" + std::string(1, '\0') + "Test"),
              std::string::npos);
}

TEST(PngUnitTest, DamagedFilesAreRefused)
{
    const std::string good = EncodePng(test::PatternBitmap(40, 40, pf32bit), test::WriteOptions.Software);
    std::string badCrc = good;
    // The flipped byte lies 6 bytes into the first IDAT chunk's data, so that chunk's CRC no
    // longer matches.
    badCrc[good.find("IDAT") + 10] ^= 0x55;
    std::string huge = good;
    // The header's width changed without its CRC.
    huge[16] = 0;
    // 40000 goes into the width at bytes 16 to 19 while the old CRC stays. The CRC check fails
    // first, so the size is never reached and the reason names the CRC.
    huge[17] = 0;
    huge[18] = static_cast<char>(40000 >> 8);
    huge[19] = static_cast<char>(40000 & 255);
    struct Row {
        const char* Name;
        std::string File;
        const char* Reason;
    };
    const Row rows[] = {
        {"NoSignature", "GIF89a", "not a PNG file"},
        {"SignatureOnly", good.substr(0, 8), "truncated PNG"},
        {"HalfTheData", good.substr(0, good.size() / 2), "truncated PNG"},
        {"DamagedData", badCrc, "invalid PNG"},
        {"StaleHeaderCrc", huge, "invalid PNG: IHDR: CRC error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        try {
            DecodePng(AsBytes(row.File));
            ADD_FAILURE() << "decoded";
        } catch (const EImageFileError& error) {
            EXPECT_NE(std::string(error.what()).find(row.Reason), std::string::npos) << error.what();
        }
    }
}

TEST(PngUnitTest, SizesBeyondTheLimitsAreRefused)
{
    const std::string file = EncodePng(test::PatternBitmap(300, 2, pf24bit), test::WriteOptions.Software);
    TImageLimits limits;
    // The width of 300 is one over the limit; the message gives width by height.
    limits.MaxSide = 299;
    try {
        DecodePng(AsBytes(file), limits);
        ADD_FAILURE() << "decoded";
    } catch (const EImageFileError& error) {
        EXPECT_STREQ(error.what(), "PNG image too large: 300x2 pixels");
    }
}

TEST(PngUnitTest, ACompleteImageWithoutItsEndChunkStillDecodes)
{
    const TBitmap original = test::PatternBitmap(5, 5, pf32bit);
    const std::string file = EncodePng(original, test::WriteOptions.Software);
    // Cutting 4 bytes before "IEND" removes the end chunk's length field too, so the file ends
    // just after the chunk before it.
    const std::string cut = file.substr(0, file.rfind("IEND") - 4);
    EXPECT_EQ(DecodePng(AsBytes(cut)), original);
}

} // namespace
} // namespace gs
