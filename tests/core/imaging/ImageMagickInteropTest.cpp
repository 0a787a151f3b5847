// Files written by our codecs must open correctly in another widely used
// reader, and files written by it in every kind and depth must open correctly
// in ours. Skipped where ImageMagick's convert is not installed.
#include "ImageFileTestHelpers.h"
#include "core/imaging/BmpCodec.h"
#include "core/imaging/ImageFormatConversions.h"
#include "core/imaging/JpegCodec.h"
#include "core/imaging/PngUnit.h"
#include "core/imaging/TgaCodec.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

// The process environment, declared by POSIX but not by every header; handing it to posix_spawnp
// gives the child this process's PATH and other variables.
extern char** environ;

namespace gs {
namespace {

using test::AsBytes;
using test::SamePixels;

// Status stays -1 when the pipe or spawn fails or the child does not exit normally; Output holds
// all the child wrote to standard output.
struct TProgramResult {
    int Status = -1;
    std::string Output;
};

// Runs a program found on PATH with an argument list (never through a
// shell) and returns its exit status and standard output.
TProgramResult RunProgram(const std::vector<std::string>& arguments)
{
    TProgramResult result;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return result;
    // In the child, stdout becomes the pipe's write end and both original pipe descriptors are
    // closed, so the read loop below sees end-of-file once the child exits; stderr goes to
    // /dev/null and so stays out of Output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawnp takes mutable char pointers, so they point into a local copy that outlives the
    // spawn call; the trailing null ends argv.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0] and returns 0 on success.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned == 0) {
        char buffer[4096];
        ssize_t count = 0;
        // The pipe is drained to end-of-file (0) or error (-1) before waitpid, so a child writing
        // more than the pipe holds is not left blocked.
        while ((count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            result.Output.append(buffer, static_cast<std::size_t>(count));
        int status = 0;
        // Status is set only on a normal exit; a child ended by a signal leaves -1.
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.Status = WEXITSTATUS(status);
    }
    ::close(pipeEnds[0]);
    return result;
}

bool ImageMagickAvailable()
{
    // The check runs once per process through a static local, and needs both exit status 0 and
    // "ImageMagick" in the version text, so a different program named convert counts as
    // unavailable.
    static const bool available = [] {
        const TProgramResult result = RunProgram({"convert", "-version"});
        return result.Status == 0 && result.Output.find("ImageMagick") != std::string::npos;
    }();
    return available;
}

// A picture without sharp edges, which JPEG keeps close to the original.
TBitmap SmoothBitmap(int width, int height)
{
    // Blue rises from 0 to 255 across the width, green from 0 to 255 down the height, and red
    // falls by 2 per column from 200 (TRGBQuad takes blue first); width and height must each be at
    // least 2 or the division is by zero. For 40 x 30, x = 39 gives blue 255 and red 122.
    TBitmap bitmap(width, height, pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, TRGBQuad{std::uint8_t(x * 255 / (width - 1)), std::uint8_t(y * 255 / (height - 1)),
                                           std::uint8_t(200 - x * 2), 255});
    return bitmap;
}

class ImageMagickInteropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp skips the test body too, so no test here runs RunProgram for
        // conversion without ImageMagick.
        if (!ImageMagickAvailable())
            GTEST_SKIP() << "ImageMagick's convert is not installed";
    }

    // The file's pixels as ImageMagick reads them, as a 32-bit bitmap. It
    // keeps a TGA's origin as a note beside the pixels unless told to apply it.
    TBitmap MagickPixels(const std::string& file, int width, int height)
    {
        // ImageMagick writes headerless 8-bit RGBA rows, so the file must be exactly width *
        // height * 4 bytes (37 x 23 gives 3404); the scratch file is reused by each call.
        const std::string raw = FDir.File("pixels.rgba");
        EXPECT_EQ(RunProgram({"convert", file, "-auto-orient", "-depth", "8", "rgba:" + raw}).Status, 0) << file;
        const std::string bytes = test::ReadFileBytes(raw);
        TBitmap bitmap(width, height, pf32bit);
        // On a size mismatch the test is marked failed and the unfilled bitmap is returned, so no
        // read goes past the data.
        if (bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
            ADD_FAILURE() << file << ": ImageMagick gave " << bytes.size() << " bytes of pixels";
            return bitmap;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4 * (y * width + x);
                // The raw bytes come in red, green, blue, alpha order while TRGBQuad takes blue
                // first, hence p[2] before p[0].
                bitmap.SetPixel(x, y, TRGBQuad{p[2], p[1], p[0], p[3]});
            }
        return bitmap;
    }

