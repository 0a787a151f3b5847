#pragma once

#include "core/imaging/Bitmap.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gs::artwork {

// The stock pictures installed with the program: the "none" picture and the
// empty icon in Template/, the overlays in IconOverlays/ and the backgrounds
// in IconBackgrounds/. All pictures are 256 x 256 PNG files with alpha.

inline constexpr int ArtworkSize = 256;

// Paths of every file the generator writes, relative to the data folder,
// with "/" as delimiter.
std::vector<std::string> ArtworkFiles();
// Paths of the PNG pictures among them.
std::vector<std::string> ArtworkPictures();

// The picture of one PNG file of the list. Throws std::invalid_argument for
// a path that is not in it.
TBitmap PaintArtwork(const std::string& relativePath);
// The bytes of one file of the list. Throws std::invalid_argument for a path
// that is not in it.
std::string MakeArtworkFile(const std::string& relativePath);

// Writes every file of the list below `dataFolder`, creating the
// sub-folders. Throws EFileError when a file cannot be written.
void WriteArtwork(const std::filesystem::path& dataFolder);

} // namespace gs::artwork
