#include "cli/CliTestSupport.h"
#include "core/icons/BinaryReading.h"
#include "core/imaging/PngUnit.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// glyphsmith-cli on macOS icon files: create, info and extract end to end,
// and the files compared with other programs' readers and writers
// (icnsutils, Pillow), each skipped when the program is not installed.
namespace gs {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::Q;
using test::TRun;

// A picture whose neighbouring pixels differ, alpha never 0 (readers may
// clear the colour of fully transparent pixels).
TBitmap Pattern(int side)
{
    TBitmap bitmap(side, side, pf32bit);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* pixel = bitmap.ScanLine(y) + 4 * x;
            pixel[0] = static_cast<std::uint8_t>(x * 3 + y);
            pixel[1] = static_cast<std::uint8_t>(y * 5 + side);
            pixel[2] = static_cast<std::uint8_t>(x ^ y);
            pixel[3] = static_cast<std::uint8_t>(1 + (x + 2 * y) % 255);
        }
    return bitmap;
}

std::vector<std::uint8_t> PixelsOf(TBitmap bitmap)
{
    bitmap.SetPixelFormat(pf32bit);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        pixels.insert(pixels.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + 4 * bitmap.Width());
    return pixels;
}

std::vector<std::uint8_t> PixelsOfPng(const fs::path& file)
{
    const std::string bytes = test::ReadFileBytes(file);
    return PixelsOf(DecodePng(AsBytes(bytes)));
}

// Writes Pattern(side) as side.png for each side; returns the paths.
std::vector<fs::path> WritePatterns(const fs::path& folder, const std::vector<int>& sides)
{
    std::vector<fs::path> files;
    for (int side : sides) {
        files.push_back(folder / (std::to_string(side) + ".png"));
        test::WriteFileBytes(files.back(), EncodePng(Pattern(side), {}));
    }
    return files;
}

// Runs a program; the exit code, or -1 when it cannot be started.
int RunTool(const QString& program, const QStringList& arguments, std::string* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return -1;
    if (output != nullptr)
        *output = process.readAll().toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool Installed(const char* program) { return fs::exists(fs::path("/usr/bin") / program); }

// The PNG files glyphsmith-cli extract writes, by their side.
std::map<int, fs::path> ExtractedBySide(const fs::path& folder)
{
    std::map<int, fs::path> bySide;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const TBitmap bitmap = DecodePng(AsBytes(test::ReadFileBytes(entry.path())));
        bySide[bitmap.Width()] = entry.path();
    }
    return bySide;
}

TEST(CliIcns, CreateWritesEverySizeItCanAndExtractGivesThePixelsBack)
{
    test::TempDir home;
    QStringList arguments{"create", "-o", Q(home.Path() / "app.icns")};
    for (const fs::path& file : WritePatterns(home.Path(), {16, 32, 48, 128, 256, 512, 1024}))
        arguments << Q(file);
    const TRun create = Cli(arguments, home);
    ASSERT_EQ(create.ExitCode, 0) << create.Err;
    EXPECT_EQ(create.Err, "glyphsmith-cli create: " + (home.Path() / "app.icns").string() +
                              ": the 48x48 32-bit format is left out: .icns files hold square formats of 16, 32, "
                              "64, 128, 256, 512 and 1024 pixels\n");

    const TRun info = Cli({"info", Q(home.Path() / "app.icns")}, home);
    ASSERT_EQ(info.ExitCode, 0) << info.Err;
    EXPECT_NE(info.Out.find("icns, 1 icon"), std::string::npos) << info.Out;
    EXPECT_NE(info.Out.find("format 5: 1024x1024, 32 bits, PNG"), std::string::npos) << info.Out;

    const TRun extract = Cli({"extract", Q(home.Path() / "app.icns"), "-o", Q(home.Path() / "out")}, home);
    ASSERT_EQ(extract.ExitCode, 0) << extract.Err;
    const std::map<int, fs::path> extracted = ExtractedBySide(home.Path() / "out");
    ASSERT_EQ(extracted.size(), 6u);
    for (const auto& [side, file] : extracted)
        EXPECT_EQ(PixelsOfPng(file), PixelsOf(Pattern(side))) << side;

    // Pictures too large for the container, and outputs of other kinds, are refused.
    const TRun tooLarge = Cli({"create", "-o", Q(home.Path() / "big.ico"), Q(home.Path() / "512.png")}, home);
    EXPECT_EQ(tooLarge.ExitCode, 1);
    EXPECT_NE(tooLarge.Err.find("an icon format is at most 256x256"), std::string::npos) << tooLarge.Err;
    EXPECT_FALSE(fs::exists(home.Path() / "big.ico"));
}

