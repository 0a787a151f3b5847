/*
 * Checks the stock artwork set against the committed data folder. The required names must be
 * present. Each committed picture must still match what the generator paints into a temporary
 * folder, and the blank icon template must hold three fully transparent images. Unknown names must
 * be refused, and the skin lists built from the data folder must hold exactly the stock pictures.
 * Pictures are compared after PNG decoding, while the icon and cursor templates must match byte
 * for byte.
 */
#include "artwork/Artwork.h"

#include "core/app/FolderTable.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/ImageOverlaying.h"
#include "core/imaging/PngUnit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace gs {
namespace {

// The committed data folder of the source tree.
const std::string DataFolder = std::string(GLYPHSMITH_DATA_FOLDER) + "/";

// Views the string's bytes without copying them, so the string must outlive the span; callers pass
// a temporary that lives to the end of the full expression, which covers the decode call.
std::span<const std::uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> PicturesUnder(const std::string& prefix)
{
    // Keeps the order of ArtworkPictures and only the paths that begin with the prefix, such as
    // "IconOverlays/".
    std::vector<std::string> pictures;
    for (const std::string& path : artwork::ArtworkPictures())
        if (path.starts_with(prefix))
            pictures.push_back(path);
    return pictures;
}

TEST(StockArtworkTest, TheSetIsComplete)
{
    // The files include the .ico and .cur templates, which are not among the pictures; a missing
    // required name is printed with the failure.
    const std::vector<std::string> files = artwork::ArtworkFiles();
    for (const char* required :
         {"Template/no_sign.png", "Template/empty.ico", "Template/empty.cur", "IconOverlays/shortcut_arrow.png", "IconOverlays/forbidden.png",
          "IconOverlays/check_mark.png", "IconOverlays/cross.png", "IconOverlays/lock.png", "IconOverlays/star.png",
          "IconOverlays/plus.png", "IconOverlays/warning.png"})
        EXPECT_NE(std::find(files.begin(), files.end(), required), files.end()) << required;
    EXPECT_GE(PicturesUnder("IconOverlays/").size(), 8u);
    EXPECT_GE(PicturesUnder("IconBackgrounds/").size(), 6u);
}

// Every committed picture is what the generator writes today. Channels may
// differ by 2 so that another maths library's rounding does not count.
TEST(StockArtworkTest, CommittedPicturesMatchTheGenerator)
{
    test::TempDir temp;
    // Generates the whole set afresh, so each committed file can be compared with today's output
    // under the same relative path.
    artwork::WriteArtwork(temp.Path());
    for (const std::string& path : artwork::ArtworkPictures()) {
        SCOPED_TRACE(path);
        const TBitmap committed = DecodePng(AsBytes(test::ReadFileBytes(DataFolder + path)));
        ASSERT_EQ(committed.PixelFormat(), pf32bit);
        ASSERT_EQ(committed.Width(), artwork::ArtworkSize);
        ASSERT_EQ(committed.Height(), artwork::ArtworkSize);
        const TBitmap generated = DecodePng(AsBytes(test::ReadFileBytes(temp.Path() / path)));
        ASSERT_EQ(generated.PixelFormat(), pf32bit);
        ASSERT_EQ(generated.Width(), committed.Width());
        ASSERT_EQ(generated.Height(), committed.Height());
        int differing = 0;
        int transparent = 0;
        int opaque = 0;
        for (int y = 0; y < committed.Height(); ++y) {
            const std::uint8_t* a = committed.ScanLine(y);
            const std::uint8_t* b = generated.ScanLine(y);
            // Counts differing bytes, four channels per pixel, rather than whole pixels, so one
            // pixel can add up to four to the count.
            for (int i = 0; i < 4 * committed.Width(); ++i)
                if (std::abs(a[i] - b[i]) > 2)
                    ++differing;
            for (int x = 0; x < committed.Width(); ++x) {
                // Alpha is the fourth byte of each pixel; only the committed picture is counted,
                // since it must already match the generated one.
                transparent += a[4 * x + 3] == 0;
                opaque += a[4 * x + 3] == 255;
            }
        }
        EXPECT_EQ(differing, 0) << "run glyphsmith-make-artwork to bring data/ up to date";
        // A picture with alpha: see-through around a solid shape.
        EXPECT_GT(transparent, 0);
        EXPECT_GT(opaque, 0);
    }
    for (const char* file : {"Template/empty.ico", "Template/empty.cur"})
        EXPECT_EQ(test::ReadFileBytes(DataFolder + file), test::ReadFileBytes(temp.Path() / file)) << file;
}

TEST(StockArtworkTest, EmptyIconIsBlank)
{
    const std::string bytes = test::ReadFileBytes(DataFolder + "Template/empty.ico");
    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromBytes(AsBytes(bytes)));
    // The template must hold exactly three images of 16, 32 and 48 pixels in that order, each of
    // 32 bits with alpha zero everywhere.
    ASSERT_EQ(icon.Count(), 3);
    const int sizes[] = {16, 32, 48};
    for (int i = 0; i < 3; ++i) {
        const TIconImage& image = *icon.Images()[static_cast<std::size_t>(i)];
        EXPECT_EQ(image.PixelWidth(), sizes[i]);
        EXPECT_EQ(image.PixelHeight(), sizes[i]);
        EXPECT_EQ(image.BitCount(), 32);
        const TBitmap bitmap = image.GetBitmap();
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                ASSERT_EQ(bitmap.Pixel(x, y).Reserved, 0) << sizes[i] << ": " << x << "," << y;
    }
}

