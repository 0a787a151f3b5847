/*
 * Tests the BMP decoder and encoder against three folders of a BMP test suite and against files
 * built byte by byte. Good files must match PNG reference pictures or at least decode. Bad files
 * must fail with an EImageFileError whose message contains a given reason, and questionable files
 * may do either. Files from BuildBmp pin down run-length edge cases, alpha rules, malformed
 * headers and the pixel-count limit. Round trips through EncodeBmp cover every pixel format, and
 * IsBmpFile is checked on real files, encoder output and non-BMP data.
 */
#include "core/imaging/BmpCodec.h"

#include "core/imaging/PngUnit.h"
#include "core/imaging/ImageCodecSupport.h"
#include "ImageFileTestHelpers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace gs {
namespace {

using test::AsBytes;
using test::SamePixels;

// Reads the whole file into memory and decodes it with the default limits, so any decoder
// exception reaches the calling test.
TBitmap DecodeFile(const std::filesystem::path& path)
{
    return DecodeBmp(AsBytes(test::ReadFileBytes(path)));
}

// Lists only the .bmp entries directly inside a corpus folder, without descending into subfolders.
std::vector<std::filesystem::path> FilesIn(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(test::CorpusPath(folder)))
        if (entry.path().extension() == ".bmp")
            files.push_back(entry.path());
    // Directory order is unspecified, so sorting gives every run the same order of traces and
    // failures.
    std::sort(files.begin(), files.end());
    return files;
}

// A BMP with a 40-byte information header, optional colour masks, palette
// and the pixel bytes as given.
std::string BuildBmp(int width, int height, int bits, std::uint32_t compression, const TPalette& palette,
                     const std::string& pixels, const std::vector<std::uint32_t>& masks = {})
{
    std::string out;
    TByteWriter writer(out);
    // The pixel data starts after the 14-byte file header, the 40-byte information header and 4
    // bytes per mask and per palette entry; TwoColours without masks gives 14 + 40 + 8 = 62.
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(4 * masks.size() + 4 * palette.size());
    writer.U8('B');
    writer.U8('M');
    // The file size field is the offset plus the pixel bytes, so it always agrees with the string;
    // truncation tests cut the string afterwards.
    writer.U32(offset + static_cast<std::uint32_t>(pixels.size()));
    writer.U32(0);
    writer.U32(offset);
    writer.U32(40);
    writer.U32(static_cast<std::uint32_t>(width));
    // A positive height means the rows are stored bottom-up, so the first row in pixels is the
    // picture's last.
    writer.U32(static_cast<std::uint32_t>(height));
    writer.U16(1);
    writer.U16(static_cast<unsigned>(bits));
    // The compression codes used below are 0 for plain pixels, 1 and 2 for the 8-bit and 4-bit
    // run-length forms, 3 for colour masks and 5 for an embedded PNG, as the expected error
    // messages show.
    writer.U32(compression);
    writer.U32(static_cast<std::uint32_t>(pixels.size()));
    writer.U32(2835);
    writer.U32(2835);
    // The colour count equals the palette size, which is 0 when there is no palette.
    writer.U32(static_cast<std::uint32_t>(palette.size()));
    writer.U32(0);
    // The masks follow the 40-byte header directly and come before the palette, which is how
    // offset counts them.
    for (const std::uint32_t mask : masks)
        writer.U32(mask);
    // Entries go out in blue, green, red order with a zero fourth byte, whatever the entry's
    // Reserved holds.
    for (const TRGBQuad& entry : palette) {
        writer.U8(entry.Blue);
        writer.U8(entry.Green);
        writer.U8(entry.Red);
        writer.U8(0);
    }
    return out + pixels;
}

// TRGBQuad lists blue first, so index 0 is red and index 1 is blue.
const TPalette TwoColours = {TRGBQuad{0, 0, 255, 0}, TRGBQuad{255, 0, 0, 0}}; // red, blue

