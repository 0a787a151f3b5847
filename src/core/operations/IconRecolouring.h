#pragma once

#include "core/imaging/ImageProcessingRecolour.h"
#include "core/imaging/ImageWriteOptions.h"
#include "core/operations/CheckedBitmapLists.h"

#include <string>
#include <vector>

namespace gs {

class TSkinFile;

// Recolours every format of each checked entry in place with the settings
// (and the process-wide saturation tolerance). Unchecked entries and entries
// without formats are left alone; the lists stay the caller's. Returns the
// number of entries recoloured.
int RecolourCheckedLists(TCheckedBitmapLists& entries, const RecolourSettings& settings);

// The format sections of an icon document that its live colourisation
// applies to: every section Icon0 to Icon100 with a readable picture, or only
// the selected one when the colourisation is limited to the selected image.
std::vector<std::string> ColorizedFormatSections(TSkinFile& document);

// Writes the document's live colourisation into its formats: each format's
// picture is recoloured and saved over its file in the work folder, the
// image cache reads the pictures again, the document becomes modified and
// its live colourisation is reset, so that the views do not recolour the
// written pictures a second time. Returns the sections written; nothing is
// done (and nothing returned) while the colourisation is not active. Throws
// what writing a picture throws; the formats written before stay written.
std::vector<std::string> ApplyDocumentColorization(TSkinFile& document, const TImageWriteOptions& writeOptions);

} // namespace gs
