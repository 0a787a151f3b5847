#include "cli/CliBatchOptions.h"
#include "cli/CliCommands.h"
#include "cli/CliIconFiles.h"

#include "core/app/ApplicationIdentity.h"
#include "core/base/MainThreadPoster.h"
#include "core/imaging/ImageFormatConversions.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace gs {

namespace {

TPlacement ParsePlacement(const std::string& name)
{
    if (const TPlacementInfo* placement = FindPlacement(name))
        return placement->Placement;
    throw ECliError("unknown placement '" + name +
                    "': use stretch-to-fit, top, bottom, left, right or central");
}

} // namespace

int CommandSkin(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    try {
        std::vector<std::string> inputs;
        std::string target;
        std::string backgroundFile;
        std::string overlayFile;
        TSkinLayer background;
        TSkinLayer overlay;
        bool overwrite = false;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            const auto value = [&]() -> const std::string& {
                if (i + 1 >= arguments.size())
                    throw ECliError("option " + argument + " needs a value");
                return arguments[++i];
            };
            if (argument == "-o")
                target = value();
            else if (argument == "--background")
                backgroundFile = value();
            else if (argument == "--background-placement")
                background.Placement = ParsePlacement(value());
            else if (argument == "--background-transparency")
                background.Transparency = ParseBoundedNumber(argument, value(), 0, 255);
            else if (argument == "--overlay")
                overlayFile = value();
            else if (argument == "--overlay-placement")
                overlay.Placement = ParsePlacement(value());
            else if (argument == "--overlay-transparency")
                overlay.Transparency = ParseBoundedNumber(argument, value(), 0, 255);
            else if (argument == "--overwrite")
                overwrite = true;
            else if (argument.starts_with("-"))
                throw ECliError("unknown option '" + argument + "'");
            else
                inputs.push_back(argument);
        }
        if (inputs.empty() || target.empty())
            throw ECliError("usage: skin INPUT... -o DIR [--background FILE] [--overlay FILE] [options]");
        if (background.Placement == plCentral)
            throw ECliError("a background cannot be placed 'central'");

        std::optional<TBitmap> backgroundImage;
        std::optional<TBitmap> overlayImage;
        if (!backgroundFile.empty())
            background.Image = &backgroundImage.emplace(ReadImageFile(backgroundFile));
        if (!overlayFile.empty())
            overlay.Image = &overlayImage.emplace(ReadImageFile(overlayFile));
        std::filesystem::create_directories(target);

        CliReplacePrompt prompt(overwrite);
        TFileReplacer replacer(prompt, prompt);
        // No event loop here: the replace questions are answered at once,
        // one at a time, whichever thread asks.
        TImmediatePoster poster;
        TBatchEnvironment environment;
        environment.Poster = &poster;
        environment.TemporaryFolder = CliTemporaryFolder();
        environment.Replacer = &replacer;
        environment.WriteOptions = CurrentImageWriteOptions();
        const TBatchReport report = SkinIcons(inputs, target, background, overlay, environment);
        out << CountOf(report.Written, "icon") << " skinned.\n";
        return ReportBatch("skin", report, err);
    } catch (const std::exception& error) {
        return ReportCliFailure("skin", error, err);
    }
}

} // namespace gs
