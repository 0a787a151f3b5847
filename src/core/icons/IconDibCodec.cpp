/*
 * Reads and writes the bitmap (DIB) blocks that icon and cursor files keep for each image, and
 * recognises PNG blocks stored in their place. ParseDib checks a block's header and works out
 * where its palette, colour rows and 1-bit transparency mask lie, throwing EIconError for anything
 * it cannot hold. InspectIconData reports those sizes, and DecodeIconDib uses the same layout to
 * turn the rows into a 32-bit bitmap. EncodeIconDib goes the other way: a 40-byte header, a
 * palette for 8 bits or fewer, colour rows bottom row first, then the mask. IsIntactRgbaPng checks
 * PNG data chunk by chunk.
 */
#include "core/icons/IconDibCodec.h"

#include "core/base/Crc32.h"
#include "core/icons/BinaryReading.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/ImageCodecSupport.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace gs {

namespace {

// The sizes of the old core header, the info header, and the largest (version 5) header this code
// accepts.
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t LargestHeaderSize = 124;

// Values of the header's compression field at offset 16. Only BiRgb and the two bit-field kinds
// are decoded; the others appear only in refusal messages.
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitfields = 3;
constexpr std::uint32_t BiJpeg = 4;
constexpr std::uint32_t BiPng = 5;
constexpr std::uint32_t BiAlphaBitfields = 6;

// PNG stores its numbers with the high byte first, unlike the DIB fields.
std::uint32_t ReadU32BigEndian(std::span<const std::uint8_t> data, std::size_t at)
{
    return (static_cast<std::uint32_t>(data[at]) << 24) |
           (static_cast<std::uint32_t>(data[at + 1]) << 16) |
           (static_cast<std::uint32_t>(data[at + 2]) << 8) | static_cast<std::uint32_t>(data[at + 3]);
}

// DIB fields are little-endian: the low byte goes out first.
void WriteU16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void WriteU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

[[noreturn]] void Refuse(const std::string& message)
{
    throw EIconError(message);
}

std::string SizeText(std::int64_t width, std::int64_t height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

void CheckDimensions(std::int64_t width, std::int64_t height)
{
    // A zero or negative side is refused, and so is a side above MaxIconDimension, so a header
    // cannot ask for a bitmap of unbounded size.
    if (width < 1 || height < 1)
        Refuse("icon image of " + SizeText(width, height) + " pixels has no pixels");
    if (width > MaxIconDimension || height > MaxIconDimension)
        Refuse("icon image of " + SizeText(width, height) + " pixels is larger than " +
               SizeText(MaxIconDimension, MaxIconDimension) + ", the largest this program reads");
}

// One colour channel held under a bit mask of a 16 or 32-bit pixel.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    // Shift counts the zero bits below the mask, and Bits is the width of what remains. For
    // 0x03E0, Shift is 5 and 0x03E0 >> 5 is 0x1F, so Bits is 5 and Extract yields a 0..31 value
    // widened to 8 bits. A zero mask leaves both at 0.
    explicit TChannel(std::uint32_t mask = 0) : Mask(mask)
    {
        if (mask != 0) {
            Shift = std::countr_zero(mask);
            Bits = std::bit_width(mask >> Shift);
        }
    }

    // The channel widened or narrowed to 8 bits.
    std::uint8_t Extract(std::uint32_t pixel) const { return WidenChannel((pixel & Mask) >> Shift, Bits); }
};

// Where the parts of a DIB image block lie, all checked against the block.
struct TDibLayout {
    int Width = 0;
    int Height = 0;
    // Set for a negative height field: rows are then stored top row first, otherwise bottom row
    // first.
    bool TopDown = false;
    int BitCount = 0;
    bool Bitfields = false;
    TChannel Red, Green, Blue, Alpha;
    // Every offset is counted from the start of the block. MaskOffset is where the colour rows
    // end, and FullBytes is where the mask ends.
    std::size_t PaletteOffset = 0;
    std::size_t PaletteEntries = 0;
    std::size_t PaletteEntrySize = 4;
    std::size_t PixelOffset = 0;
    std::size_t ColourRowBytes = 0;
    std::size_t MaskOffset = 0;
    std::size_t MaskRowBytes = 0;
    std::size_t FullBytes = 0;
};

std::size_t RowBytes(std::size_t width, std::size_t bitCount)
{
    // Rows are padded to whole 32-bit words. Five pixels at 4 bits is 20 bits, giving 4 bytes; a
    // 33-pixel mask row is 33 bits, giving 8 bytes.
    return (width * bitCount + 31) / 32 * 4;
}

std::string CompressionName(std::uint32_t compression)
{
    switch (compression) {
    case BiRle8: return "RLE8";
    case BiRle4: return "RLE4";
    case BiJpeg: return "JPEG";
    case BiPng: return "PNG";
    default: return "kind " + std::to_string(compression);
    }
}

TDibLayout ParseDib(std::span<const std::uint8_t> data)
{
    if (data.size() < 4)
        Refuse("icon image data of " + std::to_string(data.size()) + " bytes is too short for a bitmap header");
    const std::uint32_t headerSize = PeekU32(data, 0);
    // A 12-byte header is the old core form. Any size from 40 to 124 is read as an info header,
    // whose first 40 bytes share one layout.
    const bool core = headerSize == CoreHeaderSize;
    if (!core && (headerSize < InfoHeaderSize || headerSize > LargestHeaderSize))
        Refuse("icon image has an unknown bitmap header of " + std::to_string(headerSize) + " bytes");
    if (data.size() < headerSize)
        Refuse("icon image data of " + std::to_string(data.size()) + " bytes ends inside its " +
               std::to_string(headerSize) + "-byte bitmap header");

    TDibLayout layout;
    std::int64_t width = 0;
    std::int64_t heightField = 0;
    std::uint32_t compression = BiRgb;
    std::uint32_t coloursUsed = 0;
    if (core) {
        // Core headers hold 16-bit unsigned sizes and 3-byte palette entries. Info headers hold
        // signed 32-bit sizes, so a negative height can mark top-down rows.
        width = PeekU16(data, 4);
        heightField = PeekU16(data, 6);
        layout.BitCount = PeekU16(data, 10);
        layout.PaletteEntrySize = 3;
    } else {
        width = static_cast<std::int32_t>(PeekU32(data, 4));
        heightField = static_cast<std::int32_t>(PeekU32(data, 8));
        layout.BitCount = PeekU16(data, 14);
        compression = PeekU32(data, 16);
        coloursUsed = PeekU32(data, 32);
    }
    layout.TopDown = heightField < 0;
    // The height field counts the colour rows plus the mask rows, so it is halved. A 32x32 icon
    // stores 64, or -64 when top-down. An odd value drops its remainder.
    const std::int64_t height = (heightField < 0 ? -heightField : heightField) / 2;
    CheckDimensions(width, height);
    layout.Width = static_cast<int>(width);
    layout.Height = static_cast<int>(height);

    const int bits = layout.BitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Refuse("icon image has " + std::to_string(bits) + " bits per pixel; only 1, 4, 8, 16, 24 and 32 exist");
    if (core && bits == 16)
        Refuse("icon image has 16 bits per pixel in an old-style bitmap header, which cannot hold them");

    std::size_t afterHeader = headerSize;
    // Bit-field masks are read at byte 40 in both cases: from inside a large header, or from the
    // bytes that follow a 40-byte header.
    if (compression == BiBitfields || compression == BiAlphaBitfields) {
        if (bits != 16 && bits != 32)
            Refuse("icon image with " + std::to_string(bits) + " bits per pixel cannot use bit fields");
        layout.Bitfields = true;
        const std::size_t masks = compression == BiAlphaBitfields ? 4 : 3;
        const std::size_t maskAt = InfoHeaderSize;
        // A 40-byte header is followed by its masks; larger headers hold them.
        if (headerSize < InfoHeaderSize + masks * 4) {
            // With a 40-byte header and three masks, data must reach byte 52, and the palette
            // starts at 52. A 56-byte header already holds all four fields, so afterHeader stays
            // 56. Any size between 40 and 56 that is too small is refused.
            if (headerSize != InfoHeaderSize || data.size() < InfoHeaderSize + masks * 4)
                Refuse("icon image data ends inside its colour bit masks");
            afterHeader = InfoHeaderSize + masks * 4;
        }
        layout.Red = TChannel(PeekU32(data, maskAt));
        layout.Green = TChannel(PeekU32(data, maskAt + 4));
        layout.Blue = TChannel(PeekU32(data, maskAt + 8));
        // An alpha mask is read when the compression names four masks or the header is long enough
        // to hold the fourth field.
        if (masks == 4 || headerSize >= InfoHeaderSize + 16)
            layout.Alpha = TChannel(PeekU32(data, maskAt + 12));
        if (layout.Red.Mask == 0 && layout.Green.Mask == 0 && layout.Blue.Mask == 0)
            Refuse("icon image has bit fields without any colour mask");
    } else if (compression != BiRgb) {
        Refuse("icon image is " + CompressionName(compression) +
               "-compressed, which icons cannot hold");
    } else if (bits == 16) {
        // A 16-bit image without bit fields uses 5 bits each for red, green and blue; alpha stays
        // empty, so its pixels are opaque.
        layout.Red = TChannel(0x7C00);
        layout.Green = TChannel(0x03E0);
        layout.Blue = TChannel(0x001F);
    }

    // A count above 256 is refused before it can push the palette, and the offsets built from it,
    // far past the block.
    if (coloursUsed > 256)
        Refuse("icon image declares a colour table of " + std::to_string(coloursUsed) +
               " entries; at most 256 are allowed");
    if (bits <= 8)
        layout.PaletteEntries = coloursUsed != 0 ? coloursUsed : (std::size_t{1} << bits);
    else
        layout.PaletteEntries = coloursUsed;  // an optional table the pixels do not use
    layout.PaletteOffset = afterHeader;
    // For a 32x32 8-bit image with a 40-byte header and a full table: PixelOffset = 40 + 256 × 4 =
    // 1064, ColourRowBytes = 32, MaskOffset = 1064 + 32 × 32 = 2088, MaskRowBytes = 4, FullBytes =
    // 2088 + 128 = 2216.
    layout.PixelOffset = afterHeader + layout.PaletteEntries * layout.PaletteEntrySize;
    layout.ColourRowBytes = RowBytes(layout.Width, bits);
    layout.MaskRowBytes = RowBytes(layout.Width, 1);
    layout.MaskOffset = layout.PixelOffset + layout.ColourRowBytes * layout.Height;
    layout.FullBytes = layout.MaskOffset + layout.MaskRowBytes * layout.Height;
    // Only the colour rows must fit. A block that stops before or inside its mask is still
    // accepted here; DecodeIconDib then treats the whole image as opaque.
    if (data.size() < layout.MaskOffset)
        Refuse("icon image data too short: " + SizeText(layout.Width, layout.Height) + " pixels at " +
               std::to_string(bits) + " bits need " + std::to_string(layout.MaskOffset) +
               " bytes, the block holds " + std::to_string(data.size()));
    return layout;
}

TIconDataInfo InspectPng(std::span<const std::uint8_t> data)
{
    // Signature, then the IHDR chunk: length, type, width, height.
    if (data.size() < 8 + 8 + 13 || std::memcmp(data.data() + 12, "IHDR", 4) != 0)
        Refuse("icon image holds PNG data without a readable PNG header");
    const std::uint32_t width = ReadU32BigEndian(data, 16);
    const std::uint32_t height = ReadU32BigEndian(data, 20);
    // The unsigned 32-bit sizes are widened to 64 bits before the check, so values above the int
    // range are refused rather than wrapping.
    CheckDimensions(width, height);
    TIconDataInfo info;
    info.Png = true;
    info.Width = static_cast<int>(width);
    info.Height = static_cast<int>(height);
    // A PNG is reported as 32-bit whatever its own bit depth; its DIB byte counts are left at
    // their defaults.
    info.BitCount = 32;
    return info;
}

TPalette ReadPalette(std::span<const std::uint8_t> data, const TDibLayout& layout)
{
    // Images above 8 bits get an empty palette, so any optional colour table they carry is
    // skipped. ParseDib has already made sure the table lies inside the block.
    TPalette palette(layout.BitCount <= 8 ? layout.PaletteEntries : 0);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t at = layout.PaletteOffset + i * layout.PaletteEntrySize;
        // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored and
        // every colour is made opaque.
        palette[i] = TRGBQuad{data[at], data[at + 1], data[at + 2], 255};
    }
    return palette;
}

