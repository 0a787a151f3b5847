/*
 * Tests the TGA decoder and encoder against a corpus of sample files and hand-built files.
 * BuildTga writes the 18-byte header field by field, so tests can make files of any type, depth,
 * origin and colour map. The header test reads those same offsets back. Corpus files named by
 * size, mode, origin and compression are compared with PNG reference pictures, and written bitmaps
 * are read back in every layout. Malformed files must throw EImageFileError with a message naming
 * the problem.
 */
#include "core/imaging/TgaCodec.h"

#include "core/imaging/ImageCodecSupport.h"
#include "core/imaging/PngUnit.h"
#include "ImageFileTestHelpers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace gs {
namespace {

using test::AsBytes;
using test::SamePixels;

// Reads and decodes one file of the tga folder of the test corpus.
TBitmap DecodeCorpus(const std::string& name)
{
    return DecodeTga(AsBytes(test::ReadFileBytes(test::CorpusPath("tga/" + name))));
}

// An 18-byte header followed by `body` (colour map and pixels).
std::string BuildTga(int type, int width, int height, int depth, int descriptor, const std::string& body,
                     int mapLength = 0, int mapDepth = 0, int mapStart = 0)
{
    std::string out;
    TByteWriter writer(out);
    writer.U8(0);
    // Header offsets: 0 identification length, always 0 here; 1 colour-map type; 2 image type; 3
    // map start; 5 map length; 7 map entry depth; 8 and 10 two zero fields; 12 width; 14 height;
    // 16 pixel depth; 17 descriptor. The map type is 1 only when a map length is given.
    writer.U8(mapLength > 0 ? 1 : 0);
    writer.U8(static_cast<unsigned>(type));
    writer.U16(static_cast<unsigned>(mapStart));
    writer.U16(static_cast<unsigned>(mapLength));
    writer.U8(static_cast<unsigned>(mapDepth));
    writer.U16(0);
    writer.U16(0);
    writer.U16(static_cast<unsigned>(width));
    writer.U16(static_cast<unsigned>(height));
    writer.U8(static_cast<unsigned>(depth));
    writer.U8(static_cast<unsigned>(descriptor));
    return out + body;
}

// "{w}x{h}_{mode}" of a corpus file named {w}x{h}_{mode}_{origin}_{compression}.tga,
// or empty for the files of other names.
std::string ReferenceName(const std::string& file)
{
    // Only names that end in .tga and hold _raw or _rle take part. For example,
    // 200x32_rgb_tl_raw.tga holds _tl_ at offset 10, so its reference is 200x32_rgb; the _bl_
    // marker is tried first.
    if (!file.ends_with(".tga") || (file.find("_raw") == std::string::npos && file.find("_rle") == std::string::npos))
        return {};
    for (const char* origin : {"_bl_", "_tl_"}) {
        const std::size_t at = file.find(origin);
        if (at != std::string::npos)
            return file.substr(0, at);
    }
    return {};
}

TEST(TgaCodecTest, CorpusFilesMatchTheirReferencePictures)
{
    // {w}x{h}_{mode}_{origin}_{compression}.tga is drawn as {w}x{h}_{mode}.png.
    int compared = 0;
    // Every matching corpus file is decoded and compared with its reference PNG; other files of
    // the folder are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(test::CorpusPath("tga"))) {
        const std::string file = entry.path().filename().string();
        const std::string reference = ReferenceName(file);
        if (reference.empty())
            continue;
        SCOPED_TRACE(file);
        const TBitmap decoded = DecodeCorpus(file);
        const TBitmap expected = DecodePng(AsBytes(test::ReadFileBytes(test::CorpusPath("tga/" + reference + ".png"))));
        EXPECT_TRUE(SamePixels(decoded, expected));
        ++compared;
    }
    // Exactly 25 corpus files follow the naming scheme, so a file that stops matching it changes
    // this count.
    EXPECT_EQ(compared, 25);
}

TEST(TgaCodecTest, DecodedFormatsFollowTheImageKind)
{
    struct Row {
        const char* File;
        TPixelFormat Format;
    };
    // Grey and palette images decode to 8 bits and RGB to 24. Grey with alpha, RGBA and 16-bit
    // RGBA decode to 32.
    const Row rows[] = {
        {"200x32_l_bl_raw.tga", pf8bit},   {"200x32_la_tl_rle.tga", pf32bit}, {"200x32_p_bl_rle.tga", pf8bit},
        {"200x32_rgb_tl_raw.tga", pf24bit}, {"200x32_rgba_bl_raw.tga", pf32bit}, {"p_16.tga", pf8bit},
        {"rgba16.tga", pf32bit},           {"tga_id_field.tga", pf24bit},     {"cross_scan_line.tga", pf8bit},
        {"la.tga", pf32bit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.File);
        EXPECT_EQ(DecodeCorpus(row.File).PixelFormat(), row.Format);
    }
}

