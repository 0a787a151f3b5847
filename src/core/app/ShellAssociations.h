#pragma once

#include "core/app/ShellIntegration.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

class TCustomIniFile;
class UserPrompt;

// Settings section of the association flags, Guard and ShellIntegration.
inline constexpr std::string_view AssociationsSection = "Associations";

// The associable rows of the association table, in row order (".ico", ".icl",
// ".gctheme", ".gc").
const std::vector<AssociationRow>& AssociableRows();
// The image extensions that receive the shell verb, in order.
const std::vector<std::string>& ShellVerbExtensions();

// "Glyphsmith.ico": the class that an associated extension points at.
std::string AssociationClassName(const AssociationRow& row);
// "Edit with Glyphsmith": the caption of the program's association classes.
std::string AssociationCaption();
// "Create Icon with Glyphsmith": the caption of the shell verb on image files.
std::string ShellVerbCaption();

// True when the product name starts `handler`, compared without regard to case;
// that is how a registration of this program is recognised.
bool HandlerBelongsToProgram(std::string_view handler);

// At start-up with [Associations] Guard true (the default): associates again
// every row whose [Associations] extension flag is true, so that a program that
// took one of the extensions meanwhile loses it again.
void GuardAssociations(ShellIntegration& shell, const TCustomIniFile& settings);
// Registers the shell verb when [Associations] ShellIntegration is true (the default).
void RegisterShellVerbsIfEnabled(ShellIntegration& shell, const TCustomIniFile& settings);
// Uninstall: removes every row association that currently belongs to this
// program, then the shell verbs.
void RemoveShellRegistrations(ShellIntegration& shell);

// Version of a support library, compared number by number from major to build.
struct TDllVersion {
    unsigned Major = 0;
    unsigned Minor = 0;
    unsigned Release = 0;
    unsigned Build = 0;
    auto operator<=>(const TDllVersion&) const = default;
};

// Reads a file-version text as the version check does: the dots become blanks,
// " 0 0" is appended and the first four blank-separated numbers are taken,
// missing ones counting 0. A word that does not start with a digit ends the
// numbers; trailing non-digits of a word ("11," of "1, 0, 11, 0") are ignored
// and numbers too large for 32 bits are clamped.
TDllVersion ParseDllVersion(std::string_view text);

// What the search for a support library found.
struct THelperDllFile {
    bool Exists = false;
    // The version strings of the file; nothing when the file has none.
    std::optional<std::string> CompanyName;
    std::optional<std::string> FileVersion;
};

// Accepts a located support library when it exists, has a file version not
// lower than `required` and, when `expectedCompany` is given, exactly that
// company name. Otherwise tells the user why through `prompt` (caption
// "Caution!") and returns false. `fileName` names the library in the messages.
bool CheckHelperDll(const std::string& fileName, const THelperDllFile& located,
                    const TDllVersion& required, const std::optional<std::string>& expectedCompany,
                    UserPrompt& prompt);

} // namespace gs
