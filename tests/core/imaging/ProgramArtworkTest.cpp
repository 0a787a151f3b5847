#include "artwork/Artwork.h"

#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/PngUnit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace gs {
namespace {

const std::string DataFolder = std::string(GLYPHSMITH_DATA_FOLDER) + "/";

std::span<const std::uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Channels that differ by more than 2 (another maths library's rounding
// does not count).
int DifferingChannels(const TBitmap& a, const TBitmap& b)
{
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int i = 0; i < 4 * a.Width(); ++i)
            differing += std::abs(a.ScanLine(y)[i] - b.ScanLine(y)[i]) > 2;
    return differing;
}

// The same for an icon image, whose pixels of alpha 15 or less keep their
// alpha but lose their colour to the mask.
int DifferingIconChannels(const TBitmap& stored, const TBitmap& painted)
{
    int differing = 0;
    for (int y = 0; y < painted.Height(); ++y)
        for (int x = 0; x < painted.Width(); ++x) {
            const std::uint8_t* a = stored.ScanLine(y) + 4 * x;
            const std::uint8_t* b = painted.ScanLine(y) + 4 * x;
            for (int i = b[3] <= 15 ? 3 : 0; i < 4; ++i)
                differing += std::abs(a[i] - b[i]) > 2;
        }
    return differing;
}

// Opaque pixels: a glyph or an icon is a picture, not a blank.
int OpaquePixels(const TBitmap& bitmap)
{
    int opaque = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            opaque += bitmap.Pixel(x, y).Reserved == 255;
    return opaque;
}

// Every committed glyph and PNG of the program's icon is what the painter
// makes today, at its size.
TEST(ProgramArtworkTest, CommittedGlyphsAndIconPicturesMatchThePainter)
{
    struct Picture {
        std::string Path;
        int Size;
    };
    std::vector<Picture> pictures;
    for (const std::string& name : artwork::GlyphNames())
        for (int size : {artwork::SmallGlyphSize, artwork::BigGlyphSize})
            pictures.push_back({artwork::GlyphFile(name, size), size});
    for (int size : artwork::ProgramIconSizes)
        pictures.push_back({artwork::ProgramIconPicture(size), size});
    ASSERT_GE(artwork::GlyphNames().size(), 19u);
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.Path);
        const TBitmap committed = DecodePng(AsBytes(test::ReadFileBytes(DataFolder + picture.Path)));
        ASSERT_EQ(committed.PixelFormat(), pf32bit);
        ASSERT_EQ(committed.Width(), picture.Size);
        ASSERT_EQ(committed.Height(), picture.Size);
        const TBitmap painted = DecodePng(AsBytes(artwork::MakeArtworkFile(picture.Path)));
        EXPECT_EQ(DifferingChannels(committed, painted), 0) << "run glyphsmith-make-artwork to bring data/ up to date";
        EXPECT_GT(OpaquePixels(committed), picture.Size * picture.Size / 10);
        EXPECT_LT(OpaquePixels(committed), picture.Size * picture.Size) << "see-through around the picture";
    }
}

// The splash file is a PNG despite its name, opaque (the window shows it as
// it is), and what the painter makes today.
TEST(ProgramArtworkTest, CommittedSplashIsAnOpaquePngThatMatchesThePainter)
{
    const std::string bytes = test::ReadFileBytes(DataFolder + artwork::SplashFile);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    const TBitmap committed = DecodePng(AsBytes(bytes));
    ASSERT_EQ(committed.PixelFormat(), pf32bit);
    ASSERT_EQ(committed.Width(), artwork::SplashWidth);
    ASSERT_EQ(committed.Height(), artwork::SplashHeight);
    EXPECT_EQ(OpaquePixels(committed), artwork::SplashWidth * artwork::SplashHeight);
    const TBitmap painted = DecodePng(AsBytes(artwork::MakeArtworkFile(artwork::SplashFile)));
    EXPECT_EQ(DifferingChannels(committed, painted), 0) << "run glyphsmith-make-artwork to bring data/ up to date";
    const std::vector<std::string> files = artwork::ArtworkFiles();
    EXPECT_NE(std::find(files.begin(), files.end(), artwork::SplashFile), files.end()) << "the generator writes it";
}

// The program's .ico: every size of the icon theme, 32 bits, the 256-pixel
// image as PNG data and the others as DIBs, each the picture of its size.
TEST(ProgramArtworkTest, ProgramIconHoldsEverySize)
{
    const std::string bytes = test::ReadFileBytes(DataFolder + artwork::ProgramIconFile);
    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromBytes(AsBytes(bytes)));
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    ASSERT_EQ(icon.Count(), 7);
    for (int index = 0; index < 7; ++index) {
        const TIconImage& image = *icon.Images()[static_cast<std::size_t>(index)];
        const int size = sizes[index];
        SCOPED_TRACE(size);
        EXPECT_EQ(image.PixelWidth(), size);
        EXPECT_EQ(image.BitCount(), 32);
        EXPECT_EQ(image.IsPng(), size == 256);
        EXPECT_EQ(image.Width(), size == 256 ? 0 : size);
        const TBitmap stored = image.GetBitmap();
        ASSERT_EQ(stored.Width(), size);
        EXPECT_EQ(size == 256 ? DifferingChannels(stored, artwork::PaintProgramIcon(size))
                              : DifferingIconChannels(stored, artwork::PaintProgramIcon(size)),
                  0);
    }
    EXPECT_THROW(artwork::PaintProgramIcon(8), std::invalid_argument);
    EXPECT_THROW(artwork::PaintGlyph("no-such-glyph", 16), std::invalid_argument);
}

} // namespace
} // namespace gs
