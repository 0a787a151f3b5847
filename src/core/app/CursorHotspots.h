#pragma once

#include "core/base/BasicTypes.h"

#include <string>

namespace gs {

class TSkinFile;

// The rules of the hot spots of a cursor document: the pixel of each format
// that points. A format keeps its hot spot in the keys HotspotX and HotspotY
// of its section; a format without them points with its top-left pixel. A
// hot spot always lies inside its format's picture.

inline constexpr const char* HotspotXKey = "HotspotX";
inline constexpr const char* HotspotYKey = "HotspotY";

// Whether the document is saved as a cursor: a ".cur" file or a frame of an
// animated cursor (any case).
bool IsCursorDocument(const TSkinFile& document);

// The point moved into a picture of that size: each coordinate between 0 and
// the size less one (0 for an empty size).
TPoint ClampHotspot(TPoint hotspot, int width, int height);

// The hot spot of a format of one size carried to a format of another: each
// coordinate scaled by the ratio of the sizes, rounded down, so that the top
// left pixel stays the top left pixel, and clamped into the new size.
TPoint ScaleHotspot(TPoint hotspot, int fromWidth, int fromHeight, int toWidth, int toHeight);

// A format's hot spot as it is shown and edited, and the size of the format.
struct TFormatHotspot {
    TPoint Hotspot;
    int Width = 0;
    int Height = 0;
};
// The size is the picture's, or the format's Width and Height when the
// picture cannot be read; the hot spot is what the keys say (0 where one is
// missing) clamped into that size.
TFormatHotspot FormatHotspot(TSkinFile& document, const std::string& section);

// Moves the hot spot of a format of a cursor document to `point`, clamped
// into the format. When it changes, both keys are written (the document
// becomes modified) and the bound window redraws its previews. False, and
// nothing written, for a document that is not a cursor or a point that
// leaves the hot spot where it is.
bool MoveHotspot(TSkinFile& document, const std::string& section, const TPoint& point);

// Brings the hot spots of a cursor document in line after its formats
// changed (imports, pictures edited outside): a format without hot-spot keys
// takes the hot spot of the largest format that has them (the first of
// several as large), scaled to its size; a hot spot that a smaller picture
// left outside is clamped into it. Only hot spots that change are written,
// so a document whose formats all point with their top-left pixel stays as
// it is. Nothing for a document that is not a cursor. True when it wrote.
bool SettleHotspots(TSkinFile& document);

} // namespace gs
