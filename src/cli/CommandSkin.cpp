/*
 * Implements the "skin" command, which lays an optional background and an optional overlay picture
 * onto icons and writes the results into a target folder. The parser fills in placement and
 * transparency for both layers and records their file names. CommandSkin then reads the two
 * pictures into local optionals and points the layers at them. Finally it creates the target and
 * passes everything to SkinIcons, whose report gives the printed count and the exit code.
 */
#include "cli/CliBatchOptions.h"
#include "cli/CliCommands.h"
#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"

#include "core/imaging/ImageFormatConversions.h"

#include <filesystem>
#include <optional>
#include "cli/CliOutput.h"

namespace gs {

namespace {

struct TSkinOptions {
    std::vector<std::string> Inputs;
    std::string Target;
    std::string BackgroundFile;
    std::string OverlayFile;
    // Placement and transparency; their images are read once the options are known.
    TSkinLayer Background;
    TSkinLayer Overlay;
    bool Overwrite = false;
};

// Looks up the name with FindPlacement; any name not found is refused with the list of accepted
// ones.
TPlacement ParsePlacement(const std::string& name)
{
    if (const TPlacementInfo* placement = FindPlacement(name))
        return placement->Placement;
    throw ECliError("unknown placement '" + name +
                    "': use stretch-to-fit, top, bottom, left, right or central");
}

TSkinOptions ParseSkinOptions(const std::vector<std::string>& arguments)
{
    TSkinOptions options;
    TOptionReader reader(arguments);
    while (reader.Next()) {
        if (reader.Is("-o"))
            options.Target = reader.Value();
        else if (reader.Is("--background"))
            options.BackgroundFile = reader.Value();
        else if (reader.Is("--background-placement"))
            options.Background.Placement = ParsePlacement(reader.Value());
        else if (reader.Is("--background-transparency"))
            options.Background.Transparency = reader.Number(0, 255);
        else if (reader.Is("--overlay"))
            options.OverlayFile = reader.Value();
        else if (reader.Is("--overlay-placement"))
            options.Overlay.Placement = ParsePlacement(reader.Value());
        else if (reader.Is("--overlay-transparency"))
            options.Overlay.Transparency = reader.Number(0, 255);
        else if (reader.Is("--overwrite"))
            options.Overwrite = true;
        else if (reader.IsOption())
            reader.RefuseOption();
        else
            options.Inputs.push_back(reader.Argument());
    }
    if (options.Inputs.empty() || options.Target.empty())
        throw ECliError("usage: skin INPUT... -o DIR [--background FILE] [--overlay FILE] [options]");
    // Only the background is barred from 'central'; the overlay may use it.
    if (options.Background.Placement == plCentral)
        throw ECliError("a background cannot be placed 'central'");
    return options;
}

} // namespace

int CommandSkin(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err)
{
    TSkinOptions options = ParseSkinOptions(arguments);
    // These optionals live until SkinIcons returns, which keeps the layers' Image pointers valid
    // for the whole batch.
    std::optional<TBitmap> backgroundImage;
    std::optional<TBitmap> overlayImage;
    if (!options.BackgroundFile.empty())
        options.Background.Image = &backgroundImage.emplace(ReadImageFile(options.BackgroundFile));
    if (!options.OverlayFile.empty())
        options.Overlay.Image = &overlayImage.emplace(ReadImageFile(options.OverlayFile));
    // The layer pictures are read before the folder is made, so an unreadable picture fails
    // without leaving a new empty folder.
    std::filesystem::create_directories(options.Target);

    const TCliBatch batch(options.Overwrite);
    const TBatchReport report =
        SkinIcons(options.Inputs, options.Target, options.Background, options.Overlay, batch.Environment());
    out << CountOf(report.Written, "icon") << " skinned.\n";
    return ReportBatch("skin", report, err);
}

} // namespace gs