// Decodes one row of colour pixels into B, G, R, A; returns whether any
// pixel carried a non-zero alpha.
bool DecodeRow(const std::uint8_t* source, std::uint8_t* target, const TDibLayout& layout,
               const TPalette& palette)
{
    bool anyAlpha = false;
    const TRGBQuad black{0, 0, 0, 255};
    for (int x = 0; x < layout.Width; ++x) {
        std::uint8_t* pixel = target + 4 * x;
        TRGBQuad colour;
        switch (layout.BitCount) {
        case 1:
        case 4:
        case 8: {
            const std::size_t index = GetPackedIndex(source, layout.BitCount, x);
            // A pixel index past a short table, such as 7 in a two-entry table, becomes opaque
            // black instead of reading past the palette.
            colour = index < palette.size() ? palette[index] : black;
            break;
        }
        case 16: {
            // 16-bit pixels are little-endian words split by the channel masks.
            const std::uint32_t word = source[2 * x] | (source[2 * x + 1] << 8);
            colour = {layout.Blue.Extract(word), layout.Green.Extract(word), layout.Red.Extract(word), 255};
            break;
        }
        case 24:
            // 24-bit pixels are stored blue, green, red and are always opaque.
            colour = {source[3 * x], source[3 * x + 1], source[3 * x + 2], 255};
            break;
        default: {
            const std::uint8_t* p = source + 4 * x;
            if (!layout.Bitfields) {
                // Without bit fields, the four bytes are taken as blue, green, red and alpha as
                // they stand.
                colour = {p[0], p[1], p[2], p[3]};
            } else {
                const std::uint32_t word = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
                colour = {layout.Blue.Extract(word), layout.Green.Extract(word), layout.Red.Extract(word),
                          layout.Alpha.Bits != 0 ? layout.Alpha.Extract(word) : std::uint8_t{0}};
            }
            // Only 32-bit pixels count toward anyAlpha; shallower formats always set 255 but never
            // count.
            anyAlpha = anyAlpha || colour.Reserved != 0;
            break;
        }
        }
        pixel[0] = colour.Blue;
        pixel[1] = colour.Green;
        pixel[2] = colour.Red;
        pixel[3] = colour.Reserved;
    }
    return anyAlpha;
}

} // namespace

