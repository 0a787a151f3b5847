/*
 * Tests drawing of SVG pictures: the natural size a drawing reports, and where and in what colours
 * it lands when drawn into a format of any size. It also checks that outside files and addresses
 * are never fetched, how damaged files are reported, and that icon formats made from a drawing are
 * rendered at their own size rather than scaled. Small helpers build SVG text, compare bitmaps
 * channel by channel, count opaque pixels and encode bytes as Base64 for embedded images.
 */
#include "core/imaging/VectorPicture.h"

#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "core/imaging/PngUnit.h"
#include "core/operations/ImportSubIcon.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace gs {
namespace {

// Views the string's bytes without copying, so the string must stay alive while the span is used.
std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Svg(int width, int height, const std::string& body)
{
    // Wraps the body in a root element of the given pixel width and height; the xlink namespace
    // lets image elements use xlink:href.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">" + body + "</svg>";
}

int LargestChannelDifference(const TBitmap& a, const TBitmap& b)
{
    // The second bitmap must be at least as large as the first, whose size drives the loops; the
    // result is the largest difference of any single channel, alpha included.
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TRGBQuad p = a.Pixel(x, y);
            const TRGBQuad q = b.Pixel(x, y);
            largest = std::max({largest, std::abs(p.Blue - q.Blue), std::abs(p.Green - q.Green),
                                std::abs(p.Red - q.Red), std::abs(p.Reserved - q.Reserved)});
        }
    return largest;
}

int OpaquePixels(const TBitmap& bitmap)
{
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            count += bitmap.Pixel(x, y).Reserved == 255;
    return count;
}

std::string Base64(const std::string& bytes)
{
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Each group of three bytes becomes 24 bits and four six-bit digits. A short last group is
    // padded with zero bytes, and only count + 1 digits are emitted before '=' fills the rest. So
    // one byte gives two digits and "==", and two bytes give three digits and "=".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < count ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            text += k <= count ? Digits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

TEST(VectorPicture, DrawingKeepsItsAspectCentredInTheFormat)
{
    // A filled rectangle of the drawing's own size shows where the drawing lands.
    const struct {
        const char* Name;
        int DrawingWidth, DrawingHeight;
        int FormatWidth, FormatHeight;
        int Left, Top, Right, Bottom; // the opaque area, exclusive right and bottom
    } cases[] = {
        {"square into square", 40, 40, 16, 16, 0, 0, 16, 16},
        {"wide into square", 64, 32, 16, 16, 0, 4, 16, 12},
        {"tall into square", 10, 40, 32, 32, 12, 0, 20, 32},
        {"small drawing drawn large", 8, 4, 256, 256, 0, 64, 256, 192},
    };
    // The drawing is scaled to fit and centred. For example, 64 by 32 into 16 by 16 scales by 0.25
    // to 16 by 8, leaving (16 - 8) / 2 = 4 rows above. 10 by 40 into 32 scales by 0.8 to a width
    // of 8, starting at column 12. 8 by 4 into 256 scales by 32 to a height of 128, starting at
    // row 64.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TVectorPicture drawing(Bytes(Svg(c.DrawingWidth, c.DrawingHeight,
                                               "<rect width=\"100%\" height=\"100%\" fill=\"#10a040\"/>")));
        EXPECT_EQ(drawing.NaturalSize(), (TPoint{c.DrawingWidth, c.DrawingHeight}));
        const TBitmap drawn = drawing.Draw(c.FormatWidth, c.FormatHeight);
        ASSERT_EQ(drawn.Width(), c.FormatWidth);
        ASSERT_EQ(drawn.Height(), c.FormatHeight);
        ASSERT_EQ(drawn.PixelFormat(), pf32bit);
        for (int y = 0; y < c.FormatHeight; ++y)
            for (int x = 0; x < c.FormatWidth; ++x) {
                const bool inside = x >= c.Left && x < c.Right && y >= c.Top && y < c.Bottom;
                const TRGBQuad pixel = drawn.Pixel(x, y);
                ASSERT_EQ(pixel.Reserved, inside ? 255 : 0) << x << "," << y;
                if (inside) {
                    // The fill #10a040 is expected back as {0x40, 0xa0, 0x10}, so the quad holds
                    // blue first and red third, fully opaque everywhere inside.
                    ASSERT_EQ(pixel, (TRGBQuad{0x40, 0xa0, 0x10, 255})) << x << "," << y;
                }
            }
    }
}

