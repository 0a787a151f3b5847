#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageFileError.h"

#include <cstdint>
#include <span>
#include <string>

namespace gs {

// The 18-byte header that starts every TGA file (little-endian fields).
struct TTGAHeader {
    std::uint8_t IdentificationLength = 0;
    std::uint8_t ColorMapType = 0;
    std::uint8_t ImageType = 0;
    std::uint16_t ColorMapStart = 0;
    std::uint16_t ColorMapLength = 0;
    std::uint8_t ColorMapEntryDepth = 0;
    std::uint16_t XOrigin = 0;
    std::uint16_t YOrigin = 0;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint8_t PixelDepth = 0;
    // Bits 0-3: alpha bits per pixel; bit 4: rows run right to left; bit 5:
    // the first row is the top row.
    std::uint8_t ImageDescriptor = 0;
};

// True when the bytes begin with a plausible TGA header. TGA files carry no
// signature, so this is a guess used only when the file name says nothing.
bool IsTgaFile(std::span<const std::uint8_t> bytes);

// Decodes a TGA file of image type 1, 2, 3 (colour-mapped, true-colour, grey)
// or 9, 10, 11 (their run-length forms) in any of the four origins.
// Colour-mapped images give palette bitmaps of their depth (1, 4, 8 bits; a
// grey ramp stands in for a missing colour map), 8-bit grey images 8-bit
// bitmaps with a grey palette, grey with alpha 32 bits, 15/16-bit pixels 24
// bits (32 when their attribute bit is alpha), 24 and 32-bit pixels their
// depth. Throws EImageFileError for a corrupt, truncated, unsupported or too
// large file.
TBitmap DecodeTga(std::span<const std::uint8_t> bytes, const TImageLimits& limits = {});

// How EncodeTga lays out the pixels. The default, used for every file the
// program saves, is uncompressed with the first row at the bottom.
struct TTGAWriteOptions {
    bool RunLength = false;
    bool TopDown = false;
    bool RightToLeft = false;
};

// Encodes a bitmap as a TGA file: 8-bit bitmaps (and 1 and 4-bit ones,
// widened) with a 256-entry 24-bit colour map, 32-bit bitmaps as 32-bit pixels
// with eight alpha bits, the others as 24-bit pixels. Run-length packets never
// cross rows. Throws EImageFileError for an empty bitmap.
std::string EncodeTga(const TBitmap& bitmap, const TTGAWriteOptions& options = {});

} // namespace gs
