#pragma once

#include <string>
#include <vector>

namespace gs {

// The switches of the program's command line (the arguments after the program name).
struct TCommandLineSwitches {
    // "/hyperconvert" (any case) or a file with the extension "msstyles" as
    // the first or second argument.
    bool ConverterMode = false;
    // "/uninstall" (exactly so) as the first or second argument.
    bool UninstallMode = false;
    // "/install" (any case) as the first argument.
    bool InstallMode = false;
};

TCommandLineSwitches ParseCommandLineSwitches(const std::vector<std::string>& arguments);

// The text without one pair of enclosing double quotes.
std::string RemoveEnclosingQuotes(const std::string& text);

// The file the command line asks to open: the first argument, or the second
// when the first is "/hyperconvert", without enclosing double quotes. Empty
// when there is none or it is one of the switches "/install", "/uninstall"
// and "/hyperconvert" (any case).
std::string FileArgument(const std::vector<std::string>& arguments);

} // namespace gs
