#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageFileError.h"

#include <cstdint>
#include <span>
#include <string>

namespace gs {

// True when the bytes begin like a BMP file: "BM" and a known header size.
bool IsBmpFile(std::span<const std::uint8_t> bytes);

// Decodes a BMP file (Windows headers of every version, OS/2 headers;
// uncompressed, bit-field and run-length pixels; top-down and bottom-up).
// 1, 4 and 8-bit images give palette bitmaps of the same depth (2-bit images
// a 4-bit one), 16-bit images 24-bit bitmaps, 24 and 32-bit images bitmaps of
// their depth; bit fields with an alpha mask give 32 bits. A run-length image
// that leaves pixels out gives a 32-bit bitmap in which they are transparent.
// Throws EImageFileError for a corrupt, truncated, unsupported or too large file.
TBitmap DecodeBmp(std::span<const std::uint8_t> bytes, const TImageLimits& limits = {});

// Encodes a bitmap as a BMP file in its own pixel format: palette formats with
// their palette, 15 bits as plain 16-bit pixels, 16 bits as 5-6-5 bit fields,
// 24 bits plain, 32 bits as bit fields with alpha under a version 5 header.
// Throws EImageFileError for an empty bitmap.
std::string EncodeBmp(const TBitmap& bitmap);

} // namespace gs
