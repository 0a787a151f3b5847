// Writes the installed files that name the program's file types from the
// program's own tables, so that they always agree with what it opens:
//
//   glyphsmith-desktop-files TEMPLATE OUTPUT
//       copies TEMPLATE, putting the desktop entry's list of MIME types in
//       place of %MIME_TYPES%, the icon containers' types (for the
//       thumbnailer) in place of %ICON_CONTAINER_MIME_TYPES% and one
//       AppStream <mediatype> line per icon container type in place of a
//       line holding %MEDIA_TYPES%;
//   glyphsmith-desktop-files --mime-package OUTPUT
//       writes the shared-mime-info package of the program's own types.

#include "core/app/DesktopFileTypes.h"
#include "core/base/FileReading.h"
#include "core/base/SafeSave.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::string_view MimeTypesMark = "%MIME_TYPES%";
constexpr std::string_view MediaTypesMark = "%MEDIA_TYPES%";
constexpr std::string_view ContainerTypesMark = "%ICON_CONTAINER_MIME_TYPES%";

void Replace(std::string& text, std::string_view mark, const std::string& value)
{
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}

// The line holding the mark becomes one line per type, indented like it.
void ReplaceMediaTypeLine(std::string& text)
{
    const std::size_t at = text.find(MediaTypesMark);
    if (at == std::string::npos)
        return;
    const std::size_t lineStart = text.rfind('\n', at) + 1;
    const std::size_t lineEnd = text.find('\n', at);
    const std::string indent = text.substr(lineStart, at - lineStart);
    std::string lines;
    for (const std::string& type : gs::IconContainerMimeTypes())
        lines += indent + "<mediatype>" + type + "</mediatype>\n";
    text.replace(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd + 1 - lineStart, lines);
}

// A key file's list: each type followed by ';'.
std::string TypeList(const std::vector<std::string>& types)
{
    std::string list;
    for (const std::string& type : types)
        list += type + ";";
    return list;
}

std::string FilledTemplate(const std::string& templatePath)
{
    std::string text = gs::ReadWholeFile(templatePath);
    Replace(text, MimeTypesMark, TypeList(gs::DesktopEntryMimeTypes()));
    Replace(text, ContainerTypesMark, TypeList(gs::IconContainerMimeTypes()));
    ReplaceMediaTypeLine(text);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: glyphsmith-desktop-files TEMPLATE OUTPUT | --mime-package OUTPUT\n";
        return 2;
    }
    const std::string first = argv[1];
    try {
        gs::SaveFileAtomically(argv[2], first == "--mime-package" ? gs::MimePackageText() : FilledTemplate(first));
    } catch (const std::exception& error) {
        std::cerr << "glyphsmith-desktop-files: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