// True only for an 8-bit, non-interlaced RGBA PNG whose chunks, from the header to IEND, all carry
// matching CRCs, with IEND ending the data exactly.
bool IsIntactRgbaPng(std::span<const std::uint8_t> data)
{
    constexpr std::size_t SignatureSize = 8;
    constexpr std::size_t ChunkFrame = 12; // length, type, CRC
    constexpr std::size_t BitDepthAt = 24;
    constexpr std::size_t ColourTypeAt = 25;
    constexpr std::size_t InterlaceAt = 28;
    constexpr std::uint8_t RgbaColourType = 6;
    // The IHDR chunk must come first with length 13; bit depth, colour type and interlace method
    // then sit at data bytes 24, 25 and 28.
    if (!IsPngData(data) || data.size() < SignatureSize + ChunkFrame + 13 ||
        PeekBigEndianU32(data, SignatureSize) != 13 || std::memcmp(&data[12], "IHDR", 4) != 0 ||
        data[BitDepthAt] != 8 || data[ColourTypeAt] != RgbaColourType || data[InterlaceAt] != 0)
        return false;
    std::size_t at = SignatureSize;
    while (RangeInside(at, ChunkFrame, data.size())) {
        const std::uint32_t length = PeekBigEndianU32(data, at);
        if (!RangeInside(at + ChunkFrame, length, data.size()))
            return false;
        const std::uint8_t* type = &data[at + 4];
        // The CRC covers the 4-byte type and the chunk data, so length + 4 bytes; it is stored
        // right after the data.
        if (Crc32(type, std::size_t{length} + 4) != PeekBigEndianU32(data, at + 8 + length))
            return false;
        at += ChunkFrame + length;
        // Bytes after IEND make the result false, and so does running out of chunks before IEND is
        // reached.
        if (std::memcmp(type, "IEND", 4) == 0)
            return at == data.size();
    }
    return false;
}

