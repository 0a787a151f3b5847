#pragma once

#include <string>

class QWidget;

namespace gs {

class TSkinFile;
struct DocumentServices;

// The commands on one format that both the formats panel and the icon
// preview offer.

// Asks for a file (the export dialog, PNG chosen, in the folder last used for
// pictures, named after the document) and writes the format's picture there;
// a name without a known image extension gets the chosen filter's, BMP files
// get fuchsia for transparency, and an existing file is replaced, after the
// user agreed, only by the complete new one. False when cancelled, refused
// or failed (failures are told).
bool ExportFormatAsImage(QWidget* parent, TSkinFile& document, const std::string& section,
                         DocumentServices& services);

// Puts the format's picture (white where it is transparent) and the path of
// its PNG file on the clipboard; false when the format has no picture.
bool CopyFormatToClipboard(TSkinFile& document, const std::string& section);

} // namespace gs
