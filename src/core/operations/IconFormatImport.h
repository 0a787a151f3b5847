#pragma once

#include "core/imaging/ImageWriteOptions.h"
#include "core/operations/ImportSubIcon.h"

#include <string>

namespace gs {

class TSkinFile;

// The section of an icon document whose HashCode is the item's hash key
// (compared without regard to case); empty when there is none.
std::string FindFormatSection(const TSkinFile& document, const TSubIconItem& item);

// Makes every format the choices name from the picture and stores each into
// the icon document: over the section that already holds that format, or
// into a new section Icon<n> with the first free number. The format's PNG
// file Icon<n>.png is written into the document's image folder with
// `writeOptions`. Returns the sections written, in the order of the formats.
// Throws what writing the pictures throws.
std::vector<std::string> StoreFormats(TSkinFile& document, const TPicture& picture, const TImportChoices& choices,
                                      const TImageWriteOptions& writeOptions);

} // namespace gs
