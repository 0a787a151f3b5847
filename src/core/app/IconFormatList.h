#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageProcessingPrimitives.h"
#include "core/imaging/ImageWriteOptions.h"

#include <string>
#include <vector>

namespace gs {

class TCustomIniFile;
class TSkinFile;

// The rules of the formats panel of an icon document's window: which rows it
// lists, how tall they are and how their captions are coloured, when a format
// may be deleted, and what is exported and copied. The panel itself only shows
// them.

// The panel's settings section and its list background choices.
inline constexpr const char* IconSelectorSection = "TIconSelectorForm";
enum TFormatListBackground : int {
    flbDialog = 0,   // the dialog face colour, with the dialog text colour
    flbDesktop = 1,  // the desktop colour
    flbWindow = 2,   // the window colour (the default)
    flbCustom = 3,   // a colour the user chose
};

// Rows of fixed pictures are this tall; true-size rows are never taller
// than the maximum.
inline constexpr int FixedFormatRowHeight = 56;
inline constexpr int MaxFormatRowHeight = 255;
// Fixed pictures are shown at this size.
inline constexpr int FixedFormatPictureSize = 32;

// The sections shown as rows: every section whose name begins with "Icon"
// (any case), so the Source section is never one. They come in the order of
// an opened icon's formats, deepest and largest first, so that formats added
// later take their places at once; equal ones keep their document order.
std::vector<std::string> IconFormatSections(const TSkinFile& document);

// The format that stands for the whole icon at `side` pixels, as a window's
// or a tab's icon: the one of that width, else the nearest width (the larger
// of two equally near, since shrinking keeps more detail), the deepest of
// equal widths. Empty when the document has no format with a width.
std::string NearestFormatSection(const TSkinFile& document, int side);

// The caption of a row: the section's Name ("32 x 32 - Windows XP"), or the
// section name when it has none.
std::string FormatCaption(const TSkinFile& document, const std::string& section);

// The row height: min(picture height + 24, 255) for a true-size picture;
// 56 in fixed mode or without a picture (a height of 0).
int FormatRowHeight(bool trueSize, int pictureHeight);

// Where a row draws its picture: horizontally centred, 4 pixels below the
// row's top, scaled down when it is larger than the room the row gives it
// (the row's width less 4 pixels each side, and the height above the caption
// band, which takes the row's last 20 pixels). `row` and the result have
// exclusive right and bottom edges.
TRect FormatPictureRect(const TRect& row, int pictureWidth, int pictureHeight);

// The picture a row draws: the format's picture in true-size mode, else the
// picture scaled to 32 x 32 by nearest neighbour.
TBitmap FormatRowPicture(const TBitmap& picture, bool trueSize);

// The caption colour over the list background: on the desktop colour and a
// custom colour, white when the background's lightness is below 121 and black
// otherwise; on the dialog and window colours the system's text colour.
TColor FormatCaptionColour(int backgroundType, TColor background, TColor systemText);

// Reads and writes [TIconSelectorForm] BackgroundType (default 2, the window
// colour) and BackgroundColor.
struct TFormatListSettings {
    int BackgroundType = flbWindow;
    TColor BackgroundColor = 0xFFFFFF;
};
TFormatListSettings ReadFormatListSettings(const TCustomIniFile& settings, TColor defaultColour);
void WriteFormatListSettings(TCustomIniFile& settings, const TFormatListSettings& values);

// Deletes a format after the user agreed: only while the document holds more
// than two sections (Source and at least two formats), so that the last
// format of an icon stays. True when the section was erased.
bool DeleteIconFormat(TSkinFile& document, const std::string& section);

// The pictures of the document's work folder that a format can show: its
// BMP, TGA, JPEG and PNG files, by name in name order.
std::vector<std::string> WorkFolderPictures(const TSkinFile& document);

// Points a format at another picture of the work folder (a name from
// WorkFolderPictures): its Image key names the file and its Width, Height,
// HashCode and Name follow the picture's size at the format's depth. False,
// changing nothing, for a name with a folder part or a file that is not a
// readable picture.
bool PointFormatAtPicture(TSkinFile& document, const std::string& section, const std::string& fileName);

// "Remove Alpha": the format's picture loses its transparency, becomes a
// 24-bit picture and is written over its file with `options`. False when the
// format has no picture. Throws what writing the file throws.
bool RemoveFormatAlpha(TSkinFile& document, const std::string& section, const TImageWriteOptions& options);

// The filters of the export dialog, in the order their 1-based indices count,
// and the one chosen at first (PNG).
const std::vector<std::string>& ExportImageFilters();
inline constexpr int ExportDefaultFilter = 2;

// The file an export writes: the chosen name when it ends in a known image
// extension, else the name with the extension of the chosen filter (".png"
// for the first two, ".bmp", ".tga", ".jpg").
std::string ExportImageFileName(const std::string& chosenName, int filterIndex);

// The copy of a format's picture that an export writes to `fileName`: for a
// BMP file, pixels with alpha below 127 become fuchsia and the copy has 24
// bits; other kinds keep the picture as it is.
TBitmap PictureForExport(const TBitmap& picture, const std::string& fileName);

// The picture put on the clipboard: pixels with alpha below 128 become white.
TBitmap PictureForClipboard(const TBitmap& picture);

// The format's PNG file, which the clipboard receives as text beside the picture.
std::string FormatPictureFile(const TSkinFile& document, const std::string& section);

} // namespace gs