TEST(CliIcns, OtherReadersSeeThePixelsWeWrite)
{
    test::TempDir home;
    const std::vector<int> sides = {16, 32, 128, 256, 512};
    QStringList arguments{"create", "-o", Q(home.Path() / "app.icns")};
    for (const fs::path& file : WritePatterns(home.Path(), sides))
        arguments << Q(file);
    ASSERT_EQ(Cli(arguments, home).ExitCode, 0);
    const QString icns = Q(home.Path() / "app.icns");
    bool anyPeer = false;

    // Pillow reads every PNG type.
    fs::create_directories(home.Path() / "pillow");
    std::string listed;
    const int pillow = RunTool("/usr/bin/python3",
                               {Q(test::TestDataPath("../interop/read-icns-pillow.py")), icns,
                                Q(home.Path() / "pillow")},
                               &listed);
    if (pillow != 77) {
        anyPeer = true;
        ASSERT_EQ(pillow, 0) << listed;
        EXPECT_EQ(listed, "16\n32\n128\n256\n512\n");
        for (int side : sides)
            EXPECT_EQ(PixelsOfPng(home.Path() / "pillow" / (std::to_string(side) + ".png")), PixelsOf(Pattern(side)))
                << "Pillow, " << side;
    }

    // icnsutils knows only the PNG types from 256 pixels up ('ic08' to
    // 'ic10'); the smaller PNG types came after its last release.
    if (Installed("icns2png")) {
        anyPeer = true;
        fs::create_directories(home.Path() / "icns2png");
        std::string log;
        ASSERT_EQ(RunTool("/usr/bin/icns2png", {"-x", "-o", Q(home.Path() / "icns2png"), icns}, &log), 0) << log;
        for (int side : {256, 512}) {
            const fs::path file =
                home.Path() / "icns2png" / ("app_" + std::to_string(side) + "x" + std::to_string(side) + "x32.png");
            ASSERT_TRUE(fs::exists(file)) << log;
            EXPECT_EQ(PixelsOfPng(file), PixelsOf(Pattern(side))) << "icns2png, " << side;
        }
    }
    if (!anyPeer)
        GTEST_SKIP() << "neither Pillow (python3-pil) nor icns2png (icnsutils) is installed";
}

TEST(CliIcns, WeReadWhatPng2IcnsWrites)
{
    if (!Installed("png2icns"))
        GTEST_SKIP() << "png2icns is not installed (Debian package icnsutils)";
    test::TempDir home;
    // png2icns stores 16 to 128 pixels as run-length coded RGB with an 8-bit
    // mask element ('is32' ... 'it32'), 256 and more as JPEG 2000.
    const std::vector<int> sides = {16, 32, 48, 128, 256};
    QStringList arguments{Q(home.Path() / "theirs.icns")};
    for (const fs::path& file : WritePatterns(home.Path(), sides))
        arguments << Q(file);
    std::string log;
    ASSERT_EQ(RunTool("/usr/bin/png2icns", arguments, &log), 0) << log;

    const TRun extract = Cli({"extract", Q(home.Path() / "theirs.icns"), "-o", Q(home.Path() / "out")}, home);
    ASSERT_EQ(extract.ExitCode, 0) << extract.Err;
    EXPECT_NE(extract.Err.find("the 256x256 picture ('ic08') left out: it is stored as JPEG 2000"), std::string::npos)
        << extract.Err;
    const std::map<int, fs::path> extracted = ExtractedBySide(home.Path() / "out");
    ASSERT_EQ(extracted.size(), 4u);
    for (const auto& [side, file] : extracted)
        EXPECT_EQ(PixelsOfPng(file), PixelsOf(Pattern(side))) << side;
}

} // namespace
} // namespace gs
