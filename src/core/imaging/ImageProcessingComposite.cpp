#include "core/imaging/ImageProcessing.h"

#include "core/imaging/ImageProcessingPrimitives.h"
#include "core/imaging/ImagingErrors.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace gs {

namespace {

// What CompositeRect does to one pixel.
struct TCompositeArgs {
    bool Blend = false;
    bool SourceHasAlpha = true;
};

std::uint8_t CheckedChannel(int value)
{
    if (value < 0 || value > 255)
        throw ERangeError("Channel value out of range: " + std::to_string(value));
    return static_cast<std::uint8_t>(value);
}

// d and s are B, G, R, A. The destination's colour moves towards the source's
// by the part of the destination's alpha that exceeds the source's, and the
// result is at least as opaque as either.
void CompositePixel(std::uint8_t* d, const std::uint8_t* s, const TCompositeArgs& args)
{
    if (!args.Blend) {
        std::copy(s, s + 4, d);
        return;
    }
    if (s[0] == 255 && s[1] == 0 && s[2] == 255)
        return;
    if (s[3] == 255 || !args.SourceHasAlpha) {
        std::copy(s, s + 4, d);
        return;
    }
    if (s[3] == 0)
        return;
    const int k = std::max(0, d[3] - s[3]);
    for (int channel = 0; channel < 3; ++channel) {
        if (k == 0)
            d[channel] = s[channel];
        else
            d[channel] = CheckedChannel(s[channel] + MulDiv(d[channel] - s[channel], k, 255));
    }
    d[3] = std::max(d[3], s[3]);
}

// [first, last) of destination columns or rows that lie in the clip and
// destination ranges, inside the destination and whose source counterpart
// (shifted by offset) lies inside the source. 64-bit, so extreme rectangles
// cannot overflow.
struct TSpan {
    std::int64_t First = 0;
    std::int64_t Last = 0;
};

TSpan CompositeSpan(int clipFirst, int clipLast, int destFirst, int destLast, int destSize, std::int64_t offset,
                    int sourceSize)
{
    TSpan span;
    span.First = std::max<std::int64_t>({clipFirst, destFirst, 0, offset});
    span.Last = std::min<std::int64_t>({clipLast, destLast, destSize, offset + sourceSize});
    return span;
}

} // namespace

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t magnitude = (2 * std::llabs(product) + std::llabs(c)) / (2 * std::llabs(c));
    const bool negative = (product < 0) != (c < 0);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void CompositeRect(const TBitmap& source, TBitmap& destination, TRect sourceRect, bool blend, TRect clipRect,
                   TRect destinationRect)
{
    const bool sourceHad32 = source.BitsPerPixel() == 32;
    TBitmap convertedSource;
    const TBitmap* src = &source;
    if (!sourceHad32) {
        convertedSource = source;
        convertedSource.SetPixelFormat(pf32bit);
        src = &convertedSource;
    }
    const TPixelFormat destinationFormat = destination.PixelFormat();
    // Converting to 32 bit makes the pixels opaque, which blending needs.
    if (destination.BitsPerPixel() != 32)
        destination.SetPixelFormat(pf32bit);

    // Destination = source + offset.
    const std::int64_t offsetX = static_cast<std::int64_t>(destinationRect.Left) - sourceRect.Left;
    const std::int64_t offsetY = static_cast<std::int64_t>(destinationRect.Top) - sourceRect.Top;
    const TSpan columns = CompositeSpan(clipRect.Left, clipRect.Right, destinationRect.Left, destinationRect.Right,
                                        destination.Width(), offsetX, src->Width());
    const TSpan rows = CompositeSpan(clipRect.Top, clipRect.Bottom, destinationRect.Top, destinationRect.Bottom,
                                     destination.Height(), offsetY, src->Height());
    const TCompositeArgs args{blend, sourceHad32};
    for (std::int64_t y = rows.First; y < rows.Last; ++y) {
        std::uint8_t* d = destination.ScanLine(static_cast<int>(y)) + 4 * columns.First;
        const std::uint8_t* s = src->ScanLine(static_cast<int>(y - offsetY)) + 4 * (columns.First - offsetX);
        for (std::int64_t x = columns.First; x < columns.Last; ++x, d += 4, s += 4)
            CompositePixel(d, s, args);
    }

    if (destinationFormat == pf24bit || destinationFormat == pf32bit)
        destination.SetPixelFormat(destinationFormat);
    else
        destination.SetPixelFormat(sourceHad32 ? pf32bit : pf24bit);
}

bool GradientFillRect(TBitmap& bitmap, TRect rect, TColor from, TColor to, bool vertical)
{
    const int left = std::max(rect.Left, 0);
    const int top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, bitmap.Width());
    const int bottom = std::min(rect.Bottom, bitmap.Height());
    if (left >= right || top >= bottom)
        return false;
    const TPixelFormat format = bitmap.PixelFormat();
    const bool trueColour = bitmap.BitsPerPixel() >= 24;
    if (!trueColour)
        bitmap.SetPixelFormat(pf32bit);
    const int bytesPerPixel = bitmap.BitsPerPixel() / 8;
    const TBGRTriple first = ColorToBGR(from);
    const TBGRTriple last = ColorToBGR(to);
    // Positions are measured over the whole requested rectangle, so a clipped
    // gradient keeps the colours it would have had unclipped. The first and
    // last column (row) get the two colours exactly; in between each channel
    // is interpolated linearly and rounded to nearest, halves away from zero.
    const std::int64_t extent =
        vertical ? std::int64_t{rect.Bottom} - rect.Top : std::int64_t{rect.Right} - rect.Left;
    const int steps = static_cast<int>(std::clamp<std::int64_t>(extent - 1, 1, INT_MAX));
    auto channel = [steps](int a, int b, std::int64_t position) {
        return static_cast<std::uint8_t>(a + MulDiv(b - a, static_cast<int>(std::min<std::int64_t>(position, steps)), steps));
    };
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* pixel = bitmap.ScanLine(y) + static_cast<std::size_t>(bytesPerPixel) * left;
        for (int x = left; x < right; ++x, pixel += bytesPerPixel) {
            const std::int64_t position = vertical ? std::int64_t{y} - rect.Top : std::int64_t{x} - rect.Left;
            pixel[0] = channel(first.Blue, last.Blue, position);
            pixel[1] = channel(first.Green, last.Green, position);
            pixel[2] = channel(first.Red, last.Red, position);
            if (bytesPerPixel == 4)
                pixel[3] = 255;
        }
    }
    if (!trueColour)
        bitmap.SetPixelFormat(format);
    return true;
}

} // namespace gs
