#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageFileError.h"

#include <cstdint>
#include <span>
#include <string>

namespace gs {

// True when the bytes begin with the PNG signature.
bool IsPngFile(std::span<const std::uint8_t> bytes);

// Decodes a PNG file of any colour type, depth and interlacing. Images with
// alpha (an alpha channel or a tRNS chunk) give 32-bit bitmaps with straight
// alpha, all others 24-bit bitmaps; grey becomes equal red, green and blue,
// 16-bit channels are scaled to 8 bits. Throws EImageFileError for a corrupt,
// truncated or too large file.
TBitmap DecodePng(std::span<const std::uint8_t> bytes, const TImageLimits& limits = {});

// Encodes a bitmap as an 8-bit PNG: 32-bit bitmaps as RGBA, all others as RGB,
// with a "Software" text chunk holding `software` (the program writes its
// about line there; an empty text writes no chunk, as inside icon files).
// Quick packing writes pictures up to 256 pixels fast, at the price of some
// size (work files); Small packing takes libpng's own filters and level, for
// pictures that stay inside files the user keeps. Scratch packing does not
// compress at all, for pictures that live only as long as an open document
// (the editor writes and reads them back while a window opens). Throws
// EImageFileError for an empty bitmap or a libpng failure.
enum class TPngPacking { Quick, Small, Scratch };
std::string EncodePng(const TBitmap& bitmap, const std::string& software, TPngPacking packing = TPngPacking::Quick);

} // namespace gs