TIconDataInfo InspectIconData(std::span<const std::uint8_t> data)
{
    // The PNG signature is tested first because PNG blocks carry no DIB header for ParseDib to
    // read.
    if (IsPngData(data))
        return InspectPng(data);
    const TDibLayout layout = ParseDib(data);
    TIconDataInfo info;
    info.Width = layout.Width;
    info.Height = layout.Height;
    info.BitCount = layout.BitCount;
    // ColourBytes ends at the colour rows; FullBytes adds the mask.
    info.ColourBytes = layout.MaskOffset;
    info.FullBytes = layout.FullBytes;
    return info;
}

TBitmap DecodeIconDib(std::span<const std::uint8_t> data)
{
    const TDibLayout layout = ParseDib(data);
    const TPalette palette = ReadPalette(data, layout);
    TBitmap bitmap(layout.Width, layout.Height, pf32bit);
    bool anyAlpha = false;
    for (int y = 0; y < layout.Height; ++y) {
        // Bitmap row 0 is the top row, which a bottom-up block stores last.
        const int stored = layout.TopDown ? y : layout.Height - 1 - y;
        const std::uint8_t* row = data.data() + layout.PixelOffset + layout.ColourRowBytes * stored;
        anyAlpha = DecodeRow(row, bitmap.ScanLine(y), layout, palette) || anyAlpha;
    }

    // Windows treats a 32-bit image whose alpha is all zero as having no
    // alpha and uses the mask instead, so old icons stay visible.
    if (layout.BitCount == 32 && anyAlpha)
        return bitmap;
    // The mask is used only when the block holds it completely; otherwise every pixel is made
    // opaque.
    const bool hasMask = data.size() >= layout.FullBytes;
    for (int y = 0; y < layout.Height; ++y) {
        std::uint8_t* target = bitmap.ScanLine(y);
        const int stored = layout.TopDown ? y : layout.Height - 1 - y;
        const std::uint8_t* mask = data.data() + layout.MaskOffset + layout.MaskRowBytes * stored;
        for (int x = 0; x < layout.Width; ++x) {
            // A set bit marks a transparent pixel, counting from the high bit: x = 9 reads byte 1,
            // shifted right by 6. This replaces any alpha decoded earlier.
            const bool transparent = hasMask && ((mask[x / 8] >> (7 - x % 8)) & 1) != 0;
            target[4 * x + 3] = transparent ? 0 : 255;
        }
    }
    return bitmap;
}

