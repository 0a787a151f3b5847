#pragma once

#include "cli/CliOutput.h"

#include <string>
#include <vector>

namespace gs {

// What the command line of glyphsmith-cli asks for.
struct TCliOptions {
    bool ShowHelp = false;
    bool ShowVersion = false;
    // The command word ("info", "extract", ...); empty when none was given.
    std::string Command;
    // The arguments after the command word.
    std::vector<std::string> Arguments;
    // An option that no command knows, reported as an error.
    std::string UnknownOption;
};

// Reads the arguments after the program name.
TCliOptions ParseCliOptions(const std::vector<std::string>& arguments);

// What a run takes from the installation before its command starts; each
// level includes the one before. Commands read only what they use, so that
// a run that needs nothing starts at once.
enum class CliNeeds {
    Nothing,
    // The edition name from the settings: the about line, which is also the
    // "Software" text of the PNG files the commands write.
    Identity,
    // The settings and the language folder the definitions of the icon
    // documents a command makes are read from.
    Documents,
};

// What running these options needs (nothing for a usage error).
CliNeeds NeedsOf(const TCliOptions& options);

// Runs what the options ask for and returns the exit code: 0 on success,
// 1 on a usage error or a failed command. Errors go to `err` as one line:
// a command that fails throws (ECliError or any other exception), and its
// message is printed after "glyphsmith-cli COMMAND: ".
int RunCli(const TCliOptions& options, TCliOutput& out, TCliOutput& err);

// "--version": prints the about line; returns 0.
int CommandVersion(TCliOutput& out);
// "--help": lists the commands; returns 0.
int CommandHelp(TCliOutput& out);

// "info FILE[,N]... [--json]": lists the icons (or frames) of each file and
// the width, height, bit count, kind (PNG or not) and byte size of their
// formats; for an animated cursor also its rates and sequence.
int CommandInfo(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);

// "extract FILE[,N] -o DIR [--ico]": writes every format as a 32-bit PNG file,
// or every icon (or frame) as an .ico or .cur file holding its images byte
// for byte.
int CommandExtract(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);

// "create -o OUT.ico IMAGE[:BITS]...": makes an icon with one format per image.
int CommandCreate(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);

// "icl list|pack|unpack ...": lists, builds and takes apart icon libraries.
int CommandIcl(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);

// "ani pack -o OUT.ani FRAME.cur... [--rate JIFFIES]": makes an animated
// cursor of one frame per cursor (or icon) file, each shown for the rate.
int CommandAni(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);

// "image IN -o OUT ...": loads a BMP, TGA, JPEG or PNG file, optionally
// resamples it and reduces its colours, and saves it in the kind of OUT.
int CommandImage(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);

// "convert IMAGE -o OUT.ico ...": a new icon of the chosen formats made from a picture.
int CommandConvert(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);
// "batch create SRC DST ...": an icon from every picture of a folder.
int CommandBatch(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);
// "theme ICON -o DIR [--name NAME] [--context CONTEXT]": writes the icon's
// sizes as the tree of the hicolor icon theme.
int CommandTheme(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);
// "favicon SOURCE -o DIR [--background #RRGGBB]": writes a web site's icons
// and prints the <link> elements that name them.
int CommandFavicon(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);
// "recolor INPUT... -o DIR ...": recolours pictures, icons, libraries, folders and zip archives.
int CommandRecolor(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);
// "skin INPUT... -o DIR ...": puts a background and an overlay on icons.
int CommandSkin(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);

// "thumbnail -s SIZE INPUT OUTPUT.png": the icon's best format for the size
// (the first icon of a library or program, the first frame of an animated
// cursor), scaled to SIZE pixels, written as a PNG file.
int CommandThumbnail(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err);

} // namespace gs
