#pragma once

#include "core/base/BasicTypes.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/base/MainThreadPoster.h"
#include "core/operations/BatchProcessing.h"
#include "core/operations/FormatPresets.h"

#include <optional>
#include "cli/CliOutput.h"
#include <string>
#include <vector>

// What the commands that make, recolour and skin icons share: reading their
// options, the replace answers of --overwrite, and the batch report.
namespace gs {

// Options of "convert" and "batch create": the formats and how they are made.
struct TConvertOptions {
    std::vector<std::string> Inputs;
    std::string Output;
    TImportChoices Choices;
    std::optional<TColor> TransparentColour;
    TIconEncodingRules Encoding;
    // The preset of --preset, and its sides that the output cannot hold.
    const TFormatPreset* Preset = nullptr;
    std::vector<int> PresetLeftOut;
};

// The largest side of the formats an icon or cursor file holds.
inline constexpr int LargestIconFileSide = 256;

// Reads the convert options from `arguments`, leaving positional arguments in
// Inputs. The formats are those of --format and those of --preset (its sides
// up to LargestIconFileSide, at 32 bits); without either the default formats
// (48, 32, 16 at 32 and then at 8 bits). Throws ECliError for an unknown or
// malformed option.
TConvertOptions ParseConvertOptions(const std::vector<std::string>& arguments);

// Warns on `err` of the preset's sides that were left out, if any.
void WarnPresetLeftOut(const char* command, const TConvertOptions& options, TCliOutput& err);

// The value of --png-from: a side of 1 to 256 pixels, or "never". Throws
// ECliError for anything else.
TIconEncodingRules ParsePngFrom(const std::string& text);

// "#RRGGBB" as a colour; throws ECliError for anything else.
TColor ParseHtmlColour(const std::string& text);

// Asks nobody: "Yes to all" with --overwrite, "No" without.
class CliReplacePrompt : public ReplacePrompt, public UserPrompt {
public:
    explicit CliReplacePrompt(bool overwrite) : FOverwrite(overwrite) {}
    PromptAnswer AskReplace(const ReplaceQuestion&) override;
    PromptAnswer Ask(const std::string&, const std::string&, PromptButtons, PromptIcon) override;

private:
    bool FOverwrite;
};

// What the batch commands hand to the batch work: replace questions answered
// as --overwrite says, the program's temporary folder and the PNG text of
// this edition.
class TCliBatch {
public:
    explicit TCliBatch(bool overwrite);
    TCliBatch(const TCliBatch&) = delete;
    TCliBatch& operator=(const TCliBatch&) = delete;

    const TBatchEnvironment& Environment() const { return FEnvironment; }
    void SetIconEncoding(const TIconEncodingRules& rules) { FEnvironment.IconEncoding = rules; }

private:
    CliReplacePrompt FPrompt;
    TFileReplacer FReplacer;
    // No event loop here: the replace questions are answered at once, one
    // at a time, whichever thread asks.
    TImmediatePoster FPoster;
    TBatchEnvironment FEnvironment;
};

// Tells nobody but `err`: each message becomes one line
// "glyphsmith-cli COMMAND: CAPTION TEXT", its line breaks made spaces; every
// question is answered with OK.
class CliNoticePrompt : public UserPrompt {
public:
    CliNoticePrompt(const char* command, TCliOutput& err) : FCommand(command), FErr(err) {}
    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons, PromptIcon) override;

private:
    const char* FCommand;
    TCliOutput& FErr;
};

// The temporary folder of the program (TEMP, TMPDIR, /tmp).
std::string CliTemporaryFolder();

// Prints each problem of the report on `err`; exit code 1 when nothing was
// written but something failed, else 0.
int ReportBatch(const char* command, const TBatchReport& report, TCliOutput& err);

} // namespace gs
