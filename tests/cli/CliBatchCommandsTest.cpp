/*
 * Runs glyphsmith-cli's convert, batch, recolor and skin commands as a separate process on files
 * each test writes into its own temporary folder, then checks the exit code, the text on stdout
 * and stderr, and the files written. KeyedPicture gives a picture with a fuchsia border and a
 * green centre, so alpha read at a corner and at the middle shows whether the background came out
 * transparent. Zip input is built with LibZipArchiver, and the recoloured archive is unpacked with
 * it again for checking. Two tests set LD_LIBRARY_PATH or LD_DEBUG to see when and how the program
 * loads libzip.
 */
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/ImageFormatConversions.h"
#include "platform/LibZipArchiver.h"
#include "support/IconTestSupport.h"
#include "support/ProgramRun.h"
#include "support/ShellFakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// glyphsmith-cli convert, batch, recolor and skin, run end to end.
namespace gs {
namespace {

using test::FormatsOf;
using test::TFormat;

namespace fs = std::filesystem;
using test::RunProgram;
using test::TRun;

// Passes the test's folder to RunProgram as home, without the variable map that later tests give;
// the TRun it returns carries ExitCode, Out and Err, which the tests compare whole or search.
TRun Cli(const test::TempDir& home, const QStringList& arguments)
{
    return RunProgram("glyphsmith-cli", arguments, home);
}

// Goes through path.string(), so the argument is the path's narrow native form.
QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// A 24-bit picture: a fuchsia background with a green square in the middle.
TBitmap KeyedPicture(int size)
{
    TBitmap picture(size, size, pf24bit);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The green square covers the middle half on each axis: for size 64, x and y from 16
            // to 47; for 16, from 4 to 11. For every size used here (16, 32, 40, 64, 80), pixel
            // (size / 2, size / 2) is green and (0, 0) is fuchsia.
            const bool inside = x >= size / 4 && x < size * 3 / 4 && y >= size / 4 && y < size * 3 / 4;
            picture.SetPixel(x, y, inside ? TRGBQuad{0, 160, 0, 255} : TRGBQuad{255, 0, 255, 255});
        }
    return picture;
}

TEST(CliBatchCommands, ConvertMakesTheDefaultFormatsWithTheBackgroundTransparent)
{
    test::TempDir dir;
    const fs::path picture = dir.Path() / "square.bmp";
    ASSERT_TRUE(SaveBitmapToFile(KeyedPicture(64), picture.string(), test::WriteOptions, false));

    // With no --format, convert writes three sizes at 8 and 32 bits each; FormatsOf reports them
    // as pairs of size and bit count.
    const TRun run = Cli(dir, {"convert", Q(picture), "-o", Q(dir.Path() / "square.ico")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(FormatsOf(dir.Path() / "square.ico"),
              (std::vector<TFormat>{{16, 8}, {16, 32}, {32, 8}, {32, 32}, {48, 8}, {48, 32}}));
    TMultiResIcon icon;
    ASSERT_TRUE(icon.LoadFromFile(dir.Path() / "square.ico"));
    // Every format, the 8-bit ones included, must read back with alpha 0 at the fuchsia corner and
    // 255 at the green centre; in a 16-pixel format middle is 8, inside the 4 to 11 square.
    for (std::size_t i = 0; i < icon.Count(); ++i) {
        const TBitmap format = icon.Images()[i]->GetBitmap();
        const int middle = format.Width() / 2;
        EXPECT_EQ(format.Pixel(0, 0).Reserved, 0) << "format " << i;
        EXPECT_EQ(format.Pixel(middle, middle).Reserved, 255) << "format " << i;
    }

    // Only the requested formats are written: 32x32x1 asks for 1 bit, and 24x16x32 for a size that
    // is not square. The expected list puts {24, 32} before {32, 1}, although 32x32x1 came first
    // on the command line.
    const TRun chosen = Cli(dir, {"convert", Q(picture), "-o", Q(dir.Path() / "two.ico"), "--format", "32x32x1",
                                  "--format", "24x16x32", "--resample", "lanczos3", "--keep-aspect"});
    ASSERT_EQ(chosen.ExitCode, 0) << chosen.Err;
    EXPECT_EQ(FormatsOf(dir.Path() / "two.ico"), (std::vector<TFormat>{{24, 32}, {32, 1}}));
}

TEST(CliBatchCommands, RefusesBadInputWithOneLineAndNoFile)
{
    test::TempDir dir;
    const fs::path picture = dir.Path() / "square.bmp";
    ASSERT_TRUE(SaveBitmapToFile(KeyedPicture(16), picture.string(), test::WriteOptions, false));
    const QString out = Q(dir.Path() / "out.ico");
    // Each case fails on one argument: a missing file, a bit count of 7, an unknown filter, a .png
    // output for convert, a missing source folder, recolor mode 3 and an unknown overlay
    // placement.
    const std::vector<QStringList> cases = {
        {"convert", Q(dir.Path() / "missing.png"), "-o", out},
        {"convert", Q(picture), "-o", out, "--format", "32x32x7"},
        {"convert", Q(picture), "-o", out, "--resample", "blurry"},
        {"convert", Q(picture), "-o", Q(dir.Path() / "out.png")},
        {"batch", "create", Q(dir.Path() / "nowhere"), Q(dir.Path() / "icons")},
        {"recolor", Q(picture), "-o", Q(dir.Path() / "r"), "--mode", "3"},
        {"skin", Q(picture), "-o", Q(dir.Path() / "s"), "--overlay-placement", "diagonal"},
    };
    for (const QStringList& arguments : cases) {
        const TRun run = Cli(dir, arguments);
        EXPECT_EQ(run.ExitCode, 1) << arguments.join(' ').toStdString();
        // Exactly one newline on stderr means the refusal is a single line, with nothing else
        // printed before it.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
    // A picture that cannot be read is named in the message.
    const fs::path broken = dir.Path() / "broken.png";
    test::WriteFileBytes(broken, "not a picture");
    const TRun unreadable = Cli(dir, {"convert", Q(broken), "-o", out});
    EXPECT_EQ(unreadable.ExitCode, 1);
    EXPECT_NE(unreadable.Err.find(broken.string() + ": "), std::string::npos) << unreadable.Err;
    // The convert cases all write to out.ico, and one asks for out.png, so neither file may exist
    // after the refusals above.
    EXPECT_FALSE(fs::exists(dir.Path() / "out.ico"));
    EXPECT_FALSE(fs::exists(dir.Path() / "out.png"));
}

TEST(CliBatchCommands, BatchCreateCountsAndKeepsExistingIconsUnlessToldToOverwrite)
{
    test::TempDir dir;
    const fs::path source = dir.Path() / "pictures";
    fs::create_directories(source);
    // Two readable pictures of different sizes and a .jpg holding text: the broken file is named
    // on stderr, yet the batch goes on and the exit code stays 0.
    ASSERT_TRUE(SaveBitmapToFile(KeyedPicture(40), (source / "a.bmp").string(), test::WriteOptions, false));
    ASSERT_TRUE(SaveBitmapToFile(KeyedPicture(80), (source / "b.png").string(), test::WriteOptions, false));
    test::WriteFileBytes(source / "broken.jpg", "no picture");
    const fs::path target = dir.Path() / "icons";
    const QStringList arguments{"batch", "create", Q(source), Q(target), "--format", "16x16x32"};

    TRun run = Cli(dir, arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "2 icons created.\n");
    EXPECT_NE(run.Err.find("broken.jpg"), std::string::npos) << run.Err;
    // Each icon takes its picture's stem, so b.png becomes b.ico, holding only the one requested
    // format.
    EXPECT_EQ(FormatsOf(target / "b.ico"), (std::vector<TFormat>{{16, 32}}));

    // The same run again finds a.ico and b.ico already there and skips both; --overwrite makes it
    // write both again.
    run = Cli(dir, arguments);
    EXPECT_EQ(run.Out, "0 icons created.\n");
    run = Cli(dir, QStringList(arguments) << "--overwrite");
    EXPECT_EQ(run.Out, "2 icons created.\n");
}

TEST(CliBatchCommands, RecolourAZipArchiveIntoANewArchiveOfTheSameName)
{
    test::TempDir dir;
    const fs::path skin = dir.Path() / "skin";
    fs::create_directories(skin / "parts");
    TBitmap red(4, 4, pf24bit);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            red.SetPixel(x, y, {0, 0, 220, 255});
    ASSERT_TRUE(SaveBitmapToFile(red, (skin / "back.bmp").string(), test::WriteOptions, false));
    ASSERT_TRUE(SaveBitmapToFile(red, (skin / "parts" / "knob.png").string(), test::WriteOptions, false));
    // The .ini is not a picture, and its CRLF bytes must come out of the new archive unchanged.
    test::WriteFileBytes(skin / "skin.ini", "[Skin]\r\n");
    test::RecordingPrompt prompt;
    LibZipArchiver zip(prompt);
    const fs::path archive = dir.Path() / "theme.zip";
    // ZipFiles returns the number of files it stored: here two pictures, one of them in a
    // subfolder, and the .ini.
    ASSERT_EQ(zip.ZipFiles(archive, skin), 3u);

    const fs::path out = dir.Path() / "out";
    // The output is a folder, and the archive is written into it under its own name, theme.zip.
    const TRun run = Cli(dir, {"recolor", Q(archive), "-o", Q(out), "--hue-shift", "120"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const fs::path unpacked = dir.Path() / "check";
    EXPECT_EQ(zip.UnZipFiles(unpacked, out / "theme.zip").FilesWritten, 3u);
    EXPECT_EQ(test::ReadFileBytes(unpacked / "skin.ini"), "[Skin]\r\n");
    // A hue shift of 120 turns the red pixels (220 in Red) green; this is checked in both the
    // top-level entry and the nested one.
    for (const char* name : {"back.bmp", "parts/knob.png"}) {
        const TBitmap recoloured = ReadImageFile((unpacked / name).string());
        EXPECT_GT(recoloured.Pixel(2, 2).Green, 200) << name;
        EXPECT_LT(recoloured.Pixel(2, 2).Red, 20) << name;
    }
}

// A red picture and a zip archive holding it, in `dir`.
void MakeRedPictureAndArchive(const test::TempDir& dir)
{
    // An ASSERT_* in this void helper ends only the helper when it fails; the calling test then
    // goes on to its own checks.
    TBitmap red(4, 4, pf24bit);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            red.SetPixel(x, y, {0, 0, 220, 255});
    fs::create_directories(dir.Path() / "packed");
    ASSERT_TRUE(SaveBitmapToFile(red, (dir.Path() / "red.bmp").string(), test::WriteOptions, false));
    ASSERT_TRUE(SaveBitmapToFile(red, (dir.Path() / "packed" / "red.bmp").string(), test::WriteOptions, false));
    test::RecordingPrompt prompt;
    // Only the copy in packed goes into the archive, so it has one entry; red.bmp beside it stays
    // a plain file for recolor.
    ASSERT_EQ(LibZipArchiver(prompt).ZipFiles(dir.Path() / "theme.zip", dir.Path() / "packed"), 1u);
}

TEST(CliBatchCommands, RecolourWithoutAUsableLibzipSaysWhyAndStillDoesTheOtherFiles)
{
    test::TempDir dir;
    MakeRedPictureAndArchive(dir);
    // The dynamic loader finds this file first and cannot load it.
    fs::create_directories(dir.Path() / "lib");
    test::WriteFileBytes(dir.Path() / "lib" / "libzip.so.4", "not a library");

    const fs::path out = dir.Path() / "out";
    // LD_LIBRARY_PATH makes the loader find the fake libzip.so.4 first. The run must still start
    // and recolour the plain picture given with the archive.
    const TRun run = RunProgram("glyphsmith-cli",
                                {"recolor", Q(dir.Path() / "theme.zip"), Q(dir.Path() / "red.bmp"), "-o", Q(out)},
                                dir, {{"LD_LIBRARY_PATH", (dir.Path() / "lib").string()}});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "1 file recoloured.\n");
    // The whole of stderr is two lines: the load warning, then the archive's path with the reason.
    // The exit code still stays 0.
    EXPECT_EQ(run.Err,
              "glyphsmith-cli recolor: Caution! Cannot find libzip. The Dll must be in the application directory, "
              "the path, the Windows directory or the Windows System directory.\n"
              "glyphsmith-cli recolor: " + (dir.Path() / "theme.zip").string() +
                  ": Zip archives cannot be read or written without a usable libzip\n");
    EXPECT_TRUE(fs::exists(out / "red.bmp"));
    // No archive is left in the output folder for the input that could not be handled.
    EXPECT_FALSE(fs::exists(out / "theme.zip"));
}

TEST(CliBatchCommands, OnlyCommandsThatHandleAnArchiveLoadLibzip)
{
    test::TempDir dir;
    MakeRedPictureAndArchive(dir);
    // GLYPHSMITH_TEST_DATA is a string macro defined by the build; info reads this icon with no
    // archive involved.
    const std::string icon = std::string(GLYPHSMITH_TEST_DATA) + "/icons/png_colour_types.ico";
    const struct {
        const char* Name;
        QStringList Arguments;
        bool LoadsLibzip;
    } cases[] = {
        {"version", {"--version"}, false},
        {"help", {"--help"}, false},
        {"info", {"info", QString::fromStdString(icon)}, false},
        {"recolor of a picture", {"recolor", Q(dir.Path() / "red.bmp"), "-o", Q(dir.Path() / "out1")}, false},
        {"recolor of an archive", {"recolor", Q(dir.Path() / "theme.zip"), "-o", Q(dir.Path() / "out2")}, true},
    };
    // Every case must succeed, and libzip may be looked up only for the archive input; a picture
    // given to recolor must not pull it in.
    for (const auto& c : cases) {
        // The dynamic loader lists on stderr every library it looks for.
        const TRun run = RunProgram("glyphsmith-cli", c.Arguments, dir, {{"LD_DEBUG", "libs"}});
        EXPECT_EQ(run.ExitCode, 0) << c.Name << ": " << run.Err;
        // With LD_DEBUG=libs, the loader prints 'find library=' lines on stderr, and the search
        // matches any libzip file name.
        EXPECT_EQ(run.Err.find("find library=libzip") != std::string::npos, c.LoadsLibzip) << c.Name;
    }
}

TEST(CliBatchCommands, SkinPutsTheOverlayOnEveryFormat)
{
    test::TempDir dir;
    const fs::path picture = dir.Path() / "square.bmp";
    ASSERT_TRUE(SaveBitmapToFile(KeyedPicture(32), picture.string(), test::WriteOptions, false));
    fs::create_directories(dir.Path() / "icons");
    // convert makes the icon that the skin command then reads from the icons folder.
    ASSERT_EQ(Cli(dir, {"convert", Q(picture), "-o", Q(dir.Path() / "icons" / "a.ico")}).ExitCode, 0);

    const TRun run = Cli(dir, {"skin", Q(dir.Path() / "icons"), "-o", Q(dir.Path() / "skinned"), "--overlay",
                               Q(test::DataPath("IconOverlays/star.png")), "--overlay-placement", "bottom"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Same formats but different bytes: the overlay changed pixels without adding or dropping any
    // format.
    EXPECT_EQ(FormatsOf(dir.Path() / "skinned" / "a.ico"), FormatsOf(dir.Path() / "icons" / "a.ico"));
    EXPECT_NE(test::ReadFileBytes(dir.Path() / "skinned" / "a.ico"), test::ReadFileBytes(dir.Path() / "icons" / "a.ico"));
}

} // namespace
} // namespace gs
