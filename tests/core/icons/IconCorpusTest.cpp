// Real icon and cursor files written by other programs: each opens with the
// formats it holds, or is refused with a clear message, and decodes to the
// pixels the other project's own tools give.

#include "core/icons/IconProcessingMultiResIcon.h"

#include "core/icons/IconTestBuilders.h"
#include "core/imaging/PngUnit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace gs {
namespace {

// Expected shape of one image: pixel size, bit depth and whether it is stored as PNG.
struct TFormat {
    int Width;
    int Height;
    int BitCount;
    bool Png;
};

// When Error is not empty, loading must throw exactly that message. SavedIdentically means
// SaveToBytes must reproduce the file's bytes exactly.
struct TCorpusCase {
    std::string File;
    std::vector<TFormat> Formats;
    std::string Error;  // empty: the file opens
    bool SavedIdentically = false;
};

// Lets gtest print a failing parameter as its file name instead of a raw byte dump.
void PrintTo(const TCorpusCase& row, std::ostream* out) { *out << row.File; }

std::vector<TCorpusCase> CorpusCases()
{
    return {
        {"black_and_white.ico", {{16, 16, 1, false}}, "", true},
        {"decompression_bomb.ico", {},
         "the icon's image cannot be read: icon image of 65535x32767 pixels is larger than 4096x4096, the largest "
         "this program reads",
         false},
        {"deerstalker.cur", {{32, 32, 32, false}}, "", true},
        {"hopper.ico", {{16, 16, 8, false}}, "", true},
        {"hopper_256x256.ico", {{256, 256, 24, false}}, "", true},
        {"hopper_draw.ico", {{16, 16, 32, true}}, "", true},
        {"hopper_mask.ico", {{16, 16, 1, false}}, "", true},
        {"hopper_unexpected.ico", {{16, 16, 8, false}}, "", false},  // the directory says 16x32
        {"mask_1.cur", {{1, 4, 1, false}}, "", false},  // the directory's byte count is 8
        {"mask_L.cur", {{1, 4, 8, false}}, "", false},
        {"no_cursors.cur", {}, "", false},  // an empty icon writes nothing
        {"pillow.ico",
         {{256, 256, 32, true}, {48, 48, 32, false}, {32, 32, 32, false}, {24, 24, 32, false}, {16, 16, 32, false}},
         "",
         true},
        {"python.ico", {{16, 16, 32, false}, {32, 32, 32, false}, {48, 48, 32, false}}, "", true},
    };
}

class IconCorpus : public testing::TestWithParam<TCorpusCase> {};

TEST_P(IconCorpus, OpensWithItsFormatsOrIsRefusedClearly)
{
    const std::filesystem::path path = test::CorpusPath("ico/" + GetParam().File);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    TMultiResIcon icon;
    if (!GetParam().Error.empty()) {
        try {
            icon.LoadFromFile(path);
            FAIL() << "opened";
        } catch (const EIconError& error) {
            EXPECT_EQ(std::string(error.what()), GetParam().Error);
        }
        return;
    }

    // A file that opens must report no problems and give the listed formats in file order.
    ASSERT_TRUE(icon.LoadFromFile(path));
    EXPECT_TRUE(icon.Problems().empty());
    // The resource type follows the extension: cursor for .cur, icon otherwise.
    EXPECT_EQ(icon.ResourceType(), GetParam().File.ends_with(".cur") ? CursorResourceType : IconResourceType);
    ASSERT_EQ(icon.Count(), GetParam().Formats.size());
    for (std::size_t i = 0; i < icon.Count(); ++i) {
        const TIconImage& image = *icon.Images()[i];
        const TFormat& format = GetParam().Formats[i];
        EXPECT_EQ(image.PixelWidth(), format.Width) << i;
        EXPECT_EQ(image.PixelHeight(), format.Height) << i;
        EXPECT_EQ(image.BitCount(), format.BitCount) << i;
        EXPECT_EQ(image.IsPng(), format.Png) << i;
        // The directory's width byte stores 0 for 256, so 256x256 expects 0, 48x48 expects 48 and
        // the 1x4 cursors expect 1.
        const int size = std::min(format.Width, format.Height);
        EXPECT_EQ(image.Width(), size == 256 ? 0 : size) << i;
        const TBitmap bitmap = image.GetBitmap();
        EXPECT_EQ(bitmap.Width(), format.Width) << i;
        EXPECT_EQ(bitmap.Height(), format.Height) << i;
    }

    // Saving runs for every file, but its bytes are compared with the original only when the case
    // is flagged.
    const TByteBlock saved = icon.SaveToBytes();
    if (GetParam().SavedIdentically) {
        EXPECT_EQ(saved, test::AsByteVector(test::ReadFileBytes(path)));
    }
    // An icon with no images is not reloaded, because an empty icon writes nothing.
    if (icon.Count() > 0) {
        TMultiResIcon reloaded;
        // A reload must reproduce each image's data and directory entry, so saving loses nothing
        // that loading kept.
        ASSERT_TRUE(reloaded.LoadFromBytes(saved));
        ASSERT_EQ(reloaded.Count(), icon.Count());
        for (std::size_t i = 0; i < icon.Count(); ++i) {
            EXPECT_EQ(reloaded.Images()[i]->Data(), icon.Images()[i]->Data());
            EXPECT_EQ(reloaded.Images()[i]->Entry(), icon.Images()[i]->Entry());
        }
    }
}

// gtest parameter names allow only letters, digits and underscores, so "hopper.ico" becomes
// "hopper_ico".
INSTANTIATE_TEST_SUITE_P(Files, IconCorpus, testing::ValuesIn(CorpusCases()),
                         [](const auto& row) {
                             std::string name = row.param.File;
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

// Reference pictures were extracted with icoutils' icotool, named
// "<file>-<image index>.png" (pillow.ico's small images after correcting the
// byte counts that icotool refuses).
struct TReferenceCase {
    std::string File;
    int Index;
};

void PrintTo(const TReferenceCase& row, std::ostream* out) { *out << row.File << "-" << row.Index; }

// pillow.ico image 0 is a PNG and is checked against its own embedded PNG in HandCheckedFiles.
std::vector<TReferenceCase> ReferenceCases()
{
    return {{"black_and_white.ico", 0}, {"deerstalker.cur", 0}, {"hopper.ico", 0},  {"hopper_draw.ico", 0},
            {"hopper_unexpected.ico", 0}, {"pillow.ico", 1},    {"pillow.ico", 2}, {"pillow.ico", 3},
            {"pillow.ico", 4},          {"python.ico", 0},      {"python.ico", 1}, {"python.ico", 2}};
}

class IconCorpusPixels : public testing::TestWithParam<TReferenceCase> {};

TEST_P(IconCorpusPixels, MatchTheReferencePicture)
{
    const std::filesystem::path path = test::CorpusPath("ico/" + GetParam().File);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromFile(path));
    // Image Index of the file is decoded and compared with the reference picture of the same
    // index.
    const TBitmap decoded = icon.Images()[GetParam().Index]->GetBitmap();

    const std::string referenceBytes = test::ReadFileBytes(
        test::TestDataPath("icons/reference/" + GetParam().File + "-" + std::to_string(GetParam().Index) + ".png"));
    TBitmap reference = DecodePng(test::AsByteVector(referenceBytes));
    // Converting to 32 bits lets both bitmaps be read through the same ARGB accessor.
    reference.SetPixelFormat(pf32bit);
    ASSERT_EQ(decoded.Width(), reference.Width());
    ASSERT_EQ(decoded.Height(), reference.Height());
    int differences = 0;
    for (int y = 0; y < decoded.Height(); ++y) {
        for (int x = 0; x < decoded.Width(); ++x) {
            const std::uint32_t ours = test::Argb(decoded, x, y);
            const std::uint32_t theirs = test::Argb(reference, x, y);
            // Same alpha everywhere, same colour wherever something shows.
            const bool same = (ours >> 24) == 0 ? (theirs >> 24) == 0 : ours == theirs;
            // Every mismatch is counted, but only the first five are reported to keep the output
            // short.
            if (!same && ++differences <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": ours " << std::hex << ours << ", reference " << theirs;
        }
    }
    EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, IconCorpusPixels, testing::ValuesIn(ReferenceCases()),
                         [](const auto& row) {
                             std::string name = row.param.File + "_" + std::to_string(row.param.Index);
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

TEST(IconCorpusPixels, HandCheckedFiles)
{
    ASSERT_TRUE(std::filesystem::exists(test::CorpusPath("ico")));
    // Loads a corpus file and returns its first image; a load failure is recorded but the image is
    // still read.
    const auto bitmapOf = [](const std::string& file) {
        TMultiResIcon icon;
        EXPECT_TRUE(icon.LoadFromFile(test::CorpusPath("ico/" + file)));
        return icon.Images()[0]->GetBitmap();
    };
    // Cursors of one column: black and white rows, the lower half masked out.
    for (const char* file : {"mask_1.cur", "mask_L.cur"}) {
        EXPECT_EQ(test::AllArgb(bitmapOf(file)),
                  (std::vector<std::uint32_t>{0xFF000000, 0xFFFFFFFF, 0x00000000, 0x00FFFFFF}))
            << file;
    }

    // The mask hides the left half of every row.
    const TBitmap masked = bitmapOf("hopper_mask.ico");
    // Alpha must be 0 in columns 0 to 7 and 255 in columns 8 to 15 of every row.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(masked.Pixel(x, y).Reserved, x < 8 ? 0 : 255) << x << "," << y;

    // Points of the 24-bit 256 x 256 image, read with icotool.
    const TBitmap large = bitmapOf("hopper_256x256.ico");
    const std::vector<std::tuple<int, int, std::uint32_t>> points{
        {0, 0, 0xFF11133A},     {255, 0, 0xFF446AB5},   {0, 255, 0xFF920F15}, {255, 255, 0xFF7091CE},
        {128, 128, 0xFFC55E23}, {37, 200, 0xFFD0A888}, {200, 37, 0xFF4471B4}};
    for (const auto& [x, y, argb] : points)
        EXPECT_EQ(test::Argb(large, x, y), argb) << x << "," << y;

    // The 256-pixel PNG image of pillow.ico is the PNG stored in the file.
    TMultiResIcon pillow;
    ASSERT_TRUE(pillow.LoadFromFile(test::CorpusPath("ico/pillow.ico")));
    const TBitmap png = pillow.Images()[0]->GetBitmap();
    // The stored data of a PNG image is the PNG file itself, so decoding it directly must equal
    // the bitmap the icon gives.
    TBitmap direct = DecodePng(pillow.Images()[0]->Data());
    direct.SetPixelFormat(pf32bit);
    EXPECT_EQ(png, direct);
}

} // namespace
} // namespace gs