TEST(TgaCodecTest, SixteenBitPixelsWidenTheirChannelsAndUseTheAttributeBitAsAlpha)
{
    // The pixels are 0x541F (attribute clear) and 0x83EA (attribute set).
    const TBitmap bitmap = DecodeCorpus("rgba16.tga");
    ASSERT_EQ(bitmap.Width(), 2);
    // 5-bit channels widen to the nearest 8-bit value: 21 -> 173, 31 -> 255, 10 -> 82.
    EXPECT_EQ(bitmap.Pixel(0, 0), (TRGBQuad{255, 0, 173, 0}));
    EXPECT_EQ(bitmap.Pixel(1, 0), (TRGBQuad{82, 255, 0, 255}));
}

TEST(TgaCodecTest, RunLengthPacketsMayCrossRows)
{
    const TBitmap bitmap = DecodeCorpus("cross_scan_line.tga");
    ASSERT_EQ(bitmap.Width(), 2);
    ASSERT_EQ(bitmap.Height(), 2);
    // Image type 11 at depth 8 is a run-length grey image of 2 by 2. The checks below expect the
    // first three stored pixels to be black and the last white, so the compressed data runs from
    // the stored first row into the second.
    const std::string crossing = BuildTga(11, 2, 2, 8, 0, std::string("\x82\x00\x00\xFF", 4));
    const TBitmap crossed = DecodeTga(AsBytes(crossing));
    EXPECT_EQ(crossed.Pixel(0, 1), (TRGBQuad{0, 0, 0, 255})); // bottom row first
    EXPECT_EQ(crossed.Pixel(1, 1), (TRGBQuad{0, 0, 0, 255}));
    EXPECT_EQ(crossed.Pixel(0, 0), (TRGBQuad{0, 0, 0, 255}));
    EXPECT_EQ(crossed.Pixel(1, 0), (TRGBQuad{255, 255, 255, 255}));
}

// The bitmap turned left to right, top to bottom, or both.
TBitmap Mirrored(const TBitmap& bitmap, bool horizontally, bool vertically)
{
    // Starting from a copy keeps size and format, and every pixel is read from the unchanged
    // source, so the flip never reads a pixel it has already overwritten.
    TBitmap mirrored = bitmap;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            mirrored.SetPixel(x, y, bitmap.Pixel(horizontally ? bitmap.Width() - 1 - x : x,
                                                 vertically ? bitmap.Height() - 1 - y : y));
    return mirrored;
}

TEST(TgaCodecTest, OriginBitsTurnThePicture)
{
    // rgb32rle*.tga hold the same pixel data under three origins.
    const TBitmap bottomLeft = DecodeCorpus("rgb32rle.tga");
    ASSERT_EQ(bottomLeft.PixelFormat(), pf32bit);
    // Against the bottom-left file, a bottom-right origin is a left-right mirror and top-right
    // flips both ways; the last check expects the top-left and bottom-left raw files to give the
    // same picture.
    EXPECT_TRUE(SamePixels(DecodeCorpus("rgb32rle_bottom_right.tga"), Mirrored(bottomLeft, true, false)));
    EXPECT_TRUE(SamePixels(DecodeCorpus("rgb32rle_top_right.tga"), Mirrored(bottomLeft, true, true)));
    EXPECT_TRUE(SamePixels(DecodeCorpus("200x32_rgb_tl_raw.tga"), DecodeCorpus("200x32_rgb_bl_raw.tga")));
}

TEST(TgaCodecTest, WrittenFilesReadBackInEveryLayout)
{
    struct Row {
        TPixelFormat Written;
        TPixelFormat Read;
    };
    // Formats below 8 bits read back as 8-bit, and 15- and 16-bit as 24-bit, so SamePixels
    // compares colours rather than the stored format.
    const Row formats[] = {
        {pf1bit, pf8bit}, {pf4bit, pf8bit}, {pf8bit, pf8bit}, {pf15bit, pf24bit},
        {pf16bit, pf24bit}, {pf24bit, pf24bit}, {pf32bit, pf32bit},
    };
    // Seven formats, two compressions, two vertical orders and two horizontal orders give 56 round
    // trips.
    for (const Row& row : formats)
        for (const bool runLength : {false, true})
            for (const bool topDown : {false, true})
                for (const bool rightToLeft : {false, true}) {
                    SCOPED_TRACE(std::to_string(row.Written) + (runLength ? " rle" : " raw") +
                                 (topDown ? " top" : " bottom") + (rightToLeft ? " right" : " left"));
                    const TBitmap original = test::PatternBitmap(131, 5, row.Written);
                    const TTGAWriteOptions options{runLength, topDown, rightToLeft};
                    const TBitmap decoded = DecodeTga(AsBytes(EncodeTga(original, options)));
                    EXPECT_EQ(decoded.PixelFormat(), row.Read);
                    EXPECT_TRUE(SamePixels(decoded, original));
                }
}

