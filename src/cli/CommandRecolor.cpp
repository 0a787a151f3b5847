/*
 * Implements the "recolor" command. It gathers hue, selection, brightness, saturation and gamma
 * settings into RecolourSettings and hands all the inputs to RecolourFiles, which writes the
 * results into the target folder. Each number is range-checked by reader.Number as it is read. A
 * given tolerance is applied through SetSaturationTolerance before any file is processed. Archives
 * go through a LibZipArchiver that reports through a notice prompt on err. The exit code comes
 * from ReportBatch.
 */
#include "cli/CliBatchOptions.h"
#include "cli/CliCommands.h"
#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"

#include "platform/LibZipArchiver.h"

#include <filesystem>
#include <optional>
#include "cli/CliOutput.h"

namespace gs {

namespace {

struct TRecolorOptions {
    std::vector<std::string> Inputs;
    std::string Target;
    RecolourSettings Settings;
    // The saturation below which a pixel counts as grey, when given.
    std::optional<int> Tolerance;
    bool Recursive = false;
    bool Overwrite = false;
};

TRecolorOptions ParseRecolorOptions(const std::vector<std::string>& arguments)
{
    TRecolorOptions options;
    RecolourSettings& settings = options.Settings;
    TOptionReader reader(arguments);
    while (reader.Next()) {
        if (reader.Is("-o"))
            options.Target = reader.Value();
        else if (reader.Is("--hue-shift"))
            settings.HueShift = reader.Number(-359, 359);
        else if (reader.Is("--centre-hue") || reader.Is("--center-hue"))
            settings.CentreHue = reader.Number(0, RecolourRange::MaxCentreHue);
        else if (reader.Is("--fuzziness"))
            settings.Fuzziness = reader.Number(0, RecolourRange::MaxFuzziness);
        else if (reader.Is("--mode"))
            settings.Mode = reader.Number(rmColouredOnly, rmAllInWindow);
        else if (reader.Is("--brightness"))
            settings.Brightness = reader.Number(-RecolourRange::MaxBrightness, RecolourRange::MaxBrightness);
        else if (reader.Is("--saturation"))
            settings.Saturation = reader.Number(-RecolourRange::MaxSaturation, RecolourRange::MaxSaturation);
        else if (reader.Is("--gamma"))
            settings.Gamma = reader.Number(-RecolourRange::MaxGamma, RecolourRange::MaxGamma);
        else if (reader.Is("--tolerance"))
            options.Tolerance = reader.Number(0, 256);
        else if (reader.Is("--recursive"))
            options.Recursive = true;
        else if (reader.Is("--overwrite"))
            options.Overwrite = true;
        else if (reader.IsOption())
            reader.RefuseOption();
        else
            options.Inputs.push_back(reader.Argument());
    }
    if (options.Inputs.empty() || options.Target.empty())
        throw ECliError("usage: recolor INPUT... -o DIR [options]");
    return options;
}

} // namespace

int CommandRecolor(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err)
{
    const TRecolorOptions options = ParseRecolorOptions(arguments);
    // When --tolerance is absent, the call is skipped and whatever tolerance is already in effect
    // stays.
    if (options.Tolerance)
        SetSaturationTolerance(*options.Tolerance);
    // This creates the target and any missing parents. std::filesystem does nothing if the folder
    // exists and throws if it cannot be made.
    std::filesystem::create_directories(options.Target);

    // The --overwrite flag reaches RecolourFiles only through this batch's Environment.
    const TCliBatch batch(options.Overwrite);
    // Tells why archives cannot be handled when libzip cannot be used.
    CliNoticePrompt notices("recolor", err);
    LibZipArchiver zip(notices);
    const TBatchReport report =
        RecolourFiles(options.Inputs, options.Target, options.Settings, options.Recursive, zip, batch.Environment());
    // The count of written files is printed before ReportBatch decides the exit code, so it
    // appears even when some files failed.
    out << CountOf(report.Written, "file") << " recoloured.\n";
    return ReportBatch("recolor", report, err);
}

} // namespace gs
