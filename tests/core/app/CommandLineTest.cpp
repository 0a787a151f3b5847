/*
 * Tests how the command-line arguments choose a mode and which argument names a file. The case
 * table shows the rules. /hyperconvert and /uninstall count only in the first two arguments, and
 * /install only as the first. /hyperconvert and /install match in any case, but /uninstall only in
 * lower case. A .msstyles file, in any case and with its quotes removed, also selects converter
 * mode.
 */
#include "core/app/CommandLine.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(CommandLineTest, SwitchDecisions)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        bool Converter;
        bool Uninstall;
        bool Install;
    };
    // A switch in third place is ignored: {"a", "b", "/hyperconvert"} selects no mode.
    const Case cases[] = {
        {"no arguments", {}, false, false, false},
        {"a file", {"/home/u/a.ico"}, false, false, false},
        {"hyperconvert first", {"/hyperconvert"}, true, false, false},
        {"hyperconvert in other case", {"/HyperConvert"}, true, false, false},
        {"hyperconvert second", {"x.ico", "/hyperconvert"}, true, false, false},
        {"hyperconvert third is ignored", {"a", "b", "/hyperconvert"}, false, false, false},
        {"msstyles file", {"/themes/Luna.msstyles"}, true, false, false},
        {"msstyles in capitals, quoted", {"\"/themes/Luna.MSSTYLES\""}, true, false, false},
        {"msstyles second", {"a.ico", "b.msstyles"}, true, false, false},
        {"uninstall first", {"/uninstall"}, false, true, false},
        {"uninstall second", {"x", "/uninstall"}, false, true, false},
        {"uninstall only in its own spelling", {"/UNINSTALL"}, false, false, false},
        {"uninstall third is ignored", {"a", "b", "/uninstall"}, false, false, false},
        {"install", {"/install"}, false, false, true},
        {"install in capitals", {"/INSTALL"}, false, false, true},
        {"install second is ignored", {"a.ico", "/install"}, false, false, false},
    };
    for (const auto& c : cases) {
        const TCommandLineSwitches switches = ParseCommandLineSwitches(c.Arguments);
        EXPECT_EQ(switches.ConverterMode, c.Converter) << c.Name;
        EXPECT_EQ(switches.UninstallMode, c.Uninstall) << c.Name;
        EXPECT_EQ(switches.InstallMode, c.Install) << c.Name;
    }
}

TEST(CommandLineTest, FileArgumentIsTheFileWithoutQuotesAndNeverASwitch)
{
    // With no arguments there is no file; otherwise the file comes with its enclosing quotes
    // removed. A leading switch is passed over for the argument after it, and a switch alone gives
    // no file.
    EXPECT_EQ(FileArgument({}), "");
    EXPECT_EQ(FileArgument({"\"/home/u/My Icon.ico\"", "second"}), "/home/u/My Icon.ico");
    EXPECT_EQ(FileArgument({"/home/u/a.ico"}), "/home/u/a.ico");
    EXPECT_EQ(FileArgument({"/HyperConvert", "\"/home/u/a.ico\""}), "/home/u/a.ico");
    for (const char* switchOnly : {"/install", "/Uninstall", "/hyperconvert"})
        EXPECT_EQ(FileArgument({switchOnly}), "") << switchOnly;
    // Only a matching pair of quotes is removed: a lone quote or an unclosed one stays as it is,
    // while two quotes give an empty string.
    EXPECT_EQ(RemoveEnclosingQuotes("\""), "\"");
    EXPECT_EQ(RemoveEnclosingQuotes("\"\""), "");
    EXPECT_EQ(RemoveEnclosingQuotes("\"half"), "\"half");
}

} // namespace
} // namespace gs
