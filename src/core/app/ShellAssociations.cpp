/*
 * Defines the associable extension rows and the captions of the program's registrations, and
 * applies the [Associations] settings to a ShellIntegration at start-up and on uninstall. An
 * existing registration belongs to this program when HandlerBelongsToProgram's case-insensitive
 * prefix test accepts its handler. The file also turns file-version text into a comparable
 * TDllVersion. It checks a located support library against a required version and company,
 * reporting any failure through a UserPrompt.
 */
#include "core/app/ShellAssociations.h"

#include "core/app/ApplicationIdentity.h"
#include "core/base/LocalStrings.h"
#include "core/base/TextCase.h"
#include "core/base/UserPrompt.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <cstdint>

namespace gs {

namespace {

const std::string Section(AssociationsSection);

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

const std::vector<AssociationRow>& AssociableRows()
{
    static const std::vector<AssociationRow> rows{
        {12, ".ico", "Icon", false, true},
        {13, ".icl", "Icon Library", false, true},
        {14, ".gctheme", "Glyphcrate Theme", false, false},
        {15, ".gc", "Glyphcrate Theme Archive", false, false},
    };
    return rows;
}

const std::vector<std::string>& ShellVerbExtensions()
{
    static const std::vector<std::string> extensions{".bmp", ".png", ".jpg", ".tga", ".svg"};
    return extensions;
}

std::string AssociationClassName(const AssociationRow& row)
{
    return std::string(ProductName) + row.Extension;
}

std::string AssociationCaption()
{
    return "Edit with " + std::string(ProductName);
}

std::string ShellVerbCaption()
{
    return "Create " + std::string(DocumentKindWord) + " with " + std::string(ProductName);
}

bool HandlerBelongsToProgram(std::string_view handler)
{
    // A handler shorter than the product name cannot start with it, and the test keeps the prefix
    // compare within bounds.
    if (handler.size() < ProductName.size())
        return false;
    return SameText(handler.substr(0, ProductName.size()), ProductName);
}

void GuardAssociations(ShellIntegration& shell, const TCustomIniFile& settings)
{
    if (!settings.ReadBool(Section, "Guard", true))
        return;
    for (const AssociationRow& row : AssociableRows()) {
        // A missing extension flag takes the row's DefaultAssociate, and Associate is called
        // whichever program currently owns the extension.
        if (settings.ReadBool(Section, row.Extension, row.DefaultAssociate))
            shell.Associate(row);
    }
}

void RegisterShellVerbsIfEnabled(ShellIntegration& shell, const TCustomIniFile& settings)
{
    if (settings.ReadBool(Section, "ShellIntegration", true))
        shell.RegisterShellVerbs();
}

void RemoveShellRegistrations(ShellIntegration& shell)
{
    for (const AssociationRow& row : AssociableRows()) {
        // Rows owned by another program are left alone.
        if (shell.BelongsToProgram(row))
            shell.RemoveAssociation(row);
    }
    shell.RemoveShellVerbs();
}

TDllVersion ParseDllVersion(std::string_view text)
{
    std::string words(text);
    std::replace(words.begin(), words.end(), '.', ' ');
    // The padding supplies numbers for short texts: "5.1" becomes "5 1 0 0" and parses to 5.1.0.0.
    words += " 0 0";

    unsigned numbers[4] = {0, 0, 0, 0};
    std::size_t pos = 0;
    for (unsigned& number : numbers) {
        while (pos < words.size() && IsBlank(words[pos]))
            ++pos;
        // A word not starting with a digit ends parsing and leaves the remaining fields 0: "7.x.2"
        // gives 7.0.0.0.
        if (pos >= words.size() || !IsDigit(words[pos]))
            break;
        std::uint64_t value = 0;
        for (; pos < words.size() && IsDigit(words[pos]); ++pos)
            value = std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(words[pos] - '0'),
                                            UINT32_MAX);
        number = static_cast<unsigned>(value);
        while (pos < words.size() && !IsBlank(words[pos]))
            ++pos;
    }
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

bool CheckHelperDll(const std::string& fileName, const THelperDllFile& located,
                    const TDllVersion& required, const std::optional<std::string>& expectedCompany,
                    UserPrompt& prompt)
{
    if (!located.Exists) {
        prompt.Tell(FillInText(LocalText(GeneralText::tgDllWarning), {fileName}), LocalText(GeneralText::tgCaution),
                    PromptIcon::Warning);
        return false;
    }
    // Without an expected company any company, or none, passes; with one, a missing company fails.
    const bool companyOk =
        !expectedCompany || (located.CompanyName && *located.CompanyName == *expectedCompany);
    const bool versionOk = located.FileVersion && ParseDllVersion(*located.FileVersion) >= required;
    if (companyOk && versionOk)
        return true;
    prompt.Tell(FillInText(LocalText(GeneralText::tgDllVersionWarning), {fileName}),
                LocalText(GeneralText::tgCaution), PromptIcon::Warning);
    return false;
}

} // namespace gs
