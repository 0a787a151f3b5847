/*
 * Checks export of an icon as a hicolor icon theme tree held in memory. IconThemeSides chooses the
 * pixel sizes, either the icon's square formats or theme sides. IconThemeFiles turns the pictures
 * and a TIconThemeRequest into TExportFiles of path and bytes: one PNG per side under
 * hicolor/NxN/<context>/, plus the SVG text under hicolor/scalable/. WriteExportFiles then lays
 * the tree out under a folder. Names and contexts must each pass IconThemeNameProblem, or
 * IconThemeFiles throws ERangeError.
 */
#include "core/operations/IconThemeExport.h"

#include "core/icons/BitmapList.h"
#include "core/imaging/ImagingErrors.h"
#include "core/imaging/PngUnit.h"
#include "support/IconTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace gs {
namespace {

using test::Filled;

constexpr TRGBQuad Green{0, 255, 0, 255};

// Three square green formats, added 48, 32, 16; the export still lists them in ascending order.
TIconPictureSizes ThreeFormats()
{
    TBitmapList formats;
    for (const int side : {48, 32, 16})
        formats.AddBitmap("32", std::make_unique<TBitmap>(Filled(side, side, Green)));
    return TIconPictureSizes::FromFormats(formats);
}

std::vector<std::string> Paths(const TExportFiles& files)
{
    std::vector<std::string> paths;
    for (const TExportFile& file : files)
        paths.push_back(file.Path);
    return paths;
}

TEST(IconThemeExportTest, TheTreeHasOneFolderPerSizeAndContextAndTheDrawingUnderScalable)
{
    const TIconPictureSizes pictures = ThreeFormats();
    TIconThemeRequest request;
    request.Name = "glyph smith";
    request.Context = "mimetypes";
    request.Vector = TVectorSource{"drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"};
    // Files come ordered by side, ascending, with the scalable drawing last; the name keeps its
    // space unchanged.
    const TExportFiles files = IconThemeFiles(pictures, IconThemeSides(pictures, false), request);
    EXPECT_EQ(Paths(files), (std::vector<std::string>{"hicolor/16x16/mimetypes/glyph smith.png",
                                                      "hicolor/32x32/mimetypes/glyph smith.png",
                                                      "hicolor/48x48/mimetypes/glyph smith.png",
                                                      "hicolor/scalable/mimetypes/glyph smith.svg"}));
    const int sides[] = {16, 32, 48};
    for (std::size_t i = 0; i < 3; ++i) {
        // Each PNG is decoded to prove its pixels really have the side its folder names.
        const TBitmap png = DecodePng(
            std::span(reinterpret_cast<const std::uint8_t*>(files[i].Bytes.data()), files[i].Bytes.size()));
        EXPECT_EQ(png.Width(), sides[i]) << files[i].Path;
        EXPECT_EQ(png.Height(), sides[i]) << files[i].Path;
    }
    // The drawing's bytes are the SVG text exactly as given.
    EXPECT_EQ(files.back().Bytes, *request.Vector->SvgText);

    // A compressed drawing gives the sizes only.
    request.Vector = TVectorSource{"drawing.svgz", std::nullopt};
    // Without SvgText (a compressed drawing) no scalable file is made, so side 16 alone gives one
    // file.
    EXPECT_EQ(IconThemeFiles(pictures, {16}, request).size(), 1u);

    // Written out, the tree is where the paths say.
    test::TempDir folder;
    WriteExportFiles(folder.Path().string(), files);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "hicolor/48x48/mimetypes/glyph smith.png"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "hicolor/scalable/mimetypes/glyph smith.svg"));
    // Only pictures are written; no index.theme is made.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "hicolor/index.theme"));
}

TEST(IconThemeExportTest, NamesAndContextsAreOneSafeFileName)
{
    const struct {
        std::string Name;
        bool Accepted;
    } cases[] = {
        {"org.example.Glyphsmith", true}, {"my icon", true}, {"zeichen-ä", true}, {"", false},
        {".hidden", false},               {"..", false},     {"a/b", false},     {"tab\there", false},
        {std::string("nul\0x", 5), false},
    };
    for (const auto& c : cases) {
        // An empty problem text means the name is accepted.
        EXPECT_EQ(IconThemeNameProblem(c.Name).empty(), c.Accepted) << c.Name;
        TIconThemeRequest byName;
        byName.Name = c.Name;
        TIconThemeRequest byContext;
        byContext.Name = "ok";
        byContext.Context = c.Name;
        // The same rule holds whether the text is the icon's name or its context.
        for (const TIconThemeRequest& request : {byName, byContext}) {
            if (c.Accepted)
                EXPECT_NO_THROW(IconThemeFiles(ThreeFormats(), {16}, request)) << c.Name;
            else
                EXPECT_THROW(IconThemeFiles(ThreeFormats(), {16}, request), ERangeError) << c.Name;
        }
    }
}

TEST(IconThemeExportTest, SidesComeFromTheFormatsOrFromTheThemeForPicturesAndDrawings)
{
    const struct {
        const char* Name;
        TIconPictureSizes Pictures;
        bool Drawing;
        std::vector<int> Sides;
    } cases[] = {
        {"an icon's square formats", ThreeFormats(), false, {16, 32, 48}},
        {"a picture: theme sides up to its larger side", TIconPictureSizes::FromPicture(Filled(100, 30, Green)), false,
         {16, 22, 24, 32, 36, 48, 64, 72, 96}},
        {"a tiny picture: the smallest theme side", TIconPictureSizes::FromPicture(Filled(10, 10, Green)), false, {16}},
        {"a drawing: every theme side", TIconPictureSizes::FromPicture(Filled(10, 10, Green)), true, HicolorSides()},
        {"nothing", TIconPictureSizes::FromPicture(TBitmap()), true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconThemeSides(c.Pictures, c.Drawing), c.Sides) << c.Name;
    // 16 and 256 are theme sides and drop out; 20, 40 and 1024 are not and are kept in order.
    EXPECT_EQ(SidesOutsideHicolor({16, 20, 40, 256, 1024}), (std::vector<int>{20, 40, 1024}));
}

TEST(IconThemeExportTest, IconsOfALibraryAreNumberedAndASingleIconIsNot)
{
    // Arguments are name, index and count: a count of 1 leaves the name bare, otherwise "-<index>"
    // is appended.
    EXPECT_EQ(IconThemeIconName("tools", 0, 1), "tools");
    EXPECT_EQ(IconThemeIconName("tools", 0, 3), "tools-0");
    EXPECT_EQ(IconThemeIconName("tools", 12, 13), "tools-12");
}

} // namespace
} // namespace gs
