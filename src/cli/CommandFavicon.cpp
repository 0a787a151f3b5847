/*
 * Implements favicon: it reads one export source and builds a web icon set from its first icon's
 * pictures and an optional vector picture. It writes the set into a folder and prints the HTML
 * link lines on standard output. Warnings go to standard error when the source holds several
 * icons, or holds a compressed vector that cannot become icon.svg.
 */
#include "cli/CliCommands.h"

#include "cli/CliBatchOptions.h"
#include "cli/CliExportSources.h"
#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"
#include "core/app/ApplicationIdentity.h"
#include "core/operations/WebIconSet.h"

namespace gs {

namespace {

struct TFaviconOptions {
    std::string Input;
    std::string Folder;
    // This is the touch icon's background unless --background names another colour.
    TColor Background = clWhite;
};

TFaviconOptions ParseFaviconOptions(const std::vector<std::string>& arguments)
{
    TFaviconOptions options;
    TOptionReader reader(arguments);
    while (reader.Next()) {
        if (reader.Is("-o"))
            options.Folder = reader.Value("a folder");
        else if (reader.Is("--background"))
            options.Background = ParseHtmlColour(reader.Value("a colour"));
        else if (reader.IsOption())
            reader.RefuseOption();
        else if (options.Input.empty())
            options.Input = reader.Argument();
        else
            throw ECliError("more than one source given");
    }
    if (options.Input.empty() || options.Folder.empty())
        throw ECliError("usage: favicon SOURCE -o DIR [--background #RRGGBB]");
    return options;
}

} // namespace

int CommandFavicon(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err)
{
    const TFaviconOptions options = ParseFaviconOptions(arguments);
    const TExportSource source = LoadExportSource(options.Input, "favicon", err);
    // Only front() is used, so a source holding several icons gets a warning naming the icon that
    // was taken.
    if (source.Icons.size() > 1)
        err << "glyphsmith-cli favicon: warning: " << source.Path << " holds " << CountOf(source.Icons.size(), "icon")
            << "; the set is made from icon " << source.Icons.front().Index << " (name another as FILE,N)\n";
    if (source.Vector && !source.Vector->SvgText)
        err << "glyphsmith-cli favicon: warning: " << source.Path
            << " is compressed; browsers take plain SVG, so no icon.svg is written\n";
    TWebIconRequest request;
    request.TouchBackground = options.Background;
    request.Vector = source.Vector;
    request.Software = AboutLine();
    const TExportFiles files = WebIconFiles(source.Icons.front().Pictures, request);
    WriteExportFolder(options.Folder, files);
    // WebIconLinks is told whether a plain SVG text exists, which is the same test as the
    // compressed-vector warning above.
    out << WebIconLinks(request.Vector && request.Vector->SvgText);
    return 0;
}

} // namespace gs
