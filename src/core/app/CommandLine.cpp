/*
 * Reads the program's arguments into the install, uninstall and converter switches and picks out
 * the one file argument, with enclosing quotes removed. Switch matching uses SameText except for
 * "/uninstall", which must match exactly.
 */
#include "core/app/CommandLine.h"

#include "core/base/FileServices.h"
#include "core/base/TextCase.h"

#include <algorithm>

namespace gs {

namespace {

// The switches that may stand in either of the first two places.
bool InFirstTwo(const std::vector<std::string>& arguments, bool (*matches)(const std::string&))
{
    // Only the first two arguments are checked: {"a", "b", "/uninstall"} sets no uninstall switch.
    const auto count = std::min<std::size_t>(arguments.size(), 2);
    return std::any_of(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(count), matches);
}

bool IsConverterArgument(const std::string& argument)
{
    // A quoted argument such as "\"x.msstyles\"" counts too, because the quotes are removed before
    // its extension is taken.
    return SameText(argument, "/hyperconvert") ||
           SameText(ExtractFileExt(RemoveEnclosingQuotes(argument)), ".msstyles");
}

bool IsUninstallArgument(const std::string& argument) { return argument == "/uninstall"; }

} // namespace

TCommandLineSwitches ParseCommandLineSwitches(const std::vector<std::string>& arguments)
{
    TCommandLineSwitches switches;
    switches.ConverterMode = InFirstTwo(arguments, IsConverterArgument);
    switches.UninstallMode = InFirstTwo(arguments, IsUninstallArgument);
    // Install is recognised only as the very first argument.
    switches.InstallMode = !arguments.empty() && SameText(arguments.front(), "/install");
    return switches;
}

std::string RemoveEnclosingQuotes(const std::string& text)
{
    // Both ends must be quotes, so a lone quote character is returned as it is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

std::string FileArgument(const std::vector<std::string>& arguments)
{
    // With "/hyperconvert" first, the file is the second argument: {"/hyperconvert", "a.msstyles"}
    // gives "a.msstyles", and {"/hyperconvert"} alone gives an empty name.
    const std::size_t position = !arguments.empty() && SameText(arguments[0], "/hyperconvert") ? 1 : 0;
    if (position >= arguments.size())
        return {};
    std::string argument = RemoveEnclosingQuotes(arguments[position]);
    // A switch in the file position is no file: {"/install"} gives an empty name.
    for (const char* word : {"/install", "/uninstall", "/hyperconvert"})
        if (SameText(argument, word))
            return {};
    return argument;
}

} // namespace gs
