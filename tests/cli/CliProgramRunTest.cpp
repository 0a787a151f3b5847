/*
 * Runs glyphsmith-cli end to end, in some tests with a gsm.ini in its temporary home folder that
 * names the Studio edition. The tests check that --version prints the about line and that PNG data
 * written by the image, recolor and extract commands carries the edition in its Software text.
 * They also check that --help names every command, and that usage errors give exit code 1 and one
 * line of error text with nothing on stdout.
 */
#include "core/imaging/ImageFormatConversions.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// glyphsmith-cli run the way a user runs it: version, help, usage errors and
// the edition named in the PNG files it writes.
namespace gs {
namespace {

using test::RunProgram;
using test::TRun;

TEST(CliProgramRunTest, VersionPrintsTheAboutLineOfTheEdition)
{
    test::TempDir home;
    // With this ini in the folder the program runs in, the version text is expected to name the
    // Studio edition.
    test::WriteFileBytes(home.File("gsm.ini"), "[Branding]\nEditionName=Studio\n");
    const TRun run = RunProgram("glyphsmith-cli", {"--version"}, home);
    EXPECT_EQ(run.ExitCode, 0);
    // rfind with start position 0 can only match at the beginning, so this is a prefix test; the
    // version numbers after "ver " are not pinned.
    EXPECT_EQ(run.Out.rfind("Harrowgate Glyphsmith - Studio Edition ver ", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find(", Build "), std::string::npos) << run.Out;
}

TEST(CliProgramRunTest, PngFilesNameTheEditionInTheirSoftwareText)
{
    namespace fs = std::filesystem;
    test::TempDir home;
    test::WriteFileBytes(home.File("gsm.ini"), "[Branding]\nEditionName=Studio\n");
    // A 16 by 16 gradient whose first colour channel rises by 16 per column gives the commands a
    // picture with more than one colour.
    TBitmap picture(16, 16, pf24bit);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 16), 0, 200, 255});
    ASSERT_TRUE(SaveBitmapToFile(picture, home.File("picture.bmp"), test::WriteOptions, false));
    const auto q = [&](const char* name) { return QString::fromStdString(home.File(name)); };
    // made.ico is built first so the extract row has an icon whose images it can write out.
    const TRun create = RunProgram("glyphsmith-cli", {"create", "-o", q("made.ico"), q("picture.bmp") + ":32"}, home);
    ASSERT_EQ(create.ExitCode, 0) << create.Err;

    // Each command encodes PNG data of its own: a file, or every file of a
    // folder; recolor works on the file the image command wrote.
    const struct {
        const char* Name;
        QStringList Arguments;
        const char* Written;
    } cases[] = {
        {"image", {"image", q("picture.bmp"), "-o", q("picture.png")}, "picture.png"},
        {"recolor", {"recolor", q("picture.png"), "-o", q("recoloured"), "--hue-shift", "90"}, "recoloured"},
        {"extract", {"extract", q("made.ico"), "-o", q("extracted")}, "extracted"},
    };
    // A PNG tEXt chunk holds its keyword, a zero byte, then the text, so searching the raw file
    // bytes for this sequence finds the Software entry without decoding the PNG.
    const std::string software = std::string("Software") + '\0' + "Harrowgate Glyphsmith - Studio Edition ver ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = RunProgram("glyphsmith-cli", c.Arguments, home);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        std::vector<fs::path> pngs;
        const fs::path written = home.File(c.Written);
        // Folder outputs are walked recursively and every entry is checked, so each written PNG
        // must carry the text.
        if (fs::is_directory(written)) {
            for (const auto& entry : fs::recursive_directory_iterator(written))
                pngs.push_back(entry.path());
        } else {
            pngs.push_back(written);
        }
        // An empty folder would otherwise pass the check below without testing anything.
        ASSERT_FALSE(pngs.empty());
        for (const fs::path& png : pngs)
            EXPECT_NE(test::ReadFileBytes(png).find(software), std::string::npos) << png;
    }
}

TEST(CliProgramRunTest, HelpListsEveryCommand)
{
    test::TempDir home;
    const TRun run = RunProgram("glyphsmith-cli", {"--help"}, home);
    EXPECT_EQ(run.ExitCode, 0);
    for (const char* command : {"info", "extract", "create", "icl", "ani", "image", "convert", "batch", "recolor", "skin"})
        EXPECT_NE(run.Out.find(std::string("  ") + command + " "), std::string::npos) << command;
}

TEST(CliProgramRunTest, UsageErrorsExitWithOneAndOneLine)
{
    struct Case {
        const char* Name;
        QStringList Arguments;
        const char* Message;
    };
    const Case cases[] = {
        {"unknown command", {"frobnicate"}, "unknown command 'frobnicate'"},
        {"unknown option", {"--frobnicate"}, "unknown option '--frobnicate'"},
        {"no command", {}, "no command given"},
    };
    // One folder serves all three rows, and each row is checked only through its exit code and
    // output streams.
    test::TempDir home;
    for (const auto& c : cases) {
        const TRun run = RunProgram("glyphsmith-cli", c.Arguments, home);
        EXPECT_EQ(run.ExitCode, 1) << c.Name;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.Name;
        EXPECT_TRUE(run.Out.empty()) << c.Name;
    }
}

} // namespace
} // namespace gs
