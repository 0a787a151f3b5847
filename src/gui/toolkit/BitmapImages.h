#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageProcessingPrimitives.h"

#include <QColor>
#include <QImage>

namespace gs {

// A 32-bit copy of the bitmap as a QImage (straight alpha, ARGB32). The copy
// owns its pixels, so it outlives an image cache that reloads the bitmap.
QImage ImageOfBitmap(const TBitmap& bitmap);
// The bitmap of a QImage of any format, 32 bits with straight alpha.
TBitmap BitmapOfImage(const QImage& image);

// A settings colour (0x00BBGGRR) as a QColor, and back.
QColor QColorOf(TColor colour);
TColor TColorOf(const QColor& colour);

} // namespace gs
