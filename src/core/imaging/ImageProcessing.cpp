/*
 * Implements the alpha-channel operations through one pixel-walking template. Most functions first
 * force the bitmap to 32 bit with MakeThirtyTwoBit, then hand ForEachPixel a small lambda that
 * reads or writes byte 3, the alpha, of each B, G, R, A pixel. The clipped form of ForEachPixel
 * steps a raw pointer 4 bytes at a time, so callers must have clipped the rectangle and made the
 * bitmap 32 bit before calling it. FlattenTransparent changes colour bytes instead and leaves
 * non-32-bit bitmaps alone.
 */
#include "core/imaging/ImageProcessing.h"

#include "core/imaging/ImageProcessingPrimitives.h"
#include "core/imaging/ImagingErrors.h"

#include <algorithm>
#include <cstdint>

namespace gs {

namespace {

// Runs worker(pixel, x, y) on every B, G, R, A pixel of a 32-bit bitmap inside
// the columns and rows given (already clipped), row by row.
template <typename Worker>
void ForEachPixel(TBitmap& bitmap, int left, int top, int right, int bottom, Worker worker)
{
    for (int y = top; y < bottom; ++y) {
        // The row pointer starts at the left column's byte offset. The offset is computed in
        // size_t rather than int.
        std::uint8_t* pixel = bitmap.ScanLine(y) + 4 * static_cast<std::size_t>(left);
        for (int x = left; x < right; ++x, pixel += 4)
            worker(pixel, x, y);
    }
}

template <typename Worker>
void ForEachPixel(TBitmap& bitmap, Worker worker)
{
    // With the bitmap's own bounds no clipping is needed.
    ForEachPixel(bitmap, 0, 0, bitmap.Width(), bitmap.Height(), worker);
}

// pfDevice shares the 32-bit layout and is accepted as it is.
void MakeThirtyTwoBit(TBitmap& bitmap)
{
    if (bitmap.BitsPerPixel() != 32)
        bitmap.SetPixelFormat(pf32bit);
}

} // namespace

void SetAlphaOpaque(TBitmap& bitmap)
{
    // Formats without alpha come out opaque from the conversion, and the loop then overwrites
    // every alpha anyway.
    MakeThirtyTwoBit(bitmap);
    ForEachPixel(bitmap, [](std::uint8_t* pixel, int, int) { pixel[3] = 255; });
}

void AddToAlpha(TBitmap& bitmap, int delta)
{
    MakeThirtyTwoBit(bitmap);
    // Clamped first, so that a huge delta cannot overflow the sum.
    const int step = std::clamp(delta, -255, 255);
    ForEachPixel(bitmap, [step](std::uint8_t* pixel, int, int) {
        // pixel[3] promotes to int, so the sum lies in -255..510 before clamping; alpha 200 with
        // step 100 gives 300, stored as 255.
        pixel[3] = static_cast<std::uint8_t>(std::clamp(pixel[3] + step, 0, 255));
    });
}

void ClearAlphaInRect(TBitmap& bitmap, TRect rect)
{
    // The conversion happens even when the rectangle turns out to miss the bitmap.
    MakeThirtyTwoBit(bitmap);
    const int left = std::max(rect.Left, 0);
    const int top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, bitmap.Width());
    const int bottom = std::min(rect.Bottom, bitmap.Height());
    // An inverted rectangle, or one lying wholly outside the bitmap, leaves no pixels after
    // clipping.
    if (left >= right || top >= bottom)
        return;
    ForEachPixel(bitmap, left, top, right, bottom, [](std::uint8_t* pixel, int, int) { pixel[3] = 0; });
}

void AlphaFromColourKey(TBitmap& bitmap, TColor key)
{
    MakeThirtyTwoBit(bitmap);
    const TBGRTriple k = ColorToBGR(key);
    ForEachPixel(bitmap, [k](std::uint8_t* pixel, int, int) {
        // Only an exact byte match counts, so a colour one step off the key stays opaque.
        const bool isKey = pixel[0] == k.Blue && pixel[1] == k.Green && pixel[2] == k.Red;
        pixel[3] = isKey ? 0 : 255;
    });
}

void AlphaFromMask(TBitmap& bitmap, const TBitmap& mask)
{
    MakeThirtyTwoBit(bitmap);
    // A 24-bit copy lets every mask format be read the same way.
    TBitmap rgbMask = mask;
    // Only the copy is converted; the caller's mask is untouched.
    rgbMask.SetPixelFormat(pf24bit);
    const int maskWidth = rgbMask.Width();
    const int maskHeight = rgbMask.Height();
    const std::uint8_t* maskRow = nullptr;
    ForEachPixel(bitmap, [&](std::uint8_t* pixel, int x, int y) {
        // The mask row is fetched once per row at x == 0, which the whole-bitmap walk visits
        // first. Rows below the mask's height get null and so stay opaque.
        if (x == 0)
            maskRow = y < maskHeight ? rgbMask.ScanLine(y) : nullptr;
        // Columns beyond the mask's width also yield null, hence alpha 255.
        const std::uint8_t* m = maskRow != nullptr && x < maskWidth ? maskRow + 3 * static_cast<std::size_t>(x) : nullptr;
        const bool white = m != nullptr && m[0] == 255 && m[1] == 255 && m[2] == 255;
        pixel[3] = white ? 0 : 255;
    });
}

void ThresholdAlphaCopy(TBitmap& target, const TBitmap& source)
{
    // The check runs before the target is converted, so a throw leaves the target unchanged.
    if (source.BitsPerPixel() != 32)
        throw EAssertionFailed("Assertion failure");
    MakeThirtyTwoBit(target);
    const int width = std::min(target.Width(), source.Width());
    const int height = std::min(target.Height(), source.Height());
    ForEachPixel(target, 0, 0, width, height, [&source](std::uint8_t* pixel, int x, int y) {
        const std::uint8_t alpha = source.ScanLine(y)[4 * static_cast<std::size_t>(x) + 3];
        // Source alpha 127 becomes 0 and 128 becomes 255.
        pixel[3] = alpha >= 128 ? 255 : 0;
    });
}

void FlattenTransparent(TBitmap& bitmap, int threshold, bool fuchsia)
{
    if (bitmap.BitsPerPixel() != 32)
        return;
    const TBGRTriple flat = ColorToBGR(fuchsia ? clFuchsia : clWhite);
    ForEachPixel(bitmap, [threshold, flat](std::uint8_t* pixel, int, int) {
        // The test is strictly below, so threshold 0 changes nothing and a threshold above 255
        // repaints every pixel.
        if (pixel[3] < threshold) {
            pixel[0] = flat.Blue;
            pixel[1] = flat.Green;
            pixel[2] = flat.Red;
        }
    });
}

} // namespace gs
