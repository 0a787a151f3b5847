#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageFileError.h"

#include <cstdint>
#include <span>
#include <string>

namespace gs {

// True when the bytes begin with a JPEG start-of-image marker.
bool IsJpegFile(std::span<const std::uint8_t> bytes);

// Decodes a JPEG file to a 24-bit bitmap; grey and CMYK images are converted
// to colour. Throws EImageFileError for a corrupt, truncated or too large file.
TBitmap DecodeJpeg(std::span<const std::uint8_t> bytes, const TImageLimits& limits = {});

// Encodes a bitmap as a baseline JPEG at the library's default quality; alpha
// is dropped. Throws EImageFileError for an empty bitmap or a library failure.
std::string EncodeJpeg(const TBitmap& bitmap);

} // namespace gs