std::vector<std::uint8_t> EncodeIconDib(const TBitmap& colour, const std::vector<bool>& transparent)
{
    const int width = colour.Width();
    const int height = colour.Height();
    // A 15-bit bitmap is written as 16 bits per pixel, which the 5-5-5 layout of an uncompressed
    // 16-bit DIB matches.
    const int bits = colour.PixelFormat() == pf15bit ? 16 : colour.BitsPerPixel();
    const std::size_t colourRowBytes = RowBytes(width, bits);
    const std::size_t maskRowBytes = RowBytes(width, 1);
    const std::size_t paletteEntries = bits <= 8 ? (std::size_t{1} << bits) : 0;

    std::vector<std::uint8_t> out;
    // Reserving the whole size up front avoids regrowth; the same sum is the length of the
    // finished block.
    out.reserve(InfoHeaderSize + paletteEntries * 4 + (colourRowBytes + maskRowBytes) * height);
    WriteU32(out, InfoHeaderSize);
    WriteU32(out, static_cast<std::uint32_t>(width));
    // The height field counts colour rows plus mask rows, so it is doubled, matching the halving
    // in ParseDib.
    WriteU32(out, static_cast<std::uint32_t>(height * 2));
    WriteU16(out, 1);
    WriteU16(out, static_cast<std::uint16_t>(bits));
    WriteU32(out, BiRgb);
    // The image size written covers only the colour rows, not the mask.
    WriteU32(out, static_cast<std::uint32_t>(colourRowBytes * height));
    for (int i = 0; i < 4; ++i)
        WriteU32(out, 0);  // resolution and colour counts

    const TPalette& palette = colour.Palette();
    // The palette is always 2^bits entries; slots past the bitmap's own palette are written as
    // zeros.
    for (std::size_t i = 0; i < paletteEntries; ++i) {
        const TRGBQuad entry = i < palette.size() ? palette[i] : TRGBQuad{};
        // Entries go out as blue, green, red, with a zero fourth byte.
        out.insert(out.end(), {entry.Blue, entry.Green, entry.Red, 0});
    }
    // Our rows are padded to four bytes exactly like DIB rows.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = colour.ScanLine(y);
        out.insert(out.end(), row, row + colourRowBytes);
    }
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        // Each mask row starts as zeros (opaque), padded to four bytes. `transparent` is read top
        // row first, index y × width + x, so it needs width × height entries.
        out.resize(rowStart + maskRowBytes, 0);
        for (int x = 0; x < width; ++x) {
            if (transparent[static_cast<std::size_t>(y) * width + x])
                out[rowStart + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return out;
}

} // namespace gs
