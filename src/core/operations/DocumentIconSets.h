#pragma once

#include "core/operations/IconThemeExport.h"
#include "core/operations/WebIconSet.h"

#include <string>
#include <vector>

// The icon sets of other systems made from the icon document the editor
// shows: the sizes of an icon theme and a web site's icons.
namespace gs {

class TSkinFile;

// Writes the document's square formats as the icon-theme tree below
// `folder`, with the drawing when the document's source is an SVG file.
// Returns the sides the hicolor theme has no folder for. Throws ERangeError
// for a document without formats, a name or context that cannot be used, EFileError when a file cannot be
// written, and what making a size throws.
std::vector<int> ExportIconTheme(TSkinFile& document, const std::string& folder, TIconThemeRequest request);

// Writes the web icons made from the document's formats into `folder` and
// returns the <link> lines that name them. Throws as ExportIconTheme.
std::string ExportWebIcons(TSkinFile& document, const std::string& folder, TWebIconRequest request);

} // namespace gs
