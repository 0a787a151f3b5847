#pragma once

#include "core/imaging/Bitmap.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gs::artwork {

// The pictures installed with the program: the "none" picture, the empty
// icon and the empty cursor in Template/, the overlays in IconOverlays/ and the backgrounds
// in IconBackgrounds/ (256 x 256 PNG files with alpha); the command glyphs
// in Glyphs/<size>/<theme name>.png; the program's icon as "glyphsmith.ico"
// and as the PNG files of the desktop's icon theme under icons/hicolor/; the
// splash picture as "gsmsplsh.dat".

inline constexpr int ArtworkSize = 256;
// The glyph sizes of the small (23-pixel) and the big (27-pixel) tool-bar buttons.
inline constexpr int SmallGlyphSize = 16;
inline constexpr int BigGlyphSize = 20;
inline constexpr int ProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
inline constexpr const char* ProgramIconName = "glyphsmith";
inline constexpr const char* ProgramIconFile = "glyphsmith.ico";
// The start-up and about picture, a PNG file whatever its name says.
inline constexpr const char* SplashFile = "gsmsplsh.dat";
inline constexpr int SplashWidth = 500;
inline constexpr int SplashHeight = 320;

// Paths of every file the generator writes, relative to the data folder,
// with "/" as delimiter.
std::vector<std::string> ArtworkFiles();
// Paths of the 256-pixel stock pictures among them.
std::vector<std::string> ArtworkPictures();

// The names of the command glyphs: the desktop theme's standard names.
std::vector<std::string> GlyphNames();
// "Glyphs/<size>/<name>.png".
std::string GlyphFile(const std::string& name, int size);
// The glyph at `size` pixels. Throws std::invalid_argument for an unknown name.
TBitmap PaintGlyph(const std::string& name, int size);
// "icons/hicolor/<size>x<size>/apps/glyphsmith.png".
std::string ProgramIconPicture(int size);
// The program's icon at `size` pixels (16 to 256). Throws std::invalid_argument otherwise.
TBitmap PaintProgramIcon(int size);

// The splash picture, SplashWidth x SplashHeight, opaque.
TBitmap PaintSplash();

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
