/*
 * Implements the "theme" command, which exports one icon source as the files of a desktop icon
 * theme folder. The parser checks the icon name and the context with IconThemeNameProblem. The
 * command then loads the source and builds a theme file name and set of sizes for each icon. Sizes
 * the hicolor theme has no folder for are collected into one warning. All files are gathered first
 * and written together by WriteExportFolder.
 */
#include "cli/CliCommands.h"

#include "cli/CliExportSources.h"
#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"
#include "core/app/ApplicationIdentity.h"
#include "core/imaging/ImagingErrors.h"
#include "core/operations/IconThemeExport.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace gs {

namespace {

struct TThemeOptions {
    std::string Input;
    std::string Folder;
    // The input file's name without extension unless given.
    std::optional<std::string> Name;
    std::string Context = DefaultIconContext;
};

TThemeOptions ParseThemeOptions(const std::vector<std::string>& arguments)
{
    TThemeOptions options;
    TOptionReader reader(arguments);
    while (reader.Next()) {
        if (reader.Is("-o"))
            options.Folder = reader.Value("a folder");
        else if (reader.Is("--name"))
            options.Name = reader.Value("an icon name");
        else if (reader.Is("--context"))
            options.Context = reader.Value("a context");
        else if (reader.IsOption())
            reader.RefuseOption();
        else if (options.Input.empty())
            options.Input = reader.Argument();
        else
            throw ECliError("more than one input file given");
    }
    if (options.Input.empty() || options.Folder.empty())
        throw ECliError("usage: theme ICON -o DIR [--name NAME] [--context CONTEXT]");
    // Both names are checked before the input is loaded; when --name is absent, "icon" is the
    // value checked.
    const std::pair<const char*, std::string> names[] = {{"icon name", options.Name.value_or("icon")},
                                                         {"context", options.Context}};
    for (const auto& [what, value] : names)
        if (const std::string problem = IconThemeNameProblem(value); !problem.empty())
            throw ECliError("the " + std::string(what) + " '" + value + "' " + problem);
    return options;
}

} // namespace

int CommandTheme(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err)
{
    const TThemeOptions options = ParseThemeOptions(arguments);
    const TExportSource source = LoadExportSource(options.Input, "theme", err);
    // A vector without SvgText counts as compressed. This only warns: the raster sizes are still
    // exported.
    if (source.Vector && !source.Vector->SvgText)
        err << "glyphsmith-cli theme: warning: " << source.Path
            << " is compressed; themes take plain SVG, so no scalable icon is written\n";
    TIconThemeRequest request;
    request.Context = options.Context;
    request.Vector = source.Vector;
    request.Software = AboutLine();
    // Without --name, the input's file name minus its extension is used, so "/icons/app.ico" gives
    // "app".
    const std::string name = options.Name.value_or(std::filesystem::path(source.Path).stem().string());
    TExportFiles files;
    std::vector<int> unseen;
    for (const TExportIcon& icon : source.Icons) {
        // When only one icon is exported, 1 is passed as the count in place of source.IconCount.
        request.Name = IconThemeIconName(name, icon.Index, source.Icons.size() == 1 ? 1 : source.IconCount);
        const std::vector<int> sides = IconThemeSides(icon.Pictures, source.Vector.has_value());
        // Sizes are gathered without repeats across all icons, so the warning names each size
        // once.
        for (const int side : SidesOutsideHicolor(sides))
            if (std::find(unseen.begin(), unseen.end(), side) == unseen.end())
                unseen.push_back(side);
        try {
            for (TExportFile& file : IconThemeFiles(icon.Pictures, sides, request))
                files.push_back(std::move(file));
        } catch (const ERangeError& failure) {
            // The range error is rethrown as a CLI error with the same message.
            throw ECliError(failure.what());
        }
    }
    if (!unseen.empty())
        err << "glyphsmith-cli theme: warning: the hicolor theme has no folder for the sizes " << SidesText(unseen)
            << "; desktops do not look for icons there\n";
    // Nothing is written until every icon has produced its files, so a failure in any icon leaves
    // the folder untouched by this command.
    WriteExportFolder(options.Folder, files);
    out << CountOf(files.size(), "file") << " written to " << options.Folder << '\n';
    return 0;
}

} // namespace gs
