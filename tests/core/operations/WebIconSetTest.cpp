/*
 * Tests the web icon export. WebIconFiles turns a multi-size picture and a TWebIconRequest into a
 * list of named files, WebIconLinks gives the HTML link tags, and OnOpaqueBackground flattens
 * transparency onto a colour. Every test starts from the one 64-pixel source made by FramedSquare.
 * The produced bytes are decoded back, the favicon through TMultiResIcon and the PNGs through
 * DecodePng, to check sizes, pixel formats and single pixels. Find looks files up by path, so only
 * the first test depends on the order of the list.
 */
#include "core/operations/WebIconSet.h"

#include "core/icons/BitmapList.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/PngUnit.h"
#include "support/IconTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gs {
namespace {

using test::Filled;

// Views the string's own bytes without copying, so file contents held as std::string can go to
// decoders that take byte spans; the span is valid only while text lives and is unchanged.
std::span<const std::uint8_t> BytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A 64-pixel format: a green square of 32 in the middle, transparent around it.
TIconPictureSizes FramedSquare()
{
    // The square covers 16..47 on both axes, so the corner (0,0) stays transparent and the centre
    // is opaque green; at the 180-pixel size the point (90,90) still falls inside the square.
    TBitmap picture(64, 64, pf32bit);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            picture.SetPixel(x, y, {0, 255, 0, 255});
    // One 64×64 format is the only source; every exported size, from 16 up to 512, is made from
    // it.
    TBitmapList formats;
    formats.AddBitmap("32", std::make_unique<TBitmap>(picture));
    return TIconPictureSizes::FromFormats(formats);
}

// Linear search on the exact path; nullptr when no file has it, which the tests use to show that a
// file is left out.
const TExportFile* Find(const TExportFiles& files, const std::string& path)
{
    for (const TExportFile& file : files)
        if (file.Path == path)
            return &file;
    return nullptr;
}

TEST(WebIconSetTest, TheSetHasEveryFileAtItsSizes)
{
    // Distinct bytes make the channel order visible: MakeColor(0x12, 0x34, 0x56) reads back below
    // as Blue 0x56, Green 0x34, Red 0x12.
    TWebIconRequest request;
    request.TouchBackground = MakeColor(0x12, 0x34, 0x56);
    const TExportFiles files = WebIconFiles(FramedSquare(), request);
    std::vector<std::string> paths;
    for (const TExportFile& file : files)
        paths.push_back(file.Path);
    // The expected order puts the favicon first, which the files[0] read below relies on.
    EXPECT_EQ(paths, (std::vector<std::string>{"favicon.ico", "apple-touch-icon.png", "icon-192.png", "icon-512.png",
                                               "site.webmanifest"}));

    TMultiResIcon favicon;
    // The favicon must parse as an icon holding exactly 16, 32 and 48 pixel formats, all 32-bit
    // and none stored as PNG.
    ASSERT_TRUE(favicon.LoadFromBytes(BytesOf(files[0].Bytes)));
    std::vector<test::TFormat> formats;
    for (std::size_t i = 0; i < favicon.Count(); ++i) {
        formats.push_back({favicon.Images()[i]->PixelWidth(), favicon.Images()[i]->BitCount()});
        EXPECT_FALSE(favicon.Images()[i]->IsPng());
    }
    EXPECT_EQ(formats, (std::vector<test::TFormat>{{16, 32}, {32, 32}, {48, 32}}));

    const struct {
        const char* Path;
        int Side;
    } pngs[] = {{"apple-touch-icon.png", 180}, {"icon-192.png", 192}, {"icon-512.png", 512}};
    // Each PNG must be present and decode to a square of its own side.
    for (const auto& png : pngs) {
        const TExportFile* file = Find(files, png.Path);
        ASSERT_NE(file, nullptr) << png.Path;
        const TBitmap picture = DecodePng(BytesOf(file->Bytes));
        EXPECT_EQ(picture.Width(), png.Side) << png.Path;
        EXPECT_EQ(picture.Height(), png.Side) << png.Path;
    }

    // The touch icon is opaque: its transparent corner shows the background,
    // its middle the picture. (Without alpha the PNG decodes to 24 bits.)
    const TBitmap touch = DecodePng(BytesOf(Find(files, "apple-touch-icon.png")->Bytes));
    EXPECT_EQ(touch.PixelFormat(), pf24bit);
    EXPECT_EQ(touch.Pixel(0, 0), (TRGBQuad{0x56, 0x34, 0x12, 255}));
    EXPECT_EQ(touch.Pixel(90, 90), (TRGBQuad{0, 255, 0, 255}));
    // The manifest's icons keep their transparency.
    const TBitmap large = DecodePng(BytesOf(Find(files, "icon-512.png")->Bytes));
    // Reserved is the alpha byte; 0 at the corner means the 512 icon keeps the transparent frame
    // instead of taking the touch background.
    EXPECT_EQ(large.Pixel(0, 0).Reserved, 0);
}

TEST(WebIconSetTest, ADrawingIsCopiedAndNamedInTheManifestAndTheLinks)
{
    TWebIconRequest request;
    // With SvgText present the drawing is copied byte for byte into icon.svg, named in the
    // manifest, and WebIconLinks(true) adds its link.
    request.Vector = TVectorSource{"logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"};
    const TExportFiles files = WebIconFiles(FramedSquare(), request);
    const TExportFile* svg = Find(files, "icon.svg");
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->Bytes, *request.Vector->SvgText);
    EXPECT_NE(Find(files, "site.webmanifest")->Bytes.find("\"icon.svg\""), std::string::npos);
    EXPECT_NE(WebIconLinks(true).find("href=\"/icon.svg\" type=\"image/svg+xml\""), std::string::npos);

    // A source without text, here a compressed .svgz, gives no icon.svg, and neither the manifest
    // nor WebIconLinks(false) mentions svg.
    request.Vector = TVectorSource{"logo.svgz", std::nullopt};
    const TExportFiles compressed = WebIconFiles(FramedSquare(), request);
    EXPECT_EQ(Find(compressed, "icon.svg"), nullptr);
    EXPECT_EQ(Find(compressed, "site.webmanifest")->Bytes.find("svg"), std::string::npos);
    EXPECT_EQ(WebIconLinks(false).find("svg"), std::string::npos);
}

TEST(WebIconSetTest, OpaqueBackgroundBlendsEachPixelByItsAlpha)
{
    const struct {
        const char* Name;
        TRGBQuad Pixel;
        TRGBQuad Expected;
    } cases[] = {
        {"transparent shows the background", {10, 20, 30, 0}, {0xFF, 0x80, 0x00, 255}},
        {"opaque stays", {10, 20, 30, 255}, {10, 20, 30, 255}},
        {"half way between", {0, 0, 0, 128}, {127, 64, 0, 255}},
    };
    for (const auto& c : cases) {
        // Worked case "half way": background Blue 0xFF, Green 0x80, Red 0; black at alpha 128
        // gives blue 255·127/255 = 127, green 128·127/255 = 63.75, rounded to 64, red 0.
        const TBitmap result = OnOpaqueBackground(Filled(2, 1, c.Pixel), MakeColor(0x00, 0x80, 0xFF));
        // The result drops alpha and is 24-bit in every case, opaque pixels included.
        EXPECT_EQ(result.PixelFormat(), pf24bit) << c.Name;
        EXPECT_EQ(result.Pixel(1, 0), c.Expected) << c.Name;
    }
}

} // namespace
} // namespace gs
