/*
 * Runs glyphsmith-cli's theme, favicon and convert --preset commands through test::Cli on icons
 * and PNG pictures each test writes into its own temporary home. Each test then checks the files
 * written, their pixels and the program's output. Pattern gives pixels that differ from their
 * neighbours, so comparing a written format with FormatPixels of the source shows whether it was
 * copied unchanged or resampled. Tree lists every regular file under a folder, relative to it.
 * That lets a test assert both what was written and that nothing else was, as when a failed theme
 * must leave only the file that blocked it.
 */
#include "cli/CliTestSupport.h"
#include "core/icons/BitmapList.h"
#include "core/icons/IconTestBuilders.h"
#include "core/imaging/PngUnit.h"
#include "support/IconTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

// glyphsmith-cli theme, favicon and convert --preset, run end to end on
// icons and pictures made here.
namespace gs {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::Q;
using test::ReadPng;
using test::TRun;

// Every file below a folder, as paths relative to it.
std::set<std::string> Tree(const fs::path& folder)
{
    // Only regular files are listed, so a folder left empty does not show here; the rollback test
    // checks folders separately.
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

// A picture whose every pixel differs from its neighbours, so that a copy
// and a resampled version of it tell apart.
TBitmap Pattern(int width, int height)
{
    // Channels wrap to 8 bits. Alpha is x * 16 + 15, which gives 15 at x = 0, 255 at x = 15, and
    // 271 wrapping to 15 at x = 16, so alpha is never 0 and stays between 15 and 255.
    TBitmap picture(width, height, pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y,
                             {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                              static_cast<std::uint8_t>((x ^ y) * 3), static_cast<std::uint8_t>(x * 16 + 15)});
    return picture;
}

// An icon of 16, 20, 32 (32 and 8 bits) and 48 pixels.
fs::path WriteIcon(const test::TempDir& home)
{
    TBitmapList formats;
    // Formats are added largest first. The 8-bit 32x32 format is a solid fill, so the 32-pixel
    // size has two formats of different depth.
    for (const int side : {48, 32, 20, 16})
        formats.AddBitmap("32", std::make_unique<TBitmap>(Pattern(side, side)));
    formats.AddBitmap("8", std::make_unique<TBitmap>(test::Filled(32, 32, {0, 0, 255, 255})));
    const fs::path file = home.Path() / "pattern.ico";
    formats.SaveToFile(file.string());
    return file;
}

// The pixels of the icon file's 32-bit format of that side, as it holds them.
std::vector<std::uint32_t> FormatPixels(const fs::path& icon, int side)
{
    // EXPECT_TRUE rather than ASSERT_TRUE, because fatal assertions can only be used in functions
    // returning void. A failed load is recorded, and the function still returns.
    TMultiResIcon formats;
    EXPECT_TRUE(formats.LoadFromFile(icon));
    // The first format with this width and 32 bits is used, and an 8-bit format of the same size
    // is passed over.
    for (std::size_t i = 0; i < formats.Count(); ++i)
        if (formats.Images()[i]->PixelWidth() == side && formats.Images()[i]->BitCount() == 32)
            return test::AllArgb(formats.Images()[i]->GetBitmap());
    ADD_FAILURE() << "no " << side << "-pixel format";
    return {};
}

// Always writes picture.png in the home folder, so a second call in the same test replaces the
// first picture.
fs::path WritePicture(const test::TempDir& home, int width, int height)
{
    const fs::path file = home.Path() / "picture.png";
    test::WriteFileBytes(file, EncodePng(Pattern(width, height), ""));
    return file;
}

TEST(CliDesktopIcons, ThemeWritesOneFilePerSquareFormatInTheThemeTree)
{
    test::TempDir home;
    const fs::path icon = WriteIcon(home);
    const fs::path out = home.Path() / "share/icons";
    // --name gives the file's stem, and the context is apps when none is chosen, as the expected
    // paths show.
    TRun run = Cli({"theme", Q(icon), "-o", Q(out), "--name", "org.example.Pattern"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Five formats give four files, because the 32x32 size has a 32-bit and an 8-bit format but
    // gets only one file.
    EXPECT_EQ(Tree(out), (std::set<std::string>{"hicolor/16x16/apps/org.example.Pattern.png",
                                                "hicolor/20x20/apps/org.example.Pattern.png",
                                                "hicolor/32x32/apps/org.example.Pattern.png",
                                                "hicolor/48x48/apps/org.example.Pattern.png"}));
    // A size the theme has no folder for is written but named in a warning.
    EXPECT_NE(run.Err.find("no folder for the sizes 20;"), std::string::npos) << run.Err;
    // Each size is the deepest format of that size as it is.
    EXPECT_EQ(test::AllArgb(ReadPng(out / "hicolor/32x32/apps/org.example.Pattern.png")), FormatPixels(icon, 32));

    // Without a name the file's name is taken; the context can be chosen.
    run = Cli({"theme", Q(icon), "-o", Q(home.Path() / "mime"), "--context", "mimetypes"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(fs::is_regular_file(home.Path() / "mime/hicolor/48x48/mimetypes/pattern.png"));
}

TEST(CliDesktopIcons, ThemeOfALibraryNumbersEachIconAndOfAPictureUsesTheThemeSizes)
{
    test::TempDir home;
    const fs::path library = test::TestDataPath("icons/sample-library.icl");
    // A library holds several icons. Without an index, each icon gets its number after the name,
    // so no plain tool.png appears.
    TRun run = Cli({"theme", Q(library), "-o", Q(home.Path() / "all"), "--name", "tool"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    std::set<std::string> names;
    for (const std::string& file : Tree(home.Path() / "all"))
        names.insert(fs::path(file).filename().string());
    EXPECT_EQ(names.count("tool-0.png"), 1u);
    EXPECT_EQ(names.count("tool-1.png"), 1u);
    EXPECT_EQ(names.count("tool.png"), 0u);

    // Adding ,1 to the path picks one icon by its index, and its files carry the name without a
    // number.
    run = Cli({"theme", Q(library) + ",1", "-o", Q(home.Path() / "one"), "--name", "tool"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    for (const std::string& file : Tree(home.Path() / "one"))
        EXPECT_EQ(fs::path(file).filename(), "tool.png") << file;

    // A picture 40 pixels wide: the theme's sizes up to 40, since sizes
    // larger than the picture add nothing.
    run = Cli({"theme", Q(WritePicture(home, 40, 30)), "-o", Q(home.Path() / "pic"), "--name", "p"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Tree(home.Path() / "pic"),
              (std::set<std::string>{"hicolor/16x16/apps/p.png", "hicolor/22x22/apps/p.png", "hicolor/24x24/apps/p.png",
                                     "hicolor/32x32/apps/p.png", "hicolor/36x36/apps/p.png"}));
    // The 36x36 file is exactly 36 wide, so the 40-pixel picture is resampled to the size rather
    // than copied.
    EXPECT_EQ(ReadPng(home.Path() / "pic/hicolor/36x36/apps/p.png").Width(), 36);
}

TEST(CliDesktopIcons, ThemeRefusesUnsafeNamesAndWritesNothing)
{
    test::TempDir home;
    const fs::path icon = WriteIcon(home);
    const struct {
        const char* Name;
        QStringList Arguments;
        const char* Message;
    } cases[] = {
        {"a name that climbs out", {"--name", "../escape"}, "the icon name '../escape' starts with '.'"},
        {"a name in a folder", {"--name", "a/b"}, "holds '/'"},
        {"an empty name", {"--name", ""}, "the icon name '' is empty"},
        {"a context in a folder", {"--context", "apps/x"}, "the context 'apps/x' holds '/'"},
    };
    for (const auto& c : cases) {
        const fs::path out = home.Path() / "out";
        // Each case adds its options to the same base command. out must not exist afterwards, so
        // the name is refused before any folder is made.
        const TRun run = Cli(QStringList{"theme", Q(icon), "-o", Q(out)} + c.Arguments, home);
        EXPECT_EQ(run.ExitCode, 1) << c.Name;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_FALSE(fs::exists(out)) << c.Name;
    }
}

TEST(CliDesktopIcons, ThemeThatFailsHalfWayTakesBackWhatItWrote)
{
    test::TempDir home;
    const fs::path icon = WriteIcon(home);
    // A file where the 32-pixel folder should go: the sizes before it are
    // written, then the command fails.
    const fs::path out = home.Path() / "icons";
    // hicolor is made beforehand so that 32x32 can be written inside it as a plain file, blocking
    // the folder of that name.
    fs::create_directories(out / "hicolor");
    test::WriteFileBytes(out / "hicolor/32x32", "in the way");
    const TRun run = Cli({"theme", Q(icon), "-o", Q(out)}, home);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("32x32"), std::string::npos) << run.Err;
    // The tree holds only the blocking file, so the 16 and 20 pixel PNGs written before the
    // failure were removed; hicolor existed before the run.
    EXPECT_EQ(Tree(out), (std::set<std::string>{"hicolor/32x32"}));
    EXPECT_FALSE(fs::exists(out / "hicolor/16x16")) << "the folders it made go too";
}

TEST(CliDesktopIcons, FaviconWritesTheSetTheManifestNamesAndPrintsTheLinks)
{
    test::TempDir home;
    const fs::path web = home.Path() / "site";
    // A 100x60 picture, and a red background given as #RRGGBB.
    const TRun run = Cli({"favicon", Q(WritePicture(home, 100, 60)), "-o", Q(web), "--background", "#FF0000"}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Tree(web), (std::set<std::string>{"favicon.ico", "apple-touch-icon.png", "icon-192.png", "icon-512.png",
                                                "site.webmanifest"}));
    // favicon.ico holds three 32-bit formats, of 16, 32 and 48 pixels.
    EXPECT_EQ(test::FormatsOf(web / "favicon.ico"), (std::vector<test::TFormat>{{16, 32}, {32, 32}, {48, 32}}));
    // TRGBQuad lists blue, green, red and alpha, so the #FF0000 background reads back below as {0,
    // 0, 255, 255}.
    const TBitmap touch = ReadPng(web / "apple-touch-icon.png");
    EXPECT_EQ(touch.Width(), 180);
    EXPECT_EQ(touch.Height(), 180);
    // The wide picture leaves the top rows to the background.
    EXPECT_EQ(touch.Pixel(90, 0), (TRGBQuad{0, 0, 255, 255}));

    // The manifest must parse as JSON and list exactly two icons. Each entry's src is relative to
    // the output folder, and its sizes must match the PNG's real width and height.
    QJsonParseError error;
    const QJsonDocument manifest =
        QJsonDocument::fromJson(QByteArray::fromStdString(test::ReadFileBytes(web / "site.webmanifest")), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray icons = manifest.object().value("icons").toArray();
    ASSERT_EQ(icons.size(), 2);
    for (const QJsonValue& entry : icons) {
        const std::string src = entry["src"].toString().toStdString();
        ASSERT_TRUE(fs::is_regular_file(web / src)) << src;
        const TBitmap png = ReadPng(web / src);
        EXPECT_EQ(entry["sizes"].toString().toStdString(),
                  std::to_string(png.Width()) + "x" + std::to_string(png.Height()));
        EXPECT_EQ(entry["type"].toString(), "image/png");
    }
    // The first link is matched only up to its href, leaving the rest of that tag open; the three
    // links must make up the whole output, one per line.
    for (const char* link : {"<link rel=\"icon\" href=\"/favicon.ico\"",
                             "<link rel=\"apple-touch-icon\" href=\"/apple-touch-icon.png\">",
                             "<link rel=\"manifest\" href=\"/site.webmanifest\">"})
        EXPECT_NE(run.Out.find(link), std::string::npos) << link;
    EXPECT_EQ(test::LineCount(run.Out), 3u);
}

TEST(CliDesktopIcons, FaviconOfAnIconUsesItsFormatsAndRefusesABadColour)
{
    test::TempDir home;
    const fs::path icon = WriteIcon(home);
    TRun run = Cli({"favicon", Q(icon), "-o", Q(home.Path() / "site")}, home);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The icon's own 16 and 32-pixel formats go into the favicon unchanged.
    EXPECT_EQ(FormatPixels(home.Path() / "site/favicon.ico", 32), FormatPixels(icon, 32));
    EXPECT_EQ(FormatPixels(home.Path() / "site/favicon.ico", 16), FormatPixels(icon, 16));

    // A colour name such as white is refused, and the output folder is then not created.
    run = Cli({"favicon", Q(icon), "-o", Q(home.Path() / "bad"), "--background", "white"}, home);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("invalid colour 'white'"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(home.Path() / "bad"));
}

TEST(CliDesktopIcons, ConvertPresetsPickTheirSizesUpToWhatAnIconHolds)
{
    test::TempDir home;
    const fs::path picture = WritePicture(home, 64, 64);
    // The picture is 64 pixels, yet presets still ask for sizes above that. Sizes beyond 256, the
    // most an icon format holds, are left out with a note on stderr, and a run that leaves nothing
    // out prints nothing there. 'Web' is accepted for web, and --format adds a size to a preset.
    const struct {
        const char* Name;
        QStringList Options;
        std::vector<int> Sides;
        const char* Note;
    } cases[] = {
        {"windows", {"--preset", "windows"}, {16, 20, 24, 30, 32, 36, 40, 48, 60, 64, 72, 80, 96, 256}, nullptr},
        {"macos", {"--preset", "macos"}, {16, 32, 64, 128, 256}, "sizes 512, 1024 are left out"},
        {"linux", {"--preset", "linux"}, {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256}, "sizes 512 are left out"},
        {"web and one more", {"--preset", "Web", "--format", "64x64x32"}, {16, 32, 48, 64}, nullptr},
    };
    for (const auto& c : cases) {
        const fs::path out = home.Path() / (std::string(c.Name) + ".ico");
        const TRun run = Cli(QStringList{"convert", Q(picture), "-o", Q(out)} + c.Options, home);
        ASSERT_EQ(run.ExitCode, 0) << c.Name << ": " << run.Err;
        // Every preset size is expected at 32 bits, in the order listed.
        std::vector<test::TFormat> expected;
        for (const int side : c.Sides)
            expected.push_back({side, 32});
        EXPECT_EQ(test::FormatsOf(out), expected) << c.Name;
        if (c.Note)
            EXPECT_NE(run.Err.find(c.Note), std::string::npos) << c.Name << ": " << run.Err;
        else
            EXPECT_EQ(run.Err, "") << c.Name;
    }
    // An unknown preset fails with a message naming the four that exist.
    const TRun unknown = Cli({"convert", Q(picture), "-o", Q(home.Path() / "x.ico"), "--preset", "amiga"}, home);
    EXPECT_EQ(unknown.ExitCode, 1);
    EXPECT_NE(unknown.Err.find("unknown preset 'amiga': expected one of windows, macos, linux, web"),
              std::string::npos)
        << unknown.Err;
}

} // namespace
} // namespace gs
