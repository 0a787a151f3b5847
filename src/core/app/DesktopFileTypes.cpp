/*
 * Builds, once, the table of file extensions the program claims on the desktop and derives MIME
 * type lists and a shared-mime-info XML package from it. MakeTypes puts every extension of each
 * icon container kind first, then the program's two theme types, then five picture types;
 * DesktopFileTypes caches that list in a function-local static, and every other function searches
 * or walks it. Descriptions come from the shell association rows when one names the extension.
 */
#include "core/app/DesktopFileTypes.h"

#include "core/app/ShellAssociations.h"
#include "core/base/TextCase.h"
#include "core/icons/IconContainerKinds.h"

#include <algorithm>

namespace gs {

namespace {

// The description of an associable extension, which also names its declared
// type; `fallback` for others.
std::string DescriptionOf(const std::string& extension, const std::string& fallback)
{
    // Case-insensitive match; the first matching row wins.
    for (const AssociationRow& row : AssociableRows())
        if (SameText(row.Extension, extension))
            return row.Description;
    return fallback;
}

std::vector<TDesktopFileType> MakeTypes()
{
    std::vector<TDesktopFileType> types;
    // Each extension of a kind gets its own row sharing the kind's type list and declared flag,
    // described by the kind's caption words when no association row names it.
    for (const TIconContainerKindInfo& kind : IconContainerKinds())
        for (const std::string& extension : kind.Extensions)
            types.push_back({extension, kind.MimeTypes, kind.DeclaresMimeType,
                             DescriptionOf(extension, kind.CaptionWords)});
    // The program's own types are always declared, with an empty description when no association
    // row has them.
    const auto own = [](const char* extension, const char* type) {
        return TDesktopFileType{extension, {type}, true, DescriptionOf(extension, {})};
    };
    types.push_back(own(".gctheme", "application/x-glyphsmith-gctheme"));
    types.push_back(own(".gc", "application/x-glyphsmith-gc"));
    // Picture rows are undeclared and carry no comment, so MimePackageText skips them.
    for (const auto& [extension, type] : {std::pair{".bmp", "image/bmp"}, std::pair{".png", "image/png"},
                                          std::pair{".jpg", "image/jpeg"}, std::pair{".tga", "image/x-tga"},
                                          std::pair{".svg", "image/svg+xml"}})
        types.push_back({extension, {type}, false, {}});
    return types;
}

// Appends in order and skips items already present, so the first occurrence fixes each item's
// position.
void AddOnce(std::vector<std::string>& list, const std::vector<std::string>& items)
{
    for (const std::string& item : items)
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
}

// Escapes the characters that matter in element text and double-quoted attributes; apostrophes
// pass unchanged because every attribute written here uses double quotes.
std::string EscapeXml(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

const std::vector<TDesktopFileType>& DesktopFileTypes()
{
    // Built on the first call and initialised once even with concurrent first calls; the returned
    // reference stays valid until the program ends.
    static const std::vector<TDesktopFileType> types = MakeTypes();
    return types;
}

const TDesktopFileType* FindDesktopFileType(std::string_view extension)
{
    // Linear search in table order; with duplicate extensions the first row is returned.
    for (const TDesktopFileType& type : DesktopFileTypes())
        if (SameText(type.Extension, extension))
            return &type;
    return nullptr;
}

std::vector<std::string> IconContainerMimeTypes()
{
    std::vector<std::string> types;
    for (const TIconContainerKindInfo& kind : IconContainerKinds())
        if (kind.CanRead())
            AddOnce(types, kind.MimeTypes);
    return types;
}

std::vector<std::string> DesktopEntryMimeTypes()
{
    std::vector<std::string> types = IconContainerMimeTypes();
    for (const TDesktopFileType& type : DesktopFileTypes())
        if (!IconContainerKindOfName(type.Extension))
            AddOnce(types, type.MimeTypes);
    return types;
}

std::string MimePackageText(const std::vector<std::string>& extensions)
{
    // The declared types in order, each with the globs of its extensions. A
    // type of our own has one name, so only the main one is declared.
    std::vector<std::pair<const TDesktopFileType*, std::vector<std::string>>> declared;
    // Unknown and undeclared extensions are skipped; extensions sharing a main type merge under
    // the first one's row, so two such extensions give one mime-type element with two globs.
    for (const std::string& extension : extensions) {
        const TDesktopFileType* type = FindDesktopFileType(extension);
        if (type == nullptr || !type->Declared)
            continue;
        const auto same = std::find_if(declared.begin(), declared.end(), [type](const auto& entry) {
            return entry.first->MimeTypes.front() == type->MimeTypes.front();
        });
        // The glob is built from the row's extension in lower case, so ".GC" passed in gives
        // "*.gc".
        const std::string glob = "*" + AsciiLowerCase(type->Extension);
        if (same == declared.end())
            declared.push_back({type, {glob}});
        else
            AddOnce(same->second, {glob});
    }
    // Nothing at all, not even the XML header, when no extension was declared.
    if (declared.empty())
        return {};
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const auto& [type, globs] : declared) {
        // Only the row's main type is written, described by its comment; further entries of
        // MimeTypes are not emitted.
        text += "  <mime-type type=\"" + EscapeXml(type->MimeTypes.front()) + "\">\n"
                "    <comment>" + EscapeXml(type->Comment) + "</comment>\n";
        for (const std::string& glob : globs)
            text += "    <glob pattern=\"" + EscapeXml(glob) + "\"/>\n";
        text += "  </mime-type>\n";
    }
    return text + "</mime-info>\n";
}

std::string MimePackageText()
{
    // Every row's extension is passed; the overload above filters out the undeclared ones.
    std::vector<std::string> extensions;
    for (const TDesktopFileType& type : DesktopFileTypes())
        extensions.push_back(type.Extension);
    return MimePackageText(extensions);
}

} // namespace gs