TEST(BmpCodecTest, GoodSuiteFilesMatchTheirReferencePictures)
{
    // The suite draws the same picture in many encodings; files without a
    // reference of their own are compared with the one of their encoding
    // family. The references hold the exact colours, the 8-bit palettes
    // values rounded to within 1 of them.
    struct Row {
        const char* Bmp;
        const char* Png;
    };
    const Row rows[] = {
        {"pal1.bmp", "pal1.png"},          {"pal1bg.bmp", "pal1bg.png"},      {"pal4.bmp", "pal4.png"},
        {"pal4rle.bmp", "pal4.png"},       {"pal8.bmp", "pal8.png"},          {"pal8-0.bmp", "pal8.png"},
        {"pal8os2.bmp", "pal8.png"},       {"pal8rle.bmp", "pal8.png"},       {"pal8topdown.bmp", "pal8.png"},
        {"pal8v4.bmp", "pal8.png"},        {"pal8v5.bmp", "pal8.png"},        {"pal8w124.bmp", "pal8w124.png"},
        {"pal8w125.bmp", "pal8w125.png"},  {"pal8w126.bmp", "pal8w126.png"},  {"rgb16.bmp", "rgb16.png"},
        {"rgb16-565.bmp", "rgb16-565.png"}, {"rgb16-565pal.bmp", "rgb16-565.png"}, {"rgb24.bmp", "rgb24.png"},
        {"rgb24pal.bmp", "rgb24.png"},     {"rgb32.bmp", "rgb24.png"},        {"rgb32bf.bmp", "rgb24.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Bmp);
        const TBitmap decoded = DecodeFile(test::CorpusPath(std::string("bmpsuite/g/") + row.Bmp));
        const TBitmap reference =
            DecodePng(AsBytes(test::ReadFileBytes(test::CorpusPath(std::string("bmpsuite/html/") + row.Png))));
        // A tolerance of 1 absorbs the rounded 8-bit palette values of the references.
        EXPECT_TRUE(SamePixels(decoded, reference, 1));
    }
}

TEST(BmpCodecTest, EveryGoodSuiteFileDecodes)
{
    for (const auto& file : FilesIn("bmpsuite/g")) {
        SCOPED_TRACE(file.filename().string());
        TBitmap bitmap;
        // Each file must decode without throwing and give a non-empty bitmap, including files that
        // the reference table does not list.
        EXPECT_NO_THROW(bitmap = DecodeFile(file));
        EXPECT_FALSE(bitmap.Empty());
    }
}

TEST(BmpCodecTest, BadSuiteFilesAreRefusedWithTheReason)
{
    struct Row {
        const char* File;
        const char* Reason;
    };
    const Row rows[] = {
        {"badbitcount.bmp", "invalid BMP: 30000 bits per pixel"},
        {"badbitssize.bmp", "image size of 2129587950 bytes"},
        {"baddens1.bmp", "resolution of 30000000 pixels per metre"},
        {"baddens2.bmp", "resolution of 30000000 pixels per metre"},
        {"badfilesize.bmp", "truncated BMP: the header gives 2111692253 bytes, the file has 1086"},
        {"badheadersize.bmp", "unknown information header size 66"},
        {"badpalettesize.bmp", "colour table of 305402420 entries"},
        {"badplanes.bmp", "30000 colour planes"},
        {"badrle.bmp", "runs past the end of row 63"},
        {"badwidth.bmp", "width -127"},
        {"pal8badindex.bmp", "uses colour"},
        {"reallybig.bmp", "BMP image too large: 3000000x2000000"},
        {"rletopdown.bmp", "must be stored bottom-up"},
        {"shortfile.bmp", "truncated BMP: pixel data ends after 13 of 64 rows"},
    };
    // The folder and the table must hold the same number of files, so a file added to the folder
    // without a row stops the test here.
    ASSERT_EQ(FilesIn("bmpsuite/b").size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.File);
        try {
            // Only EImageFileError counts as a refusal; a successful decode is a failure, and any
            // other exception type escapes the try and fails the test.
            DecodeFile(test::CorpusPath(std::string("bmpsuite/b/") + row.File));
            ADD_FAILURE() << "decoded";
        } catch (const EImageFileError& error) {
            EXPECT_NE(std::string(error.what()).find(row.Reason), std::string::npos) << error.what();
        }
    }
}

