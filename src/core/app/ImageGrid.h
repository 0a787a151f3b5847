#pragma once

#include "core/imaging/ImageProcessingPrimitives.h"

namespace gs {

class TCustomIniFile;

// The rules of the zoomable image grid that shows a format enlarged by a
// whole number over a background, with a pixel grid at high magnification.

// Backgrounds of the grid, numbered as the icon preview stores them.
enum TGridBackground : int {
    gbCheckers = 0, // the checkerboard
    gbDialog = 1,   // the dialog face colour
    gbDesktop = 2,  // the desktop colour
    gbWindow = 3,   // the window colour
    gbCustom = 4,   // a colour the user chose
};

// The checkerboard tile: 8 x 8 white, with the 4 x 4 quarters at (4, 0) and
// (0, 4) light grey.
inline constexpr int CheckerTileSize = 8;
inline constexpr TColor CheckerLightGrey = 0xDDDDDD;
TColor CheckerColourAt(int x, int y);

// The pixel grid is drawn only above this magnification.
inline constexpr int PixelGridMinimumFactor = 6;
inline constexpr int MaxMagnification = 32;

// The magnification that fits an image into an outer size with a border on
// every side: per direction max(1, (size - 2 * border) div image size), the
// smaller of the two, so the image is never distorted.
int FitMagnification(int outerWidth, int outerHeight, int imageWidth, int imageHeight, int border);

// The size at which a picture of `size` is shown in `room`: its own size when
// it fits, else scaled down to fit, keeping its shape (at least 1 x 1). A
// picture is never enlarged; nothing fits an empty room.
TPoint ShrinkToFit(TPoint size, TPoint room);

// Whether the pixel grid shows: it is switched on and the factor is above 5.
bool ShowsPixelGrid(bool gridOn, int factor);

// The zoom panel: the square around the cursor that is stretched over the
// panel, ±(panel size / divisor) each way, the divisor 4, 8 or 16 for the
// magnifications 2, 4 and 8 (index 0, 1, 2; any other index counts as 0).
TRect ZoomSourceRect(TPoint cursor, int panelWidth, int panelHeight, int magnificationIndex);

// The icon preview's settings, [TPreviewIconForm] ShowGrid (default true),
// BackgroundType (default the checkerboard), BackgroundColor, and Zoom (0 fits
// the picture to the panel, 1 to 32 is a fixed magnification).
inline constexpr const char* PreviewIconSection = "TPreviewIconForm";
struct TPreviewSettings {
    bool ShowGrid = true;
    int BackgroundType = gbCheckers;
    TColor BackgroundColor = clFuchsia;
    int Zoom = 0;
};
TPreviewSettings ReadPreviewSettings(const TCustomIniFile& settings, TColor defaultColour);
void WritePreviewSettings(TCustomIniFile& settings, const TPreviewSettings& values);

} // namespace gs