TEST(TgaCodecTest, AlphaIsKeptWhenDeclaredAndIgnoredWhenAllZeroAndUndeclared)
{
    const TBitmap clear(4, 3, pf32bit);
    // A 32-bit file whose descriptor declares alpha keeps an all-zero alpha as written.
    EXPECT_EQ(DecodeTga(AsBytes(EncodeTga(clear))), clear);
    std::string undeclared = EncodeTga(clear);
    // Offset 17 is the descriptor; clearing it removes the declared alpha bits, so the zero alpha
    // is ignored and the pixel comes back opaque.
    undeclared[17] = 0;
    EXPECT_EQ(DecodeTga(AsBytes(undeclared)).Pixel(0, 0), (TRGBQuad{0, 0, 0, 255}));
}

TEST(TgaCodecTest, EightBitBitmapsKeepPaletteAndIndices)
{
    const TBitmap original = test::PatternBitmap(17, 9, pf8bit);
    const std::string file = EncodeTga(original);
    // The size is the header, a 256-entry map of 3 bytes each and one index byte per pixel: 18 +
    // 768 + 153 = 939 bytes.
    EXPECT_EQ(file.size(), 18 + 256 * 3 + 17 * 9u);
    EXPECT_EQ(DecodeTga(AsBytes(file)), original);
}

TEST(TgaCodecTest, RunLengthAndRawFormsDecodeAlike)
{
    for (const TPixelFormat format : {pf24bit, pf32bit}) {
        TBitmap original = test::PatternBitmap(40, 6, format);
        for (int x = 5; x < 30; ++x) // a long run worth compressing
            original.SetPixel(x, 2, TRGBQuad{1, 2, 3, 4});
        const std::string raw = EncodeTga(original);
        const std::string rle = EncodeTga(original, TTGAWriteOptions{true, false, false});
        // Offset 2 is the image type: 2 for raw true colour, 10 for its run-length form.
        EXPECT_EQ(raw[2], 2);
        EXPECT_EQ(rle[2], 10);
        EXPECT_EQ(DecodeTga(AsBytes(rle)), DecodeTga(AsBytes(raw)));
    }
}

TEST(TgaCodecTest, HeaderOfWrittenFiles)
{
    struct Row {
        TPixelFormat Format;
        std::uint8_t Type, MapType, Depth, Descriptor;
    };
    // A palette bitmap is written as type 1 with a colour map, and true colour as type 2 without
    // one. Only the 32-bit form sets 8 in the descriptor, and the default options leave the other
    // descriptor bits clear.
    const Row rows[] = {
        {pf8bit, 1, 1, 8, 0},
        {pf24bit, 2, 0, 24, 0},
        {pf32bit, 2, 0, 32, 8},
    };
    for (const Row& row : rows) {
        const std::string file = EncodeTga(test::PatternBitmap(3, 2, row.Format));
        EXPECT_EQ(static_cast<std::uint8_t>(file[1]), row.MapType);
        EXPECT_EQ(static_cast<std::uint8_t>(file[2]), row.Type);
        EXPECT_EQ(static_cast<std::uint8_t>(file[16]), row.Depth);
        EXPECT_EQ(static_cast<std::uint8_t>(file[17]), row.Descriptor);
    }
}

