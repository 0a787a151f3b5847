#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/PngUnit.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gs {

// Largest width or height of an icon image this program decodes. Icons stop
// at 256 pixels in practice; the limit keeps a forged header from making us
// allocate gigabytes.
inline constexpr int MaxIconDimension = 4096;

// What the data block of an icon image holds, as far as its header tells.
struct TIconDataInfo {
    bool Png = false;
    int Width = 0;
    // Picture height: half the DIB height field, which covers XOR and AND rows.
    int Height = 0;
    // The DIB header's bit count; 32 for PNG data.
    int BitCount = 0;
    // Bytes up to the end of the XOR rows, and up to the end of the AND
    // mask (0 for PNG data, whose length its header does not tell).
    std::size_t ColourBytes = 0;
    std::size_t FullBytes = 0;
};

// Whether an image data block holds a PNG file rather than a DIB.
inline bool IsPngData(std::span<const std::uint8_t> data)
{
    return IsPngFile(data);
}

// Whether image data is an 8-bit RGBA PNG file, not interlaced, whose chunks
// are all intact (their CRCs match) up to its IEND chunk, which ends the data.
// Such a file is a PNG format of an icon as it stands, with the pixels any
// decoder gives: it can be stored or extracted without being decoded and
// encoded again.
bool IsIntactRgbaPng(std::span<const std::uint8_t> data);

// Reads the header of an image data block (a DIB with a 12, 40, 52, 56, 108
// or 124-byte header, or a PNG file). Throws EIconError when the header is
// unreadable, the picture is empty or larger than MaxIconDimension, or a DIB
// block is too short for its colour rows.
TIconDataInfo InspectIconData(std::span<const std::uint8_t> data);

// Decodes a DIB image block into a 32-bit bitmap: 1, 4 and 8-bit indices
// through the colour table, 16 and 32 bits through their bit fields, rows
// bottom-up unless the height is negative. Alpha comes from 32-bit pixels
// unless they are all 0; otherwise the AND mask gives alpha 0 where its bit
// is 1 (a block without a mask is opaque). Throws EIconError for data
// InspectIconData refuses.
TBitmap DecodeIconDib(std::span<const std::uint8_t> data);

// Writes a DIB image block with a 40-byte header (height field doubled),
// the colour table of a 1, 4 or 8-bit bitmap padded to its full size, the
// colour rows bottom-up and the AND mask built from `transparent` (one entry
// per pixel, row by row from the top). `colour` is pf1bit, pf4bit, pf8bit,
// pf15bit (written as 16 bits), pf24bit or pf32bit.
std::vector<std::uint8_t> EncodeIconDib(const TBitmap& colour, const std::vector<bool>& transparent);

} // namespace gs