TEST(BmpCodecTest, QuestionableSuiteFilesDecodeOrFailCleanly)
{
    int decoded = 0;
    for (const auto& file : FilesIn("bmpsuite/q")) {
        SCOPED_TRACE(file.filename().string());
        try {
            const TBitmap bitmap = DecodeFile(file);
            // Each questionable file that decodes must be 127 pixels wide, and each refusal must
            // carry a non-empty message.
            EXPECT_EQ(bitmap.Width(), 127);
            ++decoded;
        } catch (const EImageFileError& error) {
            EXPECT_STRNE(error.what(), "");
        }
    }
    // At least 15 of the files must decode, so refusing them all cannot pass.
    EXPECT_GE(decoded, 15);
}

TEST(BmpCodecTest, AlphaChannelsOfQuestionableFilesAreKept)
{
    // rgba32.bmp (version 5 header, alpha mask) and rgba16-4444.bmp carry
    // real alpha; rgb32fakealpha.bmp has none, and its fourth bytes are used
    // only because they are not all zero.
    const TBitmap rgba32 = DecodeFile(test::CorpusPath("bmpsuite/q/rgba32.bmp"));
    const TBitmap rgba16 = DecodeFile(test::CorpusPath("bmpsuite/q/rgba16-4444.bmp"));
    // A 32-bit result with at least one pixel whose fourth byte is below 255 shows that the alpha
    // was read rather than forced opaque.
    for (const TBitmap* bitmap : {&rgba32, &rgba16}) {
        ASSERT_EQ(bitmap->PixelFormat(), pf32bit);
        bool translucent = false;
        for (int y = 0; y < bitmap->Height(); ++y)
            for (int x = 0; x < bitmap->Width(); ++x)
                translucent = translucent || bitmap->Pixel(x, y).Reserved < 255;
        EXPECT_TRUE(translucent);
    }
}

TEST(BmpCodecTest, EveryPixelFormatSurvivesARoundTrip)
{
    struct Row {
        TPixelFormat Written;
        TPixelFormat Read;
    };
    const Row rows[] = {
        {pf1bit, pf1bit},   {pf4bit, pf4bit},   {pf8bit, pf8bit},   {pf15bit, pf24bit},
        {pf16bit, pf24bit}, {pf24bit, pf24bit}, {pf32bit, pf32bit}, {pfDevice, pf32bit},
    };
    for (const Row& row : rows) {
        // Width 32 fills whole 4-byte rows in every format, while widths 1 and 13 leave row
        // padding in each format narrower than 32 bits; 13 pixels at 24 bits take 39 bytes, padded
        // to 40.
        for (const int width : {1, 13, 32}) {
            SCOPED_TRACE(std::to_string(row.Written) + " width " + std::to_string(width));
            const TBitmap original = test::PatternBitmap(width, 7, row.Written);
            const TBitmap decoded = DecodeBmp(AsBytes(EncodeBmp(original)));
            EXPECT_EQ(decoded.PixelFormat(), row.Read);
            // 5 and 6-bit channels widen to the nearest 8-bit value, the
            // bitmap's own conversion by repeating high bits: they differ by 1 at most.
            EXPECT_TRUE(SamePixels(decoded, original, 1));
            // Palette formats must come back identical, palette included, not just within the
            // tolerance.
            if (IsPaletteFormat(row.Written)) {
                EXPECT_EQ(decoded.Palette(), original.Palette());
                EXPECT_EQ(decoded, original);
            }
        }
    }
}

