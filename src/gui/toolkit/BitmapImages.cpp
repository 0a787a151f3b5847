/*
 * Converts between the core's bitmaps and Qt images, and between settings colours and QColor. Both
 * image directions go through a 32-bit ARGB layout, and each returns a result that holds its own
 * pixels. An empty bitmap or a null image comes back as an empty result.
 */
#include "gui/toolkit/BitmapImages.h"

#include <cstring>

namespace gs {

QImage ImageOfBitmap(const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return {};
    // The conversion to 32 bits is done on a copy, so the caller's bitmap keeps its format.
    TBitmap copy = bitmap;
    copy.SetPixelFormat(pf32bit);
    // A 32-bit bitmap has the layout of Format_ARGB32; the wrapper is copied
    // before the bitmap goes.
    const QImage wrapped(copy.Bits(), copy.Width(), copy.Height(), static_cast<qsizetype>(copy.BytesPerLine()),
                         QImage::Format_ARGB32);
    // The wrapper only points into the copy's pixels, which go when this function returns, so a
    // deep copy is returned.
    return wrapped.copy();
}

TBitmap BitmapOfImage(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    TBitmap bitmap(argb.width(), argb.height(), pf32bit);
    // Each ARGB32 row holds width times 4 bytes. Rows are copied one at a time because each side
    // reaches its rows through its own scan-line pointer.
    const auto rowBytes = static_cast<std::size_t>(argb.width()) * 4;
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(bitmap.ScanLine(y), argb.constScanLine(y), rowBytes);
    return bitmap;
}

QColor QColorOf(TColor colour)
{
    // Red sits in the low byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

TColor TColorOf(const QColor& colour)
{
    return MakeColor(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                     static_cast<std::uint8_t>(colour.blue()));
}

} // namespace gs
