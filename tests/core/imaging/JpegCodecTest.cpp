/*
 * Checks the JPEG codec by encoding bitmaps and decoding them again. It also builds greyscale and
 * CMYK files with libjpeg directly, for inputs the encoder never produces. JPEG is lossy, so
 * pixels are compared within a margin rather than exactly. Every decode tested comes out 24-bit.
 * Damaged or oversized files must throw EImageFileError, whose message contains a given reason.
 */
#include "core/imaging/JpegCodec.h"

#include "ImageFileTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <vector>

namespace gs {
namespace {

using test::AsBytes;
using test::SamePixels;

// A picture without sharp edges, which JPEG keeps close to the original.
TBitmap SmoothBitmap(int width, int height, TPixelFormat format)
{
    // The result is a gradient with blue rising along x, green rising down y, red fixed at 128 and
    // alpha equal to x. Width and height must be at least 2, since the code divides by width - 1
    // and height - 1.
    TBitmap bitmap(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, TRGBQuad{std::uint8_t(x * 255 / (width - 1)), std::uint8_t(y * 255 / (height - 1)),
                                           128, std::uint8_t(x)});
    return bitmap;
}

// Compresses samples of `components` channels in the given colour space with
// libjpeg directly, for the kinds of file the program never writes.
std::string WriteTestJpeg(int width, int height, int components, J_COLOR_SPACE space,
                          const std::vector<std::uint8_t>& samples)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The memory destination allocates the output buffer itself and reports its final address and
    // size through these two variables. The caller owns the buffer and frees it with std::free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    // Quality 95 keeps the loss small enough for the tight margins used below; TRUE forces
    // baseline-compatible quantisation tables.
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are taken in order from the flat sample vector, which must hold width * height *
        // components bytes. The const_cast is needed only because JSAMPROW is a non-const pointer
        // type; libjpeg reads the input rows.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data()) +
                       static_cast<std::size_t>(info.next_scanline) * static_cast<std::size_t>(width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out before the compressor is destroyed and the buffer freed.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

TEST(JpegCodecTest, RoundTripStaysCloseForEveryPixelFormat)
{
    // Each format starts from the same 32-bit gradient converted down, so all three formats are
    // compared against one picture. Whatever the input format, the decoder returns 24-bit.
    for (const TPixelFormat format : {pf16bit, pf24bit, pf32bit}) {
        SCOPED_TRACE(format);
        TBitmap original = SmoothBitmap(48, 32, pf32bit);
        original.SetPixelFormat(format);
        const TBitmap decoded = DecodeJpeg(AsBytes(EncodeJpeg(original)));
        EXPECT_EQ(decoded.PixelFormat(), pf24bit);
        EXPECT_TRUE(SamePixels(decoded, original, 12, false));
    }
}

TEST(JpegCodecTest, GreyImagesBecomeEqualChannels)
{
    std::vector<std::uint8_t> samples;
    // Each of the 8 rows runs 0, 16, ..., 240 across its 16 columns.
    for (int i = 0; i < 16 * 8; ++i)
        samples.push_back(static_cast<std::uint8_t>(i % 16 * 16));
    const TBitmap bitmap = DecodeJpeg(AsBytes(WriteTestJpeg(16, 8, 1, JCS_GRAYSCALE, samples)));
    ASSERT_EQ(bitmap.PixelFormat(), pf24bit);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const TRGBQuad pixel = bitmap.Pixel(x, y);
            EXPECT_EQ(pixel.Red, pixel.Green);
            EXPECT_EQ(pixel.Red, pixel.Blue);
            // Grey must expand to three equal channels; the level may drift by up to 6 through
            // compression.
            EXPECT_NEAR(pixel.Red, x * 16, 6);
        }
}

TEST(JpegCodecTest, CmykImagesAreConvertedToColour)
{
    // libjpeg marks CMYK files as Adobe's, whose inks are stored inverted:
    // red is C 0, M 255, Y 255, K 0, stored as 255, 0, 0, 255.
    std::vector<std::uint8_t> samples;
    // Every pixel carries the inverted red inks described above.
    for (int i = 0; i < 16 * 16; ++i)
        samples.insert(samples.end(), {255, 0, 0, 255});
    const TBitmap bitmap = DecodeJpeg(AsBytes(WriteTestJpeg(16, 16, 4, JCS_CMYK, samples)));
    TBitmap red(16, 16, pf24bit);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            red.SetPixel(x, y, TRGBQuad{0, 0, 255, 255});
    EXPECT_TRUE(SamePixels(bitmap, red, 3));
}

TEST(JpegCodecTest, DamagedFilesAreRefused)
{
    const std::string good = EncodeJpeg(SmoothBitmap(64, 64, pf24bit));
    std::string huge = good;
    // The pattern is the baseline start-of-frame marker. After its two-byte length and one-byte
    // precision come the height at +5 and +6, then the width, both big-endian.
    const std::size_t frame = huge.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // 40000 is 0x9C40, written high byte first. It exceeds the MaxSide of 32000 set below, so the
    // message reports 64x40000 as width by height.
    huge[frame + 5] = static_cast<char>(40000 >> 8); // height
    huge[frame + 6] = static_cast<char>(40000 & 255);
    struct Row {
        const char* Name;
        std::string File;
        const char* Reason;
    };
    const Row rows[] = {
        {"NoMarker", "GIF89a", "not a JPEG file"},
        {"MarkerOnly", good.substr(0, 3), "truncated JPEG"},
        {"HalfTheData", good.substr(0, good.size() / 2), "truncated JPEG"},
        {"Garbage", std::string("\xFF\xD8\xFF") + std::string(100, 'x'), "invalid JPEG"},
        {"HugeFrame", huge, "JPEG image too large: 64x40000"},
    };
    TImageLimits limits;
    limits.MaxSide = 32000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        try {
            DecodeJpeg(AsBytes(row.File), limits);
            // Any other exception type escapes the catch and fails the test as well.
            ADD_FAILURE() << "decoded";
        } catch (const EImageFileError& error) {
            EXPECT_NE(std::string(error.what()).find(row.Reason), std::string::npos) << error.what();
        }
    }
}

TEST(JpegCodecTest, RecognisesItsSignature)
{
    EXPECT_TRUE(IsJpegFile(AsBytes(EncodeJpeg(SmoothBitmap(8, 8, pf24bit)))));
    // The two-byte start-of-image marker alone is not enough to count as a JPEG file.
    EXPECT_FALSE(IsJpegFile(AsBytes(std::string("\xFF\xD8"))));
}

} // namespace
} // namespace gs