TEST(BmpCodecTest, RunLengthPixelsLeftOutAreTransparent)
{
    // 4x2 RLE8: bottom row "run of 2 x colour 1", then a delta of (1, 1) to
    // the top row's column 3, "one pixel of colour 0", end of bitmap.
    const std::string rle = std::string("\x02\x01\x00\x02\x01\x01\x01\x00\x00\x01", 10);
    // Pixels that the runs skip can only be shown as transparent, so the result is widened to 32
    // bits with alpha even though the file has a palette.
    const TBitmap bitmap = DecodeBmp(AsBytes(BuildBmp(4, 2, 8, 1, TwoColours, rle)));
    ASSERT_EQ(bitmap.PixelFormat(), pf32bit);
    const TRGBQuad red{0, 0, 255, 255};
    const TRGBQuad blue{255, 0, 0, 255};
    const TRGBQuad clear{0, 0, 0, 0};
    // Row 0 is the top of the picture, which is the second row stored in the file; painted pixels
    // get alpha 255 and skipped ones are all zero.
    const TRGBQuad expected[2][4] = {{clear, clear, clear, red}, {blue, blue, clear, clear}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.Pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(BmpCodecTest, RunLengthRowsMayCoverTheirPadding)
{
    // A 3-pixel row holds 4 with its padding; some writers encode all 4.
    const std::string rle = std::string("\x04\x01\x00\x00\x02\x00\x01\x01\x00\x01", 10);
    const TBitmap bitmap = DecodeBmp(AsBytes(BuildBmp(3, 2, 8, 1, TwoColours, rle)));
    // Every pixel is painted, so the palette format is kept, and the pixel that falls into each
    // row's padding is dropped.
    ASSERT_EQ(bitmap.PixelFormat(), pf8bit);
    const std::uint8_t top[] = {0, 0, 1};
    const std::uint8_t bottom[] = {1, 1, 1};
    // ScanLine gives raw palette indices, and row 0 is the top; only the three real pixels of each
    // row are compared.
    EXPECT_EQ(std::memcmp(bitmap.ScanLine(0), top, 3), 0);
    EXPECT_EQ(std::memcmp(bitmap.ScanLine(1), bottom, 3), 0);
}

TEST(BmpCodecTest, CompleteRunLengthImagesKeepTheirPalette)
{
    // RLE4 2x1: an absolute run of three nibbles is more than the row holds,
    // so use an encoded run of 2 alternating colours 1 and 0.
    const std::string rle = std::string("\x02\x10\x00\x01", 4);
    const TBitmap bitmap = DecodeBmp(AsBytes(BuildBmp(2, 1, 4, 2, TwoColours, rle)));
    ASSERT_EQ(bitmap.PixelFormat(), pf4bit);
    // The first pixel takes index 1 (blue) and the second index 0 (red); Pixel reports palette
    // colours with alpha 255, although the file stores 0 there.
    EXPECT_EQ(bitmap.Pixel(0, 0), (TRGBQuad{255, 0, 0, 255}));
    EXPECT_EQ(bitmap.Pixel(1, 0), (TRGBQuad{0, 0, 255, 255}));
}

TEST(BmpCodecTest, MalformedFilesAreRefused)
{
    struct Row {
        const char* Name;
        std::string File;
        const char* Reason;
    };
    // A 2-pixel 8-bit row is padded to 4 bytes, so these eight bytes hold only 2 of the 4 rows the
    // header promises.
    const std::string rows4 = std::string(4, '\0') + std::string(4, '\0');
    // HalfAHeader keeps 30 bytes: the 14-byte file header and 16 of the 40 information-header
    // bytes. RunPastRowPadding's 2-pixel row holds 4 pixels with its padding. GappedMask's green
    // mask 0x0320 has bits 9, 8 and 5 set, with bits 6 and 7 clear.
    const Row rows[] = {
        {"Empty", "", "not a BMP file"},
        {"OnlySignature", "BM", "truncated BMP: the file ends in the file header"},
        {"OtherSignature", "GIF89a" + std::string(60, '\0'), "not a BMP file"},
        {"HalfAHeader", BuildBmp(2, 2, 24, 0, {}, "").substr(0, 30), "truncated BMP: the file ends in the information header"},
        {"MissingRows", BuildBmp(2, 4, 8, 0, TwoColours, rows4), "pixel data ends after 2 of 4 rows"},
        {"RunPastRowPadding", BuildBmp(2, 1, 8, 1, TwoColours, std::string("\x05\x01\x00\x01", 4)), "runs past the end of row 0"},
        {"RunLengthCutShort", BuildBmp(2, 2, 8, 1, TwoColours, std::string("\x02\x01\x00\x00", 4)), "run-length data ends after 1 of 2 rows"},
        {"DeltaOutside", BuildBmp(2, 2, 8, 1, TwoColours, std::string("\x00\x02\x05\x00", 4)), "delta moves outside"},
        {"IndexBeyondPalette", BuildBmp(1, 1, 8, 0, TwoColours, std::string("\x02\0\0\0", 4)), "uses colour 2 of a 2-entry"},
        {"GappedMask", BuildBmp(1, 1, 16, 3, {}, std::string(4, '\0'), {0x7C00, 0x0300 | 0x0020, 0x1F}), "not contiguous"},
        {"RunLengthOn24Bits", BuildBmp(1, 1, 24, 1, {}, std::string(4, '\0')), "8-bit run-length compression on 24-bit"},
        {"EmbeddedPng", BuildBmp(1, 1, 24, 5, {}, std::string(4, '\0')), "embedded PNG"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        try {
            DecodeBmp(AsBytes(row.File));
            ADD_FAILURE() << "decoded";
        } catch (const EImageFileError& error) {
            EXPECT_NE(std::string(error.what()).find(row.Reason), std::string::npos) << error.what();
        }
    }
}

TEST(BmpCodecTest, ThirtyTwoBitPixelsWithoutAlphaAreOpaque)
{
    const std::string zeroAlpha("\x10\x20\x30\x00", 4);
    const std::string someAlpha("\x10\x20\x30\x80", 4);
    // With a single pixel whose fourth byte is zero the file has no alpha, and the pixel becomes
    // opaque; 0x80 is kept as alpha.
    EXPECT_EQ(DecodeBmp(AsBytes(BuildBmp(1, 1, 32, 0, {}, zeroAlpha))).Pixel(0, 0), (TRGBQuad{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(DecodeBmp(AsBytes(BuildBmp(1, 1, 32, 0, {}, someAlpha))).Pixel(0, 0), (TRGBQuad{0x10, 0x20, 0x30, 0x80}));
}

TEST(BmpCodecTest, DeclaredAlphaIsKeptEvenWhenZeroEverywhere)
{
    const TBitmap clear(4, 3, pf32bit);
    // Unlike the hand-built 32-bit file above, the output of EncodeBmp must read back equal
    // whatever its fourth bytes hold.
    EXPECT_EQ(DecodeBmp(AsBytes(EncodeBmp(clear))), clear);
}

TEST(BmpCodecTest, SizesBeyondTheLimitsAreRefusedBeforeAllocating)
{
    TImageLimits limits;
    limits.MaxPixels = 100;
    // 11 x 10 is 110 pixels, over the limit of 100. The 440 pixel bytes exceed the 360 that ten
    // padded 36-byte rows need, so only the limit can cause the refusal.
    const std::string file = BuildBmp(11, 10, 24, 0, {}, std::string(4 * 10 * 11, '\0'));
    EXPECT_THROW(DecodeBmp(AsBytes(file), limits), EImageFileError);
    // The default limits accept the same file.
    EXPECT_NO_THROW(DecodeBmp(AsBytes(file)));
}

TEST(BmpCodecTest, RecognisesItsSignature)
{
    EXPECT_TRUE(IsBmpFile(AsBytes(test::ReadFileBytes(test::CorpusPath("bmpsuite/g/pal8os2.bmp")))));
    EXPECT_TRUE(IsBmpFile(AsBytes(EncodeBmp(test::PatternBitmap(2, 2, pf32bit)))));
    // The two signature bytes alone are not enough for a file to be recognised.
    EXPECT_FALSE(IsBmpFile(AsBytes(std::string("BM"))));
    EXPECT_FALSE(IsBmpFile(AsBytes(test::ReadFileBytes(test::CorpusPath("tga/1x1_l_bl_raw.tga")))));
}

} // namespace
} // namespace gs