    // identify prints the format string with its escapes filled in for the file; the tests use
    // width, height and whether an alpha channel is present.
    std::string Identify(const std::string& file, const std::string& format)
    {
        return RunProgram({"identify", "-format", format, file}).Output;
    }

    // A temporary folder for the files each test writes, including the pixels.rgba scratch file.
    test::TempDir FDir;
};

TEST_F(ImageMagickInteropTest, OurFilesReadCorrectlyInImageMagick)
{
    struct Row {
        const char* File;
        TPixelFormat Format;
        std::function<std::string(const TBitmap&)> Encode;
        // The largest per-channel difference SamePixels allows; only the 15- and 16-bit BMP rows
        // allow 1.
        int Tolerance;
    };
    const auto tga = [](const TBitmap& bitmap) { return EncodeTga(bitmap); };
    const auto tgaRle = [](const TBitmap& bitmap) { return EncodeTga(bitmap, TTGAWriteOptions{true, true, false}); };
    const auto png = [](const TBitmap& bitmap) { return EncodePng(bitmap, test::WriteOptions.Software); };
    const Row rows[] = {
        {"a1.bmp", pf1bit, EncodeBmp, 0},   {"a4.bmp", pf4bit, EncodeBmp, 0},   {"a8.bmp", pf8bit, EncodeBmp, 0},
        {"a15.bmp", pf15bit, EncodeBmp, 1}, {"a16.bmp", pf16bit, EncodeBmp, 1}, {"a24.bmp", pf24bit, EncodeBmp, 0},
        {"a32.bmp", pf32bit, EncodeBmp, 0}, {"a8.tga", pf8bit, tga, 0},         {"a24.tga", pf24bit, tga, 0},
        {"a32.tga", pf32bit, tga, 0},       {"a24rle.tga", pf24bit, tgaRle, 0}, {"a32rle.tga", pf32bit, tgaRle, 0},
        {"a24.png", pf24bit, png, 0},       {"a32.png", pf32bit, png, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.File);
        const TBitmap original = test::PatternBitmap(37, 23, row.Format);
        const std::string file = FDir.File(row.File);
        test::WriteFileBytes(file, row.Encode(original));
        // Every row is 37 x 23, and only the 32-bit rows are expected to report an alpha channel.
        EXPECT_EQ(Identify(file, "%w %h %A"), std::string("37 23 ") + (row.Format == pf32bit ? "True" : "False"));
        EXPECT_TRUE(SamePixels(MagickPixels(file, 37, 23), original, row.Tolerance));
    }

    // JPEG is lossy, so ImageMagick's pixels must match our own decoder within 2 but the source
    // picture only within 16.
    const TBitmap smooth = SmoothBitmap(40, 30);
    const std::string jpeg = FDir.File("a.jpg");
    test::WriteFileBytes(jpeg, EncodeJpeg(smooth));
    const TBitmap magick = MagickPixels(jpeg, 40, 30);
    EXPECT_TRUE(SamePixels(magick, ReadImageFile(jpeg), 2));
    EXPECT_TRUE(SamePixels(magick, smooth, 16));
}

TEST_F(ImageMagickInteropTest, ImageMagickFilesReadCorrectlyInOurs)
{
    // Two sources: a 32-bit pattern with alpha and the opaque smooth picture; each row picks one
    // through FromAlpha.
    const std::string alpha = FDir.File("alpha.png");
    const std::string opaque = FDir.File("opaque.png");
    test::WriteFileBytes(alpha, EncodePng(test::PatternBitmap(37, 23, pf32bit), test::WriteOptions.Software));
    test::WriteFileBytes(opaque, EncodePng(SmoothBitmap(37, 23), test::WriteOptions.Software));
    struct Row {
        const char* File;
        std::vector<std::string> Options; // between the source and the target
        bool FromAlpha;
        int Tolerance;
        // False only for the ARGB1555 row, whose alpha the two readers decode differently.
        bool CompareAlpha = true;
    };
    // ImageMagick widens 4-bit channels by shifting (15 -> 240) where we
    // scale (15 -> 255), rounds 16-bit grey a little differently, and reads
    // some set 1-bit alpha fields as half transparent; the colours must agree.
    const Row rows[] = {
        {"m1.bmp", {"-monochrome", "-type", "Bilevel"}, false, 0},
        {"m4.bmp", {"-colors", "16", "-type", "Palette"}, false, 0},
        {"m8.bmp", {"-type", "Palette"}, false, 0},
        {"m8rle.bmp", {"-type", "Palette", "-compress", "RLE"}, false, 0},
        {"m4rle.bmp", {"-colors", "16", "-type", "Palette", "-compress", "RLE"}, false, 0},
        {"m8os2.bmp", {"-type", "Palette", "-format", "BMP2"}, false, 0},
        {"m565.bmp", {"-define", "bmp:subtype=RGB565"}, false, 1},
        {"m555.bmp", {"-define", "bmp:subtype=RGB555"}, false, 1},
        {"m4444.bmp", {"-define", "bmp:subtype=ARGB4444"}, true, 15},
        {"m1555.bmp", {"-define", "bmp:subtype=ARGB1555"}, true, 1, false},
        {"m24.bmp", {"-type", "TrueColor"}, false, 0},
        {"m24v3.bmp", {"-type", "TrueColor", "-format", "BMP3"}, false, 0},
        {"m32.bmp", {}, true, 0},
        {"m8.tga", {"-type", "Palette"}, false, 0},
        {"mgrey.tga", {"-type", "Grayscale"}, false, 0},
        {"mgreyrle.tga", {"-type", "Grayscale", "-compress", "RLE"}, false, 0},
        {"m24.tga", {"-type", "TrueColor"}, false, 0},
        {"m24rle.tga", {"-type", "TrueColor", "-compress", "RLE"}, false, 0},
        {"m32.tga", {}, true, 0},
        {"m32rle.tga", {"-compress", "RLE"}, true, 0},
        {"m8.png", {"-format", "PNG8"}, true, 0},
        {"m24.png", {"-format", "PNG24"}, false, 0},
        {"m32.png", {"-format", "PNG32"}, true, 0},
        {"m48.png", {"-format", "PNG48"}, false, 0},
        {"m64.png", {"-format", "PNG64"}, true, 0},
        {"mgrey1.png", {"-colorspace", "Gray", "-depth", "1"}, false, 0},
        {"mgrey4.png", {"-colorspace", "Gray", "-depth", "4"}, false, 0},
        {"mgrey16.png", {"-colorspace", "Gray", "-depth", "16"}, false, 1},
        {"mgreyalpha.png", {"-colorspace", "Gray"}, true, 0},
        {"minterlaced.png", {"-interlace", "PNG"}, true, 0},
        {"m.jpg", {}, false, 2},
        {"mgrey.jpg", {"-colorspace", "Gray"}, false, 2},
        {"mprogressive.jpg", {"-interlace", "JPEG"}, false, 2},
        {"mcmyk.jpg", {"-colorspace", "CMYK"}, false, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.File);
        // "-format NAME" in a row stands for writing with the NAME: prefix.
        std::vector<std::string> arguments = {"convert", row.FromAlpha ? alpha : opaque};
        std::string prefix;
        // For example {"-type", "Palette", "-format", "BMP2"} gives convert opaque.png -type
        // Palette BMP2:m8os2.bmp; the ++i skips the name after -format.
        for (std::size_t i = 0; i < row.Options.size(); ++i) {
            if (row.Options[i] == "-format")
                prefix = row.Options[++i] + ":";
            else
                arguments.push_back(row.Options[i]);
        }
        const std::string file = FDir.File(row.File);
        arguments.push_back(prefix + file);
        // ASSERT stops the test at the first row ImageMagick fails to write, as no file would
        // exist to read.
        ASSERT_EQ(RunProgram(arguments).Status, 0);
        TBitmap ours;
        ASSERT_NO_THROW(ours = ReadImageFile(file));
        // ImageMagick's reading of its own file is the reference, taken at the size our decoder
        // found, so a size mismatch also fails through the byte count check in MagickPixels.
        EXPECT_TRUE(SamePixels(ours, MagickPixels(file, ours.Width(), ours.Height()), row.Tolerance, row.CompareAlpha));
    }
}

} // namespace
} // namespace gs
