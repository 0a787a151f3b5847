/*
 * Handles the "icl" command and its three actions: list, pack and unpack. CommandIcl takes the
 * first argument as the action, parses the rest into one "-o" value plus the plain arguments in
 * order, and dispatches to List, Pack or Unpack. Each action checks its own counts and throws
 * ECliError with its usage line when they do not fit. List prints the selected icons of one loaded
 * source. Pack reads each .ico into a TIconList and saves it through T16BitWriter. Unpack writes a
 * source's icons into a TOutputFolder and commits it.
 */
#include "cli/CliCommands.h"

#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"

#include "cli/CliOutput.h"

namespace gs {

namespace {

constexpr const char* IclUsage = "usage: icl list FILE | icl pack -o OUT.icl ICO... | icl unpack FILE -o DIR";

// The words of a sub-command: "-o VALUE" and the other arguments in order.
struct TIclArguments {
    std::string Output;
    std::vector<std::string> Files;
};

TIclArguments ParseIclArguments(const std::vector<std::string>& arguments)
{
    TIclArguments parsed;
    TOptionReader reader(arguments);
    // CommandIcl has already read this first word as the action, so it is skipped; otherwise
    // "list" or "pack" would end up in Files.
    reader.Next(); // the action
    while (reader.Next()) {
        // A repeated "-o" keeps the last value given.
        if (reader.Is("-o"))
            parsed.Output = reader.Value();
        else if (reader.IsOption())
            reader.RefuseOption();
        else
            parsed.Files.push_back(reader.Argument());
    }
    return parsed;
}

int List(const TIclArguments& arguments, TCliOutput& out)
{
    // Listing has no output, so a given "-o" counts as misuse, just as a wrong number of files
    // does.
    if (arguments.Files.size() != 1 || !arguments.Output.empty())
        throw ECliError("usage: icl list FILE");
    const TIconSource source = LoadIconSource(arguments.Files.front());
    for (const std::size_t i : source.Selected) {
        const TMultiResIcon& icon = *source.Icons.Icons(i);
        // The printed index is the icon's position in the whole list, not its place among the
        // selected ones.
        out << i << '\t' << source.Icons.Names(i) << '\t' << FormatSummary(icon) << '\n';
    }
    return 0;
}

// Reads one .ico file for a library: named after the file, refused when it
// is anything else or holds no image.
std::unique_ptr<TMultiResIcon> ReadIconForLibrary(const std::string& file, std::string& name, TCliOutput& err)
{
    const TIconSource source = LoadIconSource(file);
    // Cursors are tested before the general kind check so that they get the more specific message.
    if (source.Kind == TIconContainerKind::Cur)
        throw ECliError(source.Path + " is a cursor; an icon library holds icons only");
    if (source.Kind != TIconContainerKind::Ico)
        throw ECliError(source.Path + " is not an .ico file");
    for (const std::string& problem : source.Problems)
        err << "glyphsmith-cli icl: warning: " << source.Path << ": " << problem << '\n';
    // Only the first entry of the loaded list is taken.
    const TMultiResIcon& icon = *source.Icons.Icons(0);
    if (icon.Count() == 0)
        throw ECliError(source.Path + " holds no images");
    name = source.Icons.Names(0);
    // The icon is copied into a new object, because `source` and everything it holds go out of
    // scope when this returns.
    return std::make_unique<TMultiResIcon>(icon);
}

int Pack(const TIclArguments& arguments, TCliOutput& err)
{
    if (arguments.Output.empty() || arguments.Files.empty())
        throw ECliError("usage: icl pack -o OUT.icl ICO...");
    TIconList icons;
    for (const std::string& file : arguments.Files) {
        std::string name;
        auto icon = ReadIconForLibrary(file, name, err);
        // The library keeps the order of the files on the command line, and a file named twice is
        // added twice.
        icons.AddIcon(std::move(name), std::move(icon));
    }
    // The writer is built only after every input has been read, so a bad input throws before the
    // output file is touched.
    T16BitWriter(icons).SaveToFile(arguments.Output);
    return 0;
}

int Unpack(const TIclArguments& arguments, TCliOutput& err)
{
    if (arguments.Files.size() != 1 || arguments.Output.empty())
        throw ECliError("usage: icl unpack FILE -o DIR");
    const TIconSource source = LoadIconSource(arguments.Files.front());
    TOutputFolder folder(arguments.Output);
    WriteIconFiles(source, folder, "icl", err);
    // Commit is reached only when WriteIconFiles returns without throwing.
    folder.Commit();
    return 0;
}

} // namespace

int CommandIcl(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err)
{
    if (arguments.empty())
        throw ECliError(IclUsage);
    const std::string& action = arguments.front();
    // Arguments are parsed before the action is matched, so parse errors are raised even when the
    // action is unknown.
    const TIclArguments parsed = ParseIclArguments(arguments);
    if (action == "list")
        return List(parsed, out);
    if (action == "pack")
        return Pack(parsed, err);
    if (action == "unpack")
        return Unpack(parsed, err);
    throw ECliError("unknown action '" + action + "'; " + IclUsage);
}

} // namespace gs