TEST(StockArtworkTest, PainterRejectsUnknownNames)
{
    // A picture name that is not in the set and a template that is a file but not a picture both
    // throw, as does MakeArtworkFile for a name that is no file.
    EXPECT_THROW(artwork::PaintArtwork("IconOverlays/none.png"), std::invalid_argument);
    EXPECT_THROW(artwork::PaintArtwork("Template/empty.ico"), std::invalid_argument);
    EXPECT_THROW(artwork::MakeArtworkFile("nothing"), std::invalid_argument);
}

// The skin lists of the installed data hold exactly the stock pictures, and
// each of them visibly changes an icon.
TEST(StockArtworkTest, SkinListsOfTheDataFolder)
{
    TFolderTable folders;
    SetApplicationFolders(folders, DataFolder);
    const TSkinImageFolders skinFolders{folders.Path(Folder::TEMPLATES), folders.Path(Folder::TGM)};
    struct Row {
        const char* Folder;
        TSkinImageList List;
        bool Background;
    };
    Row rows[] = {
        {"IconOverlays/", MakeOverlayList(skinFolders), false},
        {"IconBackgrounds/", MakeBackgroundList(skinFolders), true},
    };
    // An opaque dark grey 16 by 16 square in the middle of a 32 by 32 bitmap; every listed picture
    // must change some pixel of it.
    TBitmap icon(32, 32, pf32bit);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            icon.SetPixel(x, y, TRGBQuad{40, 40, 40, 255});
    for (Row& row : rows) {
        SCOPED_TRACE(row.Folder);
        // Entry 0 of each list is the no-sign template, and entries from 1 on are the folder's
        // pictures; stripping the data folder prefix lets them be compared with the sorted stock
        // names.
        EXPECT_EQ(row.List.Path(0), DataFolder + "Template/no_sign.png");
        ASSERT_NE(row.List.Image(0), nullptr);
        std::vector<std::string> listed;
        for (int i = 1; i < row.List.Count(); ++i)
            listed.push_back(row.List.Path(i).substr(DataFolder.size()));
        std::vector<std::string> expected = PicturesUnder(row.Folder);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected);
        for (int i = 1; i < row.List.Count(); ++i) {
            SCOPED_TRACE(row.List.Path(i));
            ASSERT_NE(row.List.Image(i), nullptr);
            TSkinLayer layer{row.List.Image(i), plStretchToFit, 0};
            TBitmap target;
            // A background goes in the first layer and an overlay in the second, with the other
            // left as an empty layer.
            ASSERT_TRUE(SkinIcon(icon, target, row.Background ? layer : TSkinLayer{},
                                 row.Background ? TSkinLayer{} : layer));
            EXPECT_NE(target, icon);
        }
    }
}

} // namespace
} // namespace gs