TEST(VectorPicture, HalfCoveredPixelsKeepStraightColour)
{
    // Half of each pixel column is covered: cairo's premultiplied pixels must
    // come back as the full colour at half alpha, not a darkened one.
    const TVectorPicture drawing(Bytes(Svg(8, 8, "<rect width=\"8\" height=\"4.5\" fill=\"#c08040\"/>")));
    // Row 4 spans 4 to 5 and is covered up to 4.5, so its alpha is about half; the colour must
    // still be the fill's, within 2 for rounding.
    const TRGBQuad edge = drawing.Draw(8, 8).Pixel(3, 4);
    EXPECT_NEAR(edge.Reserved, 128, 2);
    EXPECT_NEAR(edge.Red, 0xc0, 2);
    EXPECT_NEAR(edge.Green, 0x80, 2);
    EXPECT_NEAR(edge.Blue, 0x40, 2);
}

TEST(VectorPicture, NaturalSizeComesFromWidthHeightOrViewBox)
{
    const struct {
        const char* Name;
        std::string Text;
        TPoint Size;
    } cases[] = {
        {"pixels", Svg(48, 20, ""), {48, 20}},
        {"view box only", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 30 60\"/>", {30, 60}},
        {"percent with view box", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" viewBox=\"0 0 12 6\"/>",
         {12, 6}},
        {"no size at all", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", {DefaultVectorSide, DefaultVectorSide}},
        {"inches at 96 per inch", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1in\" height=\"0.5in\"/>",
         {96, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A percentage width gives way to the view box, a missing size falls back to
        // DefaultVectorSide, and 1 inch gives 96 pixels and half an inch 48.
        EXPECT_EQ(TVectorPicture(Bytes(c.Text)).NaturalSize(), c.Size);
    }
}

TEST(VectorPicture, OutsideFilesAndAddressesAreNeverLoaded)
{
    test::TempDir dir;
    TBitmap red(4, 4, pf32bit);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            red.SetPixel(x, y, {0, 0, 255, 255});
    // An opaque red 4 by 4 PNG; an image element that loaded it would make pixels of the 16 by 16
    // drawing opaque.
    const std::string png = EncodePng(red, "");
    test::WriteFileBytes(dir.Path() / "red.png", png);
    const std::string absolute = (dir.Path() / "red.png").string();
    const auto image = [](const std::string& reference) {
        return Svg(16, 16, "<image width=\"16\" height=\"16\" xlink:href=\"" + reference + "\"/>");
    };
    const struct {
        const char* Name;
        std::string Text;
        int Opaque;
    } cases[] = {
        // Proves that the drawing does draw images, so the rows below fail for the right reason.
        {"embedded data", image("data:image/png;base64," + Base64(png)), 256},
        {"file address", image("file://" + absolute), 0},
        {"absolute path", image(absolute), 0},
        {"beside the file", image("red.png"), 0},
        {"network address", image("http://127.0.0.1:9/red.png"), 0},
        {"outside style sheet",
         "<?xml-stylesheet type=\"text/css\" href=\"file://" + (dir.Path() / "red.css").string() + "\"?>" +
             Svg(16, 16, "<rect class=\"r\" width=\"16\" height=\"16\" fill=\"none\"/>"),
         0},
        {"use of another file", Svg(16, 16, "<use href=\"file://" + (dir.Path() / "other.svg").string() + "#r\"/>"),
         0},
    };
    // The style sheet and the other drawing are written before any case is read, so those cases
    // stay transparent only because the files are not loaded.
    test::WriteFileBytes(dir.Path() / "red.css", ".r { fill: red; }");
    test::WriteFileBytes(dir.Path() / "other.svg", Svg(16, 16, "<rect id=\"r\" width=\"16\" height=\"16\"/>"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Written beside red.png, as a user's drawing would be.
        test::WriteFileBytes(dir.Path() / "drawing.svg", c.Text);
        // Each case overwrites the same drawing file and reads it through ReadPictureFile, the
        // path a user's picture takes.
        const TPicture picture = ReadPictureFile(dir.File("drawing.svg"));
        ASSERT_TRUE(picture.Drawing);
        // Drawn at 16 by 16, the embedded image must make all 256 pixels opaque, while every
        // outside reference must leave none opaque.
        EXPECT_EQ(OpaquePixels(picture.Drawing->Draw(16, 16)), c.Opaque);
    }
}

TEST(VectorPicture, DamagedDrawingsFailNamingTheFile)
{
    test::TempDir dir;
    const std::string badge = test::ReadFileBytes(test::TestDataPath("svg/badge.svg"));
    const struct {
        const char* Name;
        const char* File;
        std::string Bytes;
    } cases[] = {
        {"cut short", "cut.svg", badge.substr(0, badge.size() / 2)},
        {"not XML", "text.svg", "this is no drawing"},
        {"XML but no SVG", "note.svg", "<?xml version=\"1.0\"?><note>hello</note>"},
        {"broken compression", "broken.svgz", std::string("\x1f\x8b\x08\x00garbage", 12)},
        {"empty", "empty.svg", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = dir.File(c.File);
        test::WriteFileBytes(file, c.Bytes);
        try {
            ReadPictureFile(file);
            ADD_FAILURE() << "read without complaint";
        } catch (const EImageFileError& error) {
            const std::string message = error.what();
            // The message must contain the full path of the file and stay on one line, for every
            // kind of damage listed.
            EXPECT_NE(message.find(file), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST(VectorPicture, CompressedAndPlainFilesGiveTheSameDrawing)
{
    const TPicture plain = ReadPictureFile(test::TestDataPath("svg/badge.svg").string());
    const TPicture compressed = ReadPictureFile(test::TestDataPath("svg/badge.svgz").string());
    ASSERT_TRUE(plain.Drawing);
    ASSERT_TRUE(compressed.Drawing);
    EXPECT_EQ(plain.Bitmap.Width(), 48);
    // The compressed and plain forms must give the same 48-pixel-wide bitmap and the same drawing
    // at another size.
    EXPECT_EQ(compressed.Bitmap, plain.Bitmap);
    EXPECT_EQ(compressed.Drawing->Draw(20, 20), plain.Drawing->Draw(20, 20));
}

TEST(VectorPicture, FormatsAreDrawnAtTheirOwnSize)
{
    const TPicture picture = ReadPictureFile(test::TestDataPath("svg/badge.svg").string());
    ASSERT_TRUE(picture.Drawing);
    TImportChoices choices;
    // Choices that would distort or blur a scaled picture have no say over a drawing.
    choices.Resample = true;
    choices.FilterIndex = rfLanczos3;
    choices.ConstrainProportions = false;
    for (const int size : {16, 24, 32, 48, 256})
        choices.Formats.emplace_back(size, size, ccWindowsXP);
    choices.Formats.emplace_back(16, 16, cc16Colours);
    const std::vector<TMadeFormat> formats = MakeFormats(picture, choices);
    ASSERT_EQ(formats.size(), choices.Formats.size());
    // The last format, the 16-colour one, is left out here and checked below. Every other format
    // must equal a fresh render at its size, whatever the Lanczos resampling and unconstrained
    // proportions would do.
    for (std::size_t i = 0; i + 1 < formats.size(); ++i) {
        const int size = formats[i].Item.Width();
        SCOPED_TRACE(size);
        EXPECT_EQ(formats[i].Bitmap, picture.Drawing->Draw(size, size));
    }

    // The large render scaled down is visibly another picture: the one-pixel
    // bars blur into the background.
    TBitmap scaled;
    // Scaling the 256 render down with the same filter differs from the 16-pixel render by more
    // than 40 in some channel, so the equality above cannot come from resampling.
    ResampleBitmap(16, 16, rfLanczos3, scaled, picture.Drawing->Draw(256, 256));
    EXPECT_GT(LargestChannelDifference(formats[0].Bitmap, scaled), 40);

    // A reduced format is the drawing at its size, then reduced: opaque where
    // the drawing is, transparent at its rounded corners.
    const TBitmap& reduced = formats.back().Bitmap;
    // After the reduction to 16 colours, corner pixel (0, 0) must be transparent and pixel (4, 6)
    // opaque white.
    EXPECT_EQ(reduced.Pixel(0, 0).Reserved, 0);
    EXPECT_EQ(reduced.Pixel(4, 6).Reserved, 255);
    EXPECT_EQ(reduced.Pixel(4, 6), (TRGBQuad{255, 255, 255, 255}));
}

TEST(VectorPicture, FilesAreRecognisedByContent)
{
    const struct {
        const char* Name;
        std::string Bytes;
        bool Svg;
    } cases[] = {
        {"plain", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", true},
        {"declaration, comment and byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- x -->\n<svg/>", true},
        {"other XML", "<?xml version=\"1.0\"?><html/>", false},
        {"text that mentions svg", "see <svg> below", false},
        {"PNG", "\x89PNG\r\n\x1a\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only the cases whose root element is svg count, including one after a byte order mark,
        // an XML declaration and a comment. Other XML, text mentioning svg and PNG bytes are
        // refused.
        EXPECT_EQ(IsSvgFile(Bytes(c.Bytes)), c.Svg);
    }
}

} // namespace
} // namespace gs
