#include "core/imaging/ImageFormatConversions.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>

// glyphsmith-cli opens libpng and libjpeg only when a command reads or writes
// such a picture, and says which library is missing when it cannot; the
// maths library only when a command resamples or applies a gamma curve.
namespace gs {
namespace {

namespace fs = std::filesystem;

using test::RunProgram;
using test::TRun;

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

bool Looks(const TRun& run, const std::string& library)
{
    // With LD_DEBUG=libs the dynamic loader lists on stderr every library it looks for.
    return run.Err.find("find library=" + library) != std::string::npos;
}

TEST(CliCodecLibraries, OnlyCommandsThatReadOrWriteSuchPicturesLoadThem)
{
    test::TempDir dir;
    TBitmap red(4, 4, pf24bit);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            red.SetPixel(x, y, {0, 0, 220, 255});
    ASSERT_TRUE(SaveBitmapToFile(red, dir.File("red.bmp"), test::WriteOptions, false));
    const QString icon = QString::fromStdString(test::TestDataPath("icons/png_colour_types.ico").string());
    const struct {
        const char* Name;
        QStringList Arguments;
        bool LoadsPng;
        bool LoadsJpeg;
        bool LoadsMath;
    } cases[] = {
        {"version", {"--version"}, false, false, false},
        {"info of an icon of PNG formats", {"info", icon}, false, false, false},
        {"BMP to TGA", {"image", Q(dir.File("red.bmp")), "-o", Q(dir.File("red.tga"))}, false, false, false},
        {"BMP to JPEG", {"image", Q(dir.File("red.bmp")), "-o", Q(dir.File("red.jpg"))}, false, true, false},
        // libpng loads the maths library itself.
        {"BMP to PNG", {"image", Q(dir.File("red.bmp")), "-o", Q(dir.File("red.png"))}, true, false, true},
        {"extract of PNG formats", {"extract", icon, "-o", Q(dir.File("formats"))}, true, false, true},
        {"Lanczos resampling",
         {"image", Q(dir.File("red.bmp")), "-o", Q(dir.File("small.tga")), "--resize", "3x3", "--filter", "lanczos3"},
         false, false, true},
        {"gamma", {"recolor", Q(dir.File("red.bmp")), "-o", Q(dir.File("gamma")), "--gamma", "30"}, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = RunProgram("glyphsmith-cli", c.Arguments, dir, {{"LD_DEBUG", "libs"}});
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(Looks(run, "libpng"), c.LoadsPng);
#ifndef __SANITIZE_ADDRESS__
        // zlib comes only with libpng, the maths library only with resampling
        // and gamma (a sanitizer build links more at start).
        EXPECT_EQ(Looks(run, "libz."), c.LoadsPng);
        EXPECT_EQ(Looks(run, "libm."), c.LoadsMath);
#endif
        EXPECT_EQ(Looks(run, "libjpeg"), c.LoadsJpeg);
    }
}

TEST(CliCodecLibraries, AnUnusableLibraryIsNamedInTheFailure)
{
    test::TempDir dir;
    TBitmap red(4, 4, pf24bit);
    ASSERT_TRUE(SaveBitmapToFile(red, dir.File("red.bmp"), test::WriteOptions, false));
    // The dynamic loader finds these files first and cannot load them.
    fs::create_directories(dir.Path() / "lib");
    test::WriteFileBytes(dir.Path() / "lib" / "libpng16.so.16", "not a library");
    test::WriteFileBytes(dir.Path() / "lib" / "libjpeg.so.62", "not a library");
    const std::map<std::string, std::string> variables{{"LD_LIBRARY_PATH", (dir.Path() / "lib").string()}};

    const struct {
        const char* Output;
        const char* Expected;
    } cases[] = {
        {"red.png", "cannot read or write PNG pictures: libpng16.so.16 cannot be used ("},
        {"red.jpg", "cannot read or write JPEG pictures: libjpeg.so.62 cannot be used ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Output);
        const TRun run = RunProgram("glyphsmith-cli", {"image", Q(dir.File("red.bmp")), "-o", Q(dir.File(c.Output))},
                                    dir, variables);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find(c.Expected), std::string::npos) << run.Err;
        EXPECT_FALSE(fs::exists(dir.File(c.Output)));
    }
    // Pictures of other kinds need neither library.
    const TRun run = RunProgram("glyphsmith-cli", {"image", Q(dir.File("red.bmp")), "-o", Q(dir.File("red.tga"))},
                                dir, variables);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
}

TEST(CliCodecLibraries, OnlySvgPicturesLoadLibrsvgAndCairo)
{
    test::TempDir dir;
    TBitmap red(4, 4, pf24bit);
    ASSERT_TRUE(SaveBitmapToFile(red, dir.File("red.bmp"), test::WriteOptions, false));
    const QString svg = QString::fromStdString(test::TestDataPath("svg/badge.svg").string());
    const struct {
        const char* Name;
        QStringList Arguments;
        bool LoadsSvg;
    } cases[] = {
        {"version", {"--version"}, false},
        {"BMP to TGA", {"image", Q(dir.File("red.bmp")), "-o", Q(dir.File("red.tga"))}, false},
        {"SVG to TGA", {"image", svg, "-o", Q(dir.File("badge.tga"))}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = RunProgram("glyphsmith-cli", c.Arguments, dir, {{"LD_DEBUG", "libs"}});
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(Looks(run, "librsvg-2"), c.LoadsSvg);
        EXPECT_EQ(Looks(run, "libcairo"), c.LoadsSvg);
    }

    // A librsvg that cannot be loaded is named, with the drawing's file.
    fs::create_directories(dir.Path() / "lib");
    test::WriteFileBytes(dir.Path() / "lib" / "librsvg-2.so.2", "not a library");
    const TRun run = RunProgram("glyphsmith-cli", {"image", svg, "-o", Q(dir.File("badge.tga"))}, dir,
                                {{"LD_LIBRARY_PATH", (dir.Path() / "lib").string()}});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("cannot read or write SVG pictures: librsvg-2.so.2 cannot be used ("), std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find(svg.toStdString()), std::string::npos) << run.Err;
}

} // namespace
} // namespace gs
