#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// glyphsmith-cli run the way a user runs it: version, help and usage errors.
namespace gs {
namespace {

using test::RunProgram;
using test::TRun;

TEST(CliProgramRunTest, VersionPrintsTheAboutLineOfTheEdition)
{
    test::TempDir home;
    test::WriteFileBytes(home.File("gsm.ini"), "[Branding]\nEditionName=Studio\n");
    const TRun run = RunProgram("glyphsmith-cli", {"--version"}, home);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out.rfind("Harrowgate Glyphsmith - Studio Edition ver ", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find(", Build "), std::string::npos) << run.Out;
}

TEST(CliProgramRunTest, HelpListsEveryCommand)
{
    test::TempDir home;
    const TRun run = RunProgram("glyphsmith-cli", {"--help"}, home);
    EXPECT_EQ(run.ExitCode, 0);
    for (const char* command : {"info", "extract", "create", "icl", "image", "convert", "batch", "recolor", "skin"})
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
