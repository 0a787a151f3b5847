#include "cli/CliBatchOptions.h"
#include "cli/CliCommands.h"
#include "cli/CliIconFiles.h"

#include "core/app/ApplicationIdentity.h"
#include "core/base/MainThreadPoster.h"
#include "platform/LibZipArchiver.h"

#include <filesystem>
#include <ostream>

namespace gs {

int CommandRecolor(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    try {
        RecolourSettings settings;
        std::vector<std::string> inputs;
        std::string target;
        bool recursive = false;
        bool overwrite = false;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const std::string& argument = arguments[i];
            const auto number = [&](int minimum, int maximum) {
                if (i + 1 >= arguments.size())
                    throw ECliError("option " + argument + " needs a value");
                return ParseBoundedNumber(argument, arguments[++i], minimum, maximum);
            };
            if (argument == "-o") {
                if (i + 1 >= arguments.size())
                    throw ECliError("option -o needs a value");
                target = arguments[++i];
            } else if (argument == "--hue-shift") {
                settings.HueShift = number(-359, 359);
            } else if (argument == "--centre-hue" || argument == "--center-hue") {
                settings.CentreHue = number(0, RecolourRange::MaxCentreHue);
            } else if (argument == "--fuzziness") {
                settings.Fuzziness = number(0, RecolourRange::MaxFuzziness);
            } else if (argument == "--mode") {
                settings.Mode = number(rmColouredOnly, rmAllInWindow);
            } else if (argument == "--brightness") {
                settings.Brightness = number(-RecolourRange::MaxBrightness, RecolourRange::MaxBrightness);
            } else if (argument == "--saturation") {
                settings.Saturation = number(-RecolourRange::MaxSaturation, RecolourRange::MaxSaturation);
            } else if (argument == "--gamma") {
                settings.Gamma = number(-RecolourRange::MaxGamma, RecolourRange::MaxGamma);
            } else if (argument == "--tolerance") {
                SetSaturationTolerance(number(0, 256));
            } else if (argument == "--recursive") {
                recursive = true;
            } else if (argument == "--overwrite") {
                overwrite = true;
            } else if (argument.starts_with("-")) {
                throw ECliError("unknown option '" + argument + "'");
            } else {
                inputs.push_back(argument);
            }
        }
        if (inputs.empty() || target.empty())
            throw ECliError("usage: recolor INPUT... -o DIR [options]");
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
        // Tells why archives cannot be handled when libzip cannot be used.
        CliNoticePrompt notices("recolor", err);
        LibZipArchiver zip(notices);
        const TBatchReport report = RecolourFiles(inputs, target, settings, recursive, zip, environment);
        out << CountOf(report.Written, "file") << " recoloured.\n";
        return ReportBatch("recolor", report, err);
    } catch (const std::exception& error) {
        return ReportCliFailure("recolor", error, err);
    }
}

} // namespace gs
