/*
 * Dispatches glyphsmith-cli. ParseCliOptions splits the arguments into global flags and a command
 * word with its own arguments. NeedsOf tells the caller how much of the installation to load, and
 * RunCli finds the command in the Commands table and runs it. The table is the single list of
 * commands: lookup, help text and needs all read from it, so a new command is one more row.
 * NeedsOf checks the options in the same order as RunCli, and the two must stay in step.
 * Exceptions thrown by a command become one error line and exit code 1.
 */
#include "cli/CliCommands.h"

#include "cli/CliIconFiles.h"
#include "core/app/ApplicationIdentity.h"

#include "cli/CliOutput.h"

namespace gs {

namespace {

using TCommandFunction = int (*)(const std::vector<std::string>& arguments, TCliOutput& out,
                                 TCliOutput& err);

// One row of the command table. Name is matched exactly against the command word, while Usage and
// Summary are printed only by the help.
struct TCliCommand {
    const char* Name;
    const char* Usage;
    const char* Summary;
    TCommandFunction Run;
    // What it reads before it runs; every command that writes files may write
    // PNG data, which names the edition.
    CliNeeds Needs;
};

// The order of the rows is the order in which the help lists the commands.
const TCliCommand Commands[] = {
    {"info", "info FILE[,N]... [--json]",
     "list the icons and formats of icons, icon libraries and programs, and the frames of animated cursors",
     CommandInfo, CliNeeds::Nothing},
    {"extract", "extract FILE[,N] -o DIR [--ico]",
     "write every format as a PNG file, or every icon (or frame) as an .ico or .cur file", CommandExtract,
     CliNeeds::Identity},
    {"create", "create [--cursor [--hotspot X,Y]] -o OUT.ico|OUT.cur|OUT.icns IMAGE[:BITS]... [--png-from N|never]",
     "make an icon, a cursor or a macOS icon with one format per image",
     CommandCreate,
     CliNeeds::Identity},
    {"icl", "icl list FILE | icl pack -o OUT.icl ICO... | icl unpack FILE -o DIR",
     "list, pack and unpack icon libraries", CommandIcl, CliNeeds::Identity},
    {"ani", "ani pack -o OUT.ani FRAME.cur... [--rate JIFFIES]",
     "make an animated cursor, one frame per cursor or icon file, each shown for JIFFIES/60 s (default 10)",
     CommandAni, CliNeeds::Nothing},
    {"image", "image IN -o OUT [--resize WxH] [--filter NAME|INDEX] [--colors 2|16|256] [--dither NAME|INDEX]",
     "convert an image file, optionally resampled and reduced in colours", CommandImage, CliNeeds::Identity},
    {"convert",
    "convert IMAGE -o OUT.ico|OUT.icns [--format WxHxBITS]... [--keep-aspect] [--resample FILTER] [--dither METHOD]"
     " [--preset windows|macos|linux|web] [--transparent-colour #RRGGBB] [--png-from N|never]",
     "make a new icon from a picture (default formats: 48, 32 and 16 pixels at 32 and 8 bits)", CommandConvert,
     CliNeeds::Documents},
    {"theme", "theme ICON[,N] -o DIR [--name NAME] [--context CONTEXT]",
     "write an icon's sizes as DIR/hicolor/NxN/CONTEXT/NAME.png for the Linux desktop (every icon of a library)",
     CommandTheme, CliNeeds::Identity},
    {"favicon", "favicon SOURCE -o DIR [--background #RRGGBB]",
     "write favicon.ico, apple-touch-icon.png, icon-192.png, icon-512.png and site.webmanifest, and print the"
     " <link> lines",
     CommandFavicon, CliNeeds::Identity},
    {"batch", "batch create SRC_DIR DST_DIR [convert options] [--overwrite]",
     "make an icon from every picture in a folder", CommandBatch, CliNeeds::Documents},
    {"recolor",
     "recolor INPUT... -o DIR [--hue-shift N] [--centre-hue N] [--fuzziness N] [--mode 0|1|2] [--brightness N]"
     " [--saturation N] [--gamma N] [--tolerance N] [--recursive] [--overwrite]",
     "recolour images, icons, libraries, folders and zip archives", CommandRecolor, CliNeeds::Identity},
    {"skin",
     "skin INPUT... -o DIR [--background FILE] [--background-placement NAME] [--background-transparency N]"
     " [--overlay FILE] [--overlay-placement NAME] [--overlay-transparency N] [--overwrite]",
     "put backgrounds and overlays on icons", CommandSkin, CliNeeds::Identity},
    {"thumbnail", "thumbnail -s SIZE INPUT OUTPUT.png",
     "write a PNG of SIZE pixels showing an icon file, library, program or animated cursor (for file managers)",
     CommandThumbnail, CliNeeds::Nothing},
};

// Case-sensitive exact comparison by linear search. Returns nullptr for an unknown or empty name.
const TCliCommand* FindCommand(const std::string& name)
{
    for (const auto& command : Commands)
        if (name == command.Name)
            return &command;
    return nullptr;
}

} // namespace

TCliOptions ParseCliOptions(const std::vector<std::string>& arguments)
{
    TCliOptions options;
    for (const auto& argument : arguments) {
        // Once a command word has been seen, every later argument, including "--help", belongs to
        // the command. Before that, only one unknown option is kept, the last one, and a lone "-"
        // counts as the command word.
        if (!options.Command.empty())
            options.Arguments.push_back(argument);
        else if (argument == "--help" || argument == "-h")
            options.ShowHelp = true;
        else if (argument == "--version")
            options.ShowVersion = true;
        else if (argument.starts_with("-") && argument.size() > 1)
            options.UnknownOption = argument;
        else
            options.Command = argument;
    }
    return options;
}

CliNeeds NeedsOf(const TCliOptions& options)
{
    // The same order of precedence as RunCli.
    if (!options.UnknownOption.empty() || options.ShowHelp)
        return CliNeeds::Nothing;
    // The version line contains the edition name, so it needs the identity and nothing more.
    if (options.ShowVersion)
        return CliNeeds::Identity;
    const TCliCommand* command = FindCommand(options.Command);
    // An unknown or missing command needs nothing, because RunCli only reports it.
    return command ? command->Needs : CliNeeds::Nothing;
}

int CommandVersion(TCliOutput& out)
{
    out << AboutLine() << '\n';
    return 0;
}

int CommandHelp(TCliOutput& out)
{
    out << "Usage: glyphsmith-cli COMMAND [ARGUMENTS]\n"
           "       glyphsmith-cli --help | --version\n\n"
           "Commands:\n";
    for (const auto& command : Commands)
        out << "  " << command.Usage << "\n      " << command.Summary << '\n';
    return 0;
}

int RunCli(const TCliOptions& options, TCliOutput& out, TCliOutput& err)
{
    // The order of checks sets precedence. An unknown option beats --help, and --help beats
    // --version, so "--version --help" prints the help.
    if (!options.UnknownOption.empty()) {
        err << "glyphsmith-cli: unknown option '" << options.UnknownOption << "' (see --help)\n";
        return 1;
    }
    if (options.ShowHelp)
        return CommandHelp(out);
    if (options.ShowVersion)
        return CommandVersion(out);
    if (options.Command.empty()) {
        err << "glyphsmith-cli: no command given (see --help)\n";
        return 1;
    }
    const TCliCommand* command = FindCommand(options.Command);
    if (!command) {
        err << "glyphsmith-cli: unknown command '" << options.Command << "' (see --help)\n";
        return 1;
    }
    // Every command reports a failure the same way: it throws, and the
    // message becomes one line after the command's name.
    try {
        // The command's own return value is the exit code.
        return command->Run(options.Arguments, out, err);
    } catch (const std::exception& error) {
        // Only std::exception and its subclasses are caught here. Anything else propagates out of
        // RunCli.
        return ReportCliFailure(command->Name, error, err);
    }
}

} // namespace gs
