#pragma once

#include "core/base/BasicTypes.h"
#include "core/imaging/Bitmap.h"

#include <array>

namespace gs {

// Alpha-channel operations on bitmaps. Those that say so convert the bitmap
// to 32 bit first (formats without alpha become opaque); rectangles have
// exclusive Right and Bottom and are clipped to the bitmap.

// Converts to 32 bit and makes every pixel opaque.
void SetAlphaOpaque(TBitmap& bitmap);
// Converts to 32 bit and adds delta to every alpha, clamped to 0..255.
void AddToAlpha(TBitmap& bitmap, int delta);
// Converts to 32 bit and makes the pixels of the rectangle fully transparent.
void ClearAlphaInRect(TBitmap& bitmap, TRect rect);
// Converts to 32 bit; alpha 0 where B, G, R equal the key colour's exactly,
// else 255.
void AlphaFromColourKey(TBitmap& bitmap, TColor key);
// Converts to 32 bit; alpha 0 where the mask's pixel at the same place is
// white, else 255 (also where the mask is smaller than the bitmap).
void AlphaFromMask(TBitmap& bitmap, const TBitmap& mask);
// Makes the target 32 bit with alpha 255 where the source's alpha is at least
// 128 and 0 elsewhere, over the area both bitmaps cover; colours stay.
// Throws EAssertionFailed ("Assertion failure") for a source that is not 32 bit.
void ThresholdAlphaCopy(TBitmap& target, const TBitmap& source);
// In a 32-bit bitmap, paints every pixel whose alpha is below the threshold
// fuchsia (or white); alpha stays. Other formats are left alone.
void FlattenTransparent(TBitmap& bitmap, int threshold, bool fuchsia);

// Copies (blend false) or alpha-composites (blend true) the source, with the
// source rectangle's top-left on the destination rectangle's top-left, into
// the destination pixels inside both the clip and destination rectangles and
// inside both bitmaps. The destination works in 32 bit and gets a 24 or
// 32-bit format back; any other format ends as 32 bit when the source had
// 32 bits per pixel, else 24 bit. The source is not changed.
// Throws ERangeError when a blended channel falls outside 0..255.
void CompositeRect(const TBitmap& source, TBitmap& destination, TRect sourceRect, bool blend, TRect clipRect,
                   TRect destinationRect);

// Windows-style MulDiv: a*b/c rounded to nearest, halves away from zero;
// -1 when c is 0.
int MulDiv(int a, int b, int c);

// How PaintImage places one frame of a source on a destination.
struct TPaintImageArgs {
    // Margins of the frame kept at their own size at the edges (clamped to
    // 0 and to the frame's size).
    int LeftMargin = 0;
    int RightMargin = 0;
    int TopMargin = 0;
    int BottomMargin = 0;
    // Tile (1) or stretch (0) the left, top, right and bottom edges between
    // the corners; -1 chooses by mode (1: all, 2: top and bottom,
    // 3: left and right, others: none).
    std::array<int, 4> TileEdges = {-1, -1, -1, -1};
    int X = 0;
    int Y = 0;
    // 0 copies the pixels, 1 blends them with Opacity, 2 blends them with
    // their own alpha times Opacity; -1 means 1 below opacity 254, else 0.
    // 2 with a source that is not 32 bit counts as 1.
    int AlphaMode = 2;
    int Opacity = 255;
    // 0..12 plus the flag PaintKeepSize. 6 centres the frame on the
    // destination (offset by X, Y); 10 and 12 leave the inner area (inside
    // the margins) untouched; every other mode stretches the inner area to
    // the target. 5 draws at the frame's own size.
    int Mode = 0;
    int FrameCount = 1;
    // 1-based, limited to 1..FrameCount.
    int FrameIndex = 1;
    // 0 single image, 1 frames stacked vertically, 2 frames side by side.
    int FrameLayout = 0;
    // Target size: -1 the frame's own, below -1 the destination's current.
    int Width = -1;
    int Height = -1;
};

// The mode flag that keeps the destination's size; without it the
// destination is resized to the target's width and height (except mode 6).
inline constexpr int PaintKeepSize = 32;
// Mode 37: the frame at its own size at (X, Y), destination size kept.
inline constexpr int PaintNaturalSize = 5 | PaintKeepSize;
// Mode 1: the frame stretched to Width x Height at (X, Y), destination
// resized to Width x Height.
inline constexpr int PaintStretched = 1;

// Paints one frame of the source onto the destination as the arguments say,
// stretching with nearest pixels and blending in straight alpha. Returns
// whether painting took place: false for an empty source or an empty target
// rectangle. Never throws for bad arguments; reentrant.
bool PaintImage(const TBitmap& source, TBitmap& destination, const TPaintImageArgs& args);

// Fills the rectangle (clipped to the bitmap) with a gradient from one colour
// to the other, left to right or, with vertical, top to bottom; 32-bit
// pixels become opaque. Returns false when nothing was filled.
bool GradientFillRect(TBitmap& bitmap, TRect rect, TColor from, TColor to, bool vertical);

} // namespace gs
