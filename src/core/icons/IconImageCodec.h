#pragma once

#include "core/imaging/Bitmap.h"

#include <cstdint>
#include <span>

namespace gs {

// Decodes the PNG data of an icon image into a 32-bit bitmap with straight
// alpha, whatever the PNG's colour type. Throws EIconError for damaged data
// or a picture larger than MaxIconDimension.
TBitmap DecodeIconPng(std::span<const std::uint8_t> data);

// The colour bitmap of an icon image of 1, 4 or 8 bits: the 32-bit source
// reduced with Floyd-Steinberg dithering to black and white (1 bit), the 20
// static system colours (4 bits) or an octree palette between them (8 bits),
// in a bitmap of that depth.
TBitmap ReduceIconColours(const TBitmap& source, int bitCount);

} // namespace gs
