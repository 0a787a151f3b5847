/*
 * Runs glyphsmith-cli image as a separate process on one 24-bit corpus bitmap and checks the file
 * it writes. The first test gives each row its own temporary folder and appends the row's options
 * to the same input and output arguments. It then reads the written file back to compare its
 * width, its height and, where the row sets a limit, its count of distinct colours. The second
 * test feeds bad arguments and expects exit code 1, exactly one line of error text and no output
 * file.
 */
#include "core/imaging/ImageFormatConversions.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

// glyphsmith-cli image, run end to end on real files of the shared corpus.
namespace gs {
namespace {

using test::RunProgram;
using test::TRun;

// Turns a path inside the shared test corpus into the QString form that RunProgram takes.
QString Corpus(const std::string& relative)
{
    return QString::fromStdString(test::CorpusPath(relative).string());
}

// Counts the colours of a bitmap with alpha left out: each pixel is packed as 0xRRGGBB, so pure
// red gives 0xFF0000, and the set keeps one entry per packed value.
std::size_t DistinctColours(const TBitmap& bitmap)
{
    std::set<std::uint32_t> colours;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TRGBQuad pixel = bitmap.Pixel(x, y);
            colours.insert(pixel.Red << 16 | pixel.Green << 8 | pixel.Blue);
        }
    return colours.size();
}

TEST(CliImageCommand, ConvertsResamplesAndReduces)
{
    struct Case {
        const char* Name;
        const char* Output;
        QStringList Options;
        int Width;
        int Height;
        int MaxColours; // 0: not reduced
    };
    // Rows without --resize expect 127 by 64, the size of the corpus input, so the output keeps
    // it. The JPEG row checks only the size, since lossy decoding can give back more colours than
    // were written.
    const Case cases[] = {
        {"PlainCopyToPng", "copy.png", {}, 127, 64, 0},
        {"ResizedWithFilterName", "small.png", {"--resize", "32x16", "--filter", "lanczos3"}, 32, 16, 0},
        {"ResizedWithFilterNumber", "small.tga", {"--resize", "20x10", "--filter", "1"}, 20, 10, 0},
        {"NearestFast", "fast.bmp", {"--resize", "8x8", "--filter", "nearest-fast"}, 8, 8, 0},
        {"MonochromeFloydSteinberg", "mono.bmp", {"--colors", "2", "--dither", "floyd-steinberg"}, 127, 64, 2},
        // The 16-colour reduction maps to the 20 static colours of the system palette.
        {"SixteenColours", "vga.png", {"--colors", "16"}, 127, 64, 20},
        {"OptimisedPaletteToTga", "photo.tga", {"--colors", "256", "--dither", "2"}, 127, 64, 256},
        {"OptimisedPaletteToJpeg", "photo.jpg", {"--colors", "256"}, 127, 64, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        // A fresh folder per row keeps one row's output from satisfying another row's checks.
        test::TempDir home;
        const std::string output = home.File(row.Output);
        QStringList arguments{"image", Corpus("bmpsuite/g/rgb24.bmp"), "-o", QString::fromStdString(output)};
        arguments += row.Options;
        const TRun run = RunProgram("glyphsmith-cli", arguments, home);
        // ASSERT ends the whole test on a failed run, before ReadImageFile is handed a file that
        // may not exist, and prints the program's error text.
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const TBitmap written = ReadImageFile(output);
        EXPECT_EQ(written.Width(), row.Width);
        EXPECT_EQ(written.Height(), row.Height);
        if (row.MaxColours > 0) {
            EXPECT_LE(DistinctColours(written), static_cast<std::size_t>(row.MaxColours));
        }
    }
}

TEST(CliImageCommand, BadInputGivesOneLineAndWritesNothing)
{
    struct Case {
        const char* Name;
        QStringList Arguments;
    };
    const QString good = Corpus("bmpsuite/g/rgb24.bmp");
    const Case cases[] = {
        {"MissingFile", {"image", "/nonexistent/file.png", "-o", "OUT"}},
        {"CorruptFile", {"image", Corpus("bmpsuite/b/badrle.bmp"), "-o", "OUT"}},
        {"UnknownOutputKind", {"image", good, "-o", "OUT.gif"}},
        {"UnknownFilter", {"image", good, "-o", "OUT", "--resize", "4x4", "--filter", "sharpest"}},
        {"BadSize", {"image", good, "-o", "OUT", "--resize", "0x4"}},
        {"BadColourCount", {"image", good, "-o", "OUT", "--colors", "3"}},
        {"UnknownDither", {"image", good, "-o", "OUT", "--colors", "2", "--dither", "random"}},
        {"NoOutput", {"image", good}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        test::TempDir home;
        const QString output = QString::fromStdString(home.File("out.png"));
        QStringList arguments = row.Arguments;
        // replaceInStrings replaces every occurrence inside each argument, so "OUT.gif" becomes
        // the out.png path with ".gif" appended; that is why both names are checked below.
        arguments.replaceInStrings(QStringLiteral("OUT"), output);
        const TRun run = RunProgram("glyphsmith-cli", arguments, home);
        EXPECT_EQ(run.ExitCode, 1);
        // Exactly one newline in the error text means the refusal is a single line.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_FALSE(std::filesystem::exists(home.File("out.png")));
        EXPECT_FALSE(std::filesystem::exists(home.File("out.png.gif")));
    }
}

} // namespace
} // namespace gs
