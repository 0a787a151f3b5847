/*
 * Turns the options of the convert and batch commands into TConvertOptions, and supplies the
 * prompts and environment that batch work runs with. ParseConvertOptions walks the arguments
 * through TOptionReader and hands each value to a small parser that throws ECliError on bad input.
 * After the loop it merges in the preset's formats and falls back to the default formats when none
 * were chosen. TCliBatch connects the prompt, replacer, poster and temporary folder into one
 * TBatchEnvironment, and ReportBatch turns the finished report into error lines and an exit code.
 */
#include "cli/CliBatchOptions.h"

#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/FolderTable.h"
#include "core/base/Environment.h"
#include "core/imaging/ColorDither.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "core/operations/IconThemeExport.h"

#include <algorithm>
#include <charconv>

namespace gs {

namespace {

// "WxHxBITS": a size of 1 to 256 pixels each way and 1, 4, 8, 24 or 32 bits.
TSubIconItem ParseFormat(const std::string& text)
{
    // When there is no first 'x', second is set to npos as well, so the one check below rejects
    // inputs with no 'x' and with only one. Example: "48x32x8" gives first = 2 and second = 5.
    const auto first = text.find('x');
    const auto second = first == std::string::npos ? first : text.find('x', first + 1);
    if (second != std::string::npos) {
        const auto width = ParseInteger(std::string_view(text).substr(0, first));
        // The height is the text between the two 'x's: it starts at first + 1 and is second -
        // first - 1 characters long. For "48x32x8" that is "32".
        const auto height = ParseInteger(std::string_view(text).substr(first + 1, second - first - 1));
        const auto bits = ParseInteger(std::string_view(text).substr(second + 1));
        // A bit count that ColourCodeOfBits does not map, or a bits text that did not parse,
        // leaves code empty, and the format is refused.
        const auto code = bits ? ColourCodeOfBits(*bits) : std::nullopt;
        // All three values must be present and both sides must be 1 to 256, so the casts to
        // uint16_t below cannot truncate.
        if (width && height && code && *width >= 1 && *width <= 256 && *height >= 1 && *height <= 256)
            return TSubIconItem(static_cast<std::uint16_t>(*width), static_cast<std::uint16_t>(*height), *code);
    }
    throw ECliError("invalid format '" + text + "': expected WxHxBITS with sizes 1 to 256 and BITS 1, 4, 8, 24 or 32");
}

// Adds a format once, keeping the list sorted.
void AddFormat(TSubIconItems& formats, TSubIconItem item)
{
    // The duplicate check is a linear search by equality, so "--format 16x16x32" given twice, or
    // also supplied by a preset, is kept once. InsertSorted keeps the list in order.
    if (std::find(formats.begin(), formats.end(), item) == formats.end())
        InsertSorted(formats, std::move(item));
}

TSubIconItems DefaultFormats()
{
    // Keeps only the standard items that IsDefaultSubIconItem accepts, in sorted order.
    TSubIconItems formats;
    for (const TSubIconItem& item : StandardSubIconItems())
        if (IsDefaultSubIconItem(item))
            InsertSorted(formats, item);
    return formats;
}

} // namespace

TColor ParseHtmlColour(const std::string& text)
{
    unsigned rgb = 0;
    const char* end = text.data() + text.size();
    // Only exactly seven characters beginning with '#' are parsed. Anything else, including
    // "#FFF", falls through to the error.
    if (text.size() == 7 && text[0] == '#') {
        const auto [stop, error] = std::from_chars(text.data() + 1, end, rgb, 16);
        // stop == end requires from_chars to consume all six digits, so "#12345g" is refused. The
        // value is then turned around so that red is the low byte: "#FF8000" reads as 0xFF8000 and
        // becomes 0x0080FF.
        if (error == std::errc() && stop == end)
            return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    }
    throw ECliError("invalid colour '" + text + "': expected #RRGGBB");
}

TIconEncodingRules ParsePngFrom(const std::string& text)
{
    // The word "never" is the only way to reach setting 0, because a typed "0" is refused below.
    if (text == "never")
        return PngFromSetting(0);
    const auto side = ParseInteger(text);
    if (!side || *side < 1 || *side > 256)
        throw ECliError("invalid --png-from '" + text + "': expected a size of 1 to 256 pixels or 'never'");
    return PngFromSetting(*side);
}

// Options take effect in command-line order. A later -o, --png-from, --resample or --dither
// replaces an earlier one, while --format values accumulate. The preset is applied only after the
// loop, so its position among the arguments does not matter.
TConvertOptions ParseConvertOptions(const std::vector<std::string>& arguments)
{
    TConvertOptions options;
    TOptionReader reader(arguments);
    while (reader.Next()) {
        const std::string& argument = reader.Argument();
        if (argument == "-o") {
            options.Output = reader.Value();
        } else if (argument == "--format") {
            AddFormat(options.Choices.Formats, ParseFormat(reader.Value()));
        } else if (argument == "--preset") {
            const std::string& name = reader.Value("a preset");
            options.Preset = FindFormatPreset(name);
            if (options.Preset == nullptr)
                throw ECliError("unknown preset '" + name + "': expected one of " + FormatPresetNames());
        } else if (argument == "--png-from") {
            options.Encoding = ParsePngFrom(reader.Value());
        } else if (argument == "--keep-aspect") {
            options.Choices.ConstrainProportions = true;
        } else if (argument == "--resample") {
            const std::string& name = reader.Value();
            const TResampleFilter* filter = FindResampleFilter(name);
            if (filter == nullptr)
                throw ECliError("unknown resampling filter '" + name + "'");
            options.Choices.Resample = true;
            options.Choices.FilterIndex = filter->Index;
        } else if (argument == "--dither") {
            const std::string& name = reader.Value();
            const TDitherMethod* method = FindDitherMethod(name);
            if (method == nullptr)
                throw ECliError("unknown dither method '" + name + "'");
            options.Choices.Dither = true;
            // Dither methods are numbered from 1, but DitherIndex counts from 0. Method 1 is
            // stored as 0.
            options.Choices.DitherIndex = method->Number - 1;
        } else if (argument == "--transparent-colour" || argument == "--transparent-color") {
            options.TransparentColour = ParseHtmlColour(reader.Value());
        } else if (reader.IsOption()) {
            reader.RefuseOption();
        } else {
            options.Inputs.push_back(argument);
        }
    }
    // Sides above LargestIconFileSide are collected in PresetLeftOut instead of being added.
    // AddFormat merges the remaining sides with the --format ones without duplicates.
    if (options.Preset != nullptr)
        for (TSubIconItem& item : PresetFormats(*options.Preset, LargestIconFileSide, &options.PresetLeftOut))
            AddFormat(options.Choices.Formats, std::move(item));
    // The defaults apply only when neither --format nor --preset produced a format.
    if (options.Choices.Formats.empty())
        options.Choices.Formats = DefaultFormats();
    return options;
}

void WarnPresetLeftOut(const char* command, const TConvertOptions& options, TCliOutput& err)
{
    // PresetLeftOut is filled only when a preset was given, so past this return Preset is not
    // null.
    if (options.PresetLeftOut.empty())
        return;
    err << "glyphsmith-cli " << command << ": note: the " << options.Preset->Name << " preset's sizes "
        << SidesText(options.PresetLeftOut)
        << " are left out: an icon file holds formats up to " << LargestIconFileSide << " pixels\n";
}

PromptAnswer CliReplacePrompt::AskReplace(const ReplaceQuestion&)
{
    // The question is not examined: every replacement is answered the same way for the whole run.
    return FOverwrite ? PromptAnswer::YesToAll : PromptAnswer::No;
}

PromptAnswer CliReplacePrompt::Ask(const std::string&, const std::string&, PromptButtons buttons, PromptIcon)
{
    // A retry-or-cancel question is cancelled, and any other question is answered OK. Nothing is
    // printed.
    return buttons == PromptButtons::RetryCancel ? PromptAnswer::Cancel : PromptAnswer::Ok;
}

PromptAnswer CliNoticePrompt::Ask(const std::string& text, const std::string& caption, PromptButtons, PromptIcon)
{
    std::string line = caption + ' ' + text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    // Trailing spaces are trimmed. For example, an empty text leaves just the caption, with no
    // space after it.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    FErr << "glyphsmith-cli " << FCommand << ": " << line << '\n';
    return PromptAnswer::Ok;
}

// FPrompt is declared before FReplacer, so it is constructed first and can be passed to the
// replacer in both of its prompt roles. The environment keeps pointers to FPoster and FReplacer,
// which is why the class cannot be copied.
TCliBatch::TCliBatch(bool overwrite) : FPrompt(overwrite), FReplacer(FPrompt, FPrompt)
{
    FEnvironment.Poster = &FPoster;
    FEnvironment.TemporaryFolder = CliTemporaryFolder();
    FEnvironment.Replacer = &FReplacer;
    FEnvironment.WriteOptions = CurrentImageWriteOptions();
}

std::string CliTemporaryFolder() { return TemporaryFolder(SystemEnvironment()); }

int ReportBatch(const char* command, const TBatchReport& report, TCliOutput& err)
{
    for (const std::string& problem : report.Problems)
        err << "glyphsmith-cli " << command << ": " << problem << '\n';
    // A run that wrote something returns 0 even if some items failed. A run with no problems also
    // returns 0, even if nothing was written.
    return report.Written == 0 && !report.Problems.empty() ? 1 : 0;
}

} // namespace gs
