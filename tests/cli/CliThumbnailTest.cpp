/*
 * Builds icons, cursors, an icon library, an animated cursor and an .icns file in a temporary
 * folder, runs glyphsmith-cli thumbnail on them and reads back the PNG it writes. Each test icon
 * image is filled with one colour, so the middle pixel of the thumbnail tells which source image
 * the command chose. The thumbnail's width and height show it was scaled to the requested size.
 * The error test expects exit code 1, one line naming the problem and no output file.
 */
#include "cli/CliTestSupport.h"
#include "core/icons/BinaryReading.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/PngUnit.h"
#include "support/IconTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// glyphsmith-cli thumbnail, as file managers run it: the format it picks for
// a size, the first icon or frame of files of many, and its errors.
namespace gs {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::Q;
using test::TRun;

// Fields run blue, green, red, alpha, so Red carries its 255 in the third place.
constexpr TRGBQuad Red{0, 0, 255, 255};
constexpr TRGBQuad Green{0, 255, 0, 255};
constexpr TRGBQuad Blue{255, 0, 0, 255};
constexpr TRGBQuad Grey{128, 128, 128, 255};

// One image of a test icon: a square of Side pixels in one colour, encoded at BitCount bits per
// pixel.
struct TFormatSpec {
    int Side;
    TRGBQuad Colour;
    int BitCount = 32;
};

// Adds one image per spec in the order given, so the first spec becomes the first image of the
// file, and the resource type decides between icon and cursor. A failed save is recorded, but the
// path is still returned.
fs::path WriteIcon(const fs::path& path, std::initializer_list<TFormatSpec> formats,
                   std::uint16_t type = IconResourceType)
{
    TMultiResIcon icon;
    icon.SetResourceType(type);
    for (const TFormatSpec& format : formats)
        icon.Images().Add(EncodeIconImage(test::Filled(format.Side, format.Side, format.Colour), format.BitCount));
    EXPECT_TRUE(icon.SaveToFile(path));
    return path;
}

// The size of a PNG file and the colour of its middle pixel.
struct TThumbnail {
    int Width = 0;
    int Height = 0;
    TRGBQuad Middle{};
};

// Decodes a PNG and takes the pixel at half its width and height, which lies inside a
// single-colour image whatever size it was scaled to.
TThumbnail ReadThumbnail(const fs::path& file)
{
    const TBitmap bitmap = DecodePng(AsBytes(test::ReadFileBytes(file)));
    return {bitmap.Width(), bitmap.Height(), bitmap.Pixel(bitmap.Width() / 2, bitmap.Height() / 2)};
}

TEST(CliThumbnail, PicksTheBestFormatForTheSize)
{
    test::TempDir home;
    const fs::path icon = WriteIcon(home.Path() / "three.ico", {{16, Red}, {32, Green}, {48, Blue}});
    // Two 32-pixel images differ only in depth, 8-bit grey and 32-bit green, to show that the
    // deeper one wins at that size; the 16-pixel red image is smaller than the request.
    const fs::path depths = WriteIcon(home.Path() / "depths.ico", {{32, Grey, 8}, {32, Green}, {16, Red, 32}});
    const fs::path first = WriteIcon(home.Path() / "first.ico", {{32, Red}});
    const fs::path second = WriteIcon(home.Path() / "second.ico", {{32, Green}});
    const fs::path firstCursor = WriteIcon(home.Path() / "first.cur", {{32, Red}}, CursorResourceType);
    const fs::path secondCursor = WriteIcon(home.Path() / "second.cur", {{32, Green}}, CursorResourceType);
    // The library and the animated cursor each hold a red entry, then a green one, so a red
    // thumbnail means the first entry was used.
    ASSERT_EQ(Cli({"icl", "pack", "-o", Q(home.Path() / "set.icl"), Q(first), Q(second)}, home).ExitCode, 0);
    ASSERT_EQ(Cli({"ani", "pack", "-o", Q(home.Path() / "busy.ani"), Q(firstCursor), Q(secondCursor)}, home).ExitCode,
              0);
    test::WriteFileBytes(home.Path() / "512.png", EncodePng(test::Filled(512, 512, Blue), {}));
    test::WriteFileBytes(home.Path() / "16.png", EncodePng(test::Filled(16, 16, Red), {}));
    ASSERT_EQ(Cli({"create", "-o", Q(home.Path() / "mac.icns"), Q(home.Path() / "16.png"), Q(home.Path() / "512.png")},
                  home)
                  .ExitCode,
              0);

    struct TCase {
        const char* Name;
        fs::path Input;
        int Size;
        TRGBQuad Expected;
    };
    // With images of 16, 32 and 48: a request of 24 takes 32, the smallest not smaller than it,
    // and shrinks it; 8 takes 16, the smallest of all; 128 takes 48, the largest, and enlarges it.
    const TCase cases[] = {
        {"exact size", icon, 32, Green},
        {"smallest larger, scaled down", icon, 24, Green},
        {"smallest of all", icon, 8, Red},
        {"largest, scaled up", icon, 128, Blue},
        {"deepest of a size", depths, 32, Green},
        {"first icon of a library", home.Path() / "set.icl", 32, Red},
        {"first frame of an animated cursor", home.Path() / "busy.ani", 48, Red},
        {"large .icns format", home.Path() / "mac.icns", 256, Blue},
        {"small .icns format", home.Path() / "mac.icns", 16, Red},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case writes its own file, named after the case, so a leftover file from another
        // case cannot pass its checks.
        const fs::path output = home.Path() / (std::string(c.Name) + ".png");
        const TRun run = Cli({"thumbnail", "-s", QString::number(c.Size), Q(c.Input), Q(output)}, home);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        // A successful thumbnail run prints nothing to stdout.
        EXPECT_EQ(run.Out, "");
        const TThumbnail thumbnail = ReadThumbnail(output);
        EXPECT_EQ(thumbnail.Width, c.Size);
        EXPECT_EQ(thumbnail.Height, c.Size);
        EXPECT_EQ(thumbnail.Middle, c.Expected);
    }
}

TEST(CliThumbnail, RefusesWhatItCannotShowAndWritesNothing)
{
    test::TempDir home;
    const fs::path icon = WriteIcon(home.Path() / "icon.ico", {{16, Red}});
    test::WriteFileBytes(home.Path() / "picture.png", EncodePng(test::Filled(8, 8, Red), {}));
    // An .icns file whose one element holds no picture.
    test::WriteFileBytes(home.Path() / "cut.icns", std::string("icns\0\0\0\x10" "ic07\0\0\0\x08", 16));
    const fs::path output = home.Path() / "out.png";
    struct TCase {
        const char* Name;
        QStringList Arguments;
        std::string Message; // a part of it
    };
    // The missing-input row needs only the file's name to appear, and the two usage rows need only
    // the start of the usage line.
    const TCase cases[] = {
        {"no size", {"thumbnail", Q(icon), Q(output)}, "usage: thumbnail -s SIZE INPUT OUTPUT.png"},
        {"size 0", {"thumbnail", "-s", "0", Q(icon), Q(output)}, "-s takes a whole number from 1 to 1024, not '0'"},
        {"size not a number", {"thumbnail", "-s", "big", Q(icon), Q(output)}, "not 'big'"},
        {"no output", {"thumbnail", "-s", "32", Q(icon)}, "usage: thumbnail"},
        {"missing input", {"thumbnail", "-s", "32", Q(home.Path() / "none.ico"), Q(output)}, "none.ico"},
        {"a picture", {"thumbnail", "-s", "32", Q(home.Path() / "picture.png"), Q(output)},
         "is not an icon, cursor, icon library or program"},
        {"damaged .icns", {"thumbnail", "-s", "32", Q(home.Path() / "cut.icns"), Q(output)},
         "no picture of the icon file can be read"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = Cli(c.Arguments, home);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(test::LineCount(run.Err), 1u) << run.Err;
        // One output path is shared by every row, so this checks that no refused run created it.
        EXPECT_FALSE(fs::exists(output));
    }
}

} // namespace
} // namespace gs
