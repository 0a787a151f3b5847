/*
 * Implements "ani pack": it reads the options, loads each named cursor or icon file as one frame,
 * and saves the frames in order as one animated cursor with a single rate. ParsePackOptions checks
 * the output name before any frame is read, so a bad name fails without reading any input.
 * ReadFrame prints a warning for each image a frame file left out, and refuses a frame with no
 * images.
 */
#include "cli/CliCommands.h"

#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"
#include "core/base/FileServices.h"
#include "core/icons/AnimatedCursor.h"
#include "core/icons/IconContainerKinds.h"

namespace gs {

namespace {

constexpr const char* PackUsage = "usage: ani pack -o OUT.ani FRAME.cur... [--rate JIFFIES]";
// An hour per step: any longer is surely a mistyped rate.
constexpr int LongestRate = 3600 * static_cast<int>(JiffiesPerSecond);

struct TPackOptions {
    std::string Output;
    std::vector<std::string> Frames;
    std::uint32_t Rate = DefaultAnimationRate;
};

TPackOptions ParsePackOptions(const std::vector<std::string>& arguments)
{
    TPackOptions options;
    TOptionReader reader(arguments);
    reader.Next(); // the action
    while (reader.Next()) {
        if (reader.Is("-o"))
            options.Output = reader.Value("a file name");
        else if (reader.Is("--rate"))
            options.Rate = static_cast<std::uint32_t>(reader.Number(1, LongestRate));
        else if (reader.IsOption())
            reader.RefuseOption();
        else
            options.Frames.push_back(reader.Argument());
    }
    if (options.Output.empty() || options.Frames.empty())
        throw ECliError(PackUsage);
    // The name must be of the .ani kind and carry no ",N" icon number, since a name with an icon
    // number is no file that can be written.
    if (IconContainerKindOfName(options.Output) != TIconContainerKind::Ani ||
        TIconSourceName::Parse(options.Output).Index)
        throw ECliError("the output " + options.Output + " must be an .ani file");
    return options;
}

// One cursor or icon file as a frame; anything else, or a file without
// images, is refused.
TMultiResIcon ReadFrame(const std::string& file, TCliOutput& err)
{
    const TIconSource source = LoadIconSource(file);
    if (source.Kind != TIconContainerKind::Cur && source.Kind != TIconContainerKind::Ico)
        throw ECliError(source.Path + " is not a cursor or icon file");
    for (const std::string& problem : source.Problems)
        err << "glyphsmith-cli ani: warning: " << source.Path << ": " << problem << '\n';
    // An icon or cursor file gives exactly one icon, so position 0 is the whole file.
    const TMultiResIcon& icon = *source.Icons.Icons(0);
    if (icon.Count() == 0)
        throw ECliError(source.Path + " holds no images");
    return icon;
}

int Pack(const std::vector<std::string>& arguments, TCliOutput& err)
{
    const TPackOptions options = ParsePackOptions(arguments);
    TAnimatedCursor cursor;
    cursor.SetDefaultRate(options.Rate);
    for (const std::string& file : options.Frames)
        cursor.AddFrame(ReadFrame(file, err));
    // This is reached only after every frame has loaded, so a bad frame throws before any output
    // file is written.
    cursor.SaveToFile(options.Output);
    return 0;
}

} // namespace

int CommandAni(const std::vector<std::string>& arguments, TCliOutput&, TCliOutput& err)
{
    // An empty argument list, or any action but "pack", is refused with the usage line.
    if (arguments.empty())
        throw ECliError(PackUsage);
    if (arguments.front() == "pack")
        return Pack(arguments, err);
    throw ECliError("unknown action '" + arguments.front() + "'; " + PackUsage);
}

} // namespace gs