TEST(TgaCodecTest, ImagesWithoutColourMapGetAGreyRamp)
{
    struct Row {
        const char* Name;
        std::string File;
        TPixelFormat Format;
        TRGBQuad First, Last;
    };
    // Types 3 and 1 without a map, and type 2 at 8 bits, all decode through a grey ramp. The 8-bit
    // values 16 and 128 come back as those greys, and the highest 1- or 4-bit index comes back as
    // white.
    const Row rows[] = {
        {"OneBitGrey", BuildTga(3, 2, 1, 1, 0, std::string("\x40", 1)), pf1bit, {0, 0, 0, 255}, {255, 255, 255, 255}},
        {"FourBitGrey", BuildTga(3, 2, 1, 4, 0, std::string("\x0F", 1)), pf4bit, {0, 0, 0, 255}, {255, 255, 255, 255}},
        {"EightBitMappedWithoutMap", BuildTga(1, 2, 1, 8, 0, std::string("\x10\x80", 2)), pf8bit, {16, 16, 16, 255}, {128, 128, 128, 255}},
        {"EightBitTrueColour", BuildTga(2, 2, 1, 8, 0, std::string("\x00\xFF", 2)), pf8bit, {0, 0, 0, 255}, {255, 255, 255, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const TBitmap bitmap = DecodeTga(AsBytes(row.File));
        EXPECT_EQ(bitmap.PixelFormat(), row.Format);
        EXPECT_EQ(bitmap.Pixel(0, 0), row.First);
        EXPECT_EQ(bitmap.Pixel(1, 0), row.Last);
    }
}

TEST(TgaCodecTest, ColourMapsOfEveryEntrySize)
{
    // Two map entries starting at index 3, pixels 3 and 4.
    struct Row {
        const char* Name;
        int EntryDepth;
        std::string Map;
        TRGBQuad Second;
        TPixelFormat Format;
    };
    const Row rows[] = {
        {"Bits15", 15, std::string("\x1F\x00\x00\x7C", 4), {0, 0, 255, 255}, pf8bit},
        {"Bits24", 24, std::string("\xFF\x00\x00\x00\x00\xFF", 6), {0, 0, 255, 255}, pf8bit},
        {"Bits32WithAlpha", 32, std::string("\xFF\x00\x00\xFF\x00\x00\xFF\x40", 8), {0, 0, 255, 0x40}, pf32bit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Every map's first entry is red. Only a map of 32-bit entries makes the bitmap 32-bit and
        // carries the entries' alpha.
        const TBitmap bitmap = DecodeTga(AsBytes(BuildTga(1, 2, 1, 8, 0, row.Map + "\x03\x04", 2, row.EntryDepth, 3)));
        EXPECT_EQ(bitmap.PixelFormat(), row.Format);
        EXPECT_EQ(bitmap.Pixel(0, 0), (TRGBQuad{255, 0, 0, 255}));
        EXPECT_EQ(bitmap.Pixel(1, 0), row.Second);
    }
}

TEST(TgaCodecTest, MalformedFilesAreRefused)
{
    struct Row {
        const char* Name;
        std::string File;
        const char* Reason;
    };
    // Each reason must appear within the message. MissingRows has 6 bytes, one row of 2 pixels, so
    // 1 of 3 rows. MapBeyond255 starts at 250 with 10 entries, reaching 260. MissingIdField gives
    // a nonzero identification length but no bytes after the header. RunLengthTooShort has 4 bytes
    // of packets for a million pixels.
    const Row rows[] = {
        {"CorpusTruncatedRunLength", test::ReadFileBytes(test::CorpusPath("tga/cross_scan_line_truncated.tga")), "truncated TGA"},
        {"CorpusHeaderOnly", test::ReadFileBytes(test::CorpusPath("tga/p_8.tga")), "the file ends in the identification field"},
        {"EightBitMapEntries", BuildTga(1, 1, 1, 8, 0, std::string(2, '\0'), 1, 8), "colour-map entries of 8 bits"},
        {"ShortHeader", std::string(10, '\0'), "truncated TGA: the file ends in the header"},
        {"UnknownType", BuildTga(32, 1, 1, 24, 0, "abc"), "Invalid or Unsupported Format of TGA: image type 32"},
        {"ZeroWidth", BuildTga(2, 0, 1, 24, 0, ""), "invalid TGA: image size 0x1"},
        {"OddDepth", BuildTga(2, 1, 1, 12, 0, "ab"), "12-bit pixels"},
        {"RunLengthBits", BuildTga(11, 8, 1, 1, 0, "\x80\xFF"), "run-length compressed 1-bit"},
        {"MissingRows", BuildTga(2, 2, 3, 24, 0, std::string(6, '\0')), "pixel data ends after 1 of 3 rows"},
        {"MissingIdField", std::string("\x09", 1) + BuildTga(2, 1, 1, 24, 0, "").substr(1), "identification field"},
        {"MapBeyond255", BuildTga(1, 1, 1, 8, 0, std::string(3 * 10, '\0') + "\x00", 10, 24, 250), "beyond 255"},
        {"IndexBeyondMap", BuildTga(1, 1, 1, 8, 0, std::string(3, '\0') + "\x05", 1, 24), "uses colour 5 of a 1-entry"},
        {"PacketBeyondImage", BuildTga(10, 2, 1, 24, 0, std::string("\x82\x01\x02\x03", 4)), "runs past the end of the image"},
        {"RunLengthTooShort", BuildTga(10, 1000, 1000, 24, 0, std::string("\xFF\x01\x02\x03", 4)), "cannot hold 1000x1000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        try {
            DecodeTga(AsBytes(row.File));
            // Reaching this line means no exception was thrown; an exception of another type
            // escapes the loop and fails the test.
            ADD_FAILURE() << "decoded";
        } catch (const EImageFileError& error) {
            EXPECT_NE(std::string(error.what()).find(row.Reason), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace gs
