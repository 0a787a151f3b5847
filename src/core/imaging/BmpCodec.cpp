/*
 * Reads BMP files into TBitmap and writes TBitmap back out as BMP. DecodeBmp runs ReadLayout over
 * a TByteReader, which checks the file and information headers, colour masks and colour table and
 * collects them into a TBmpLayout. The layout and the bytes then go either to TRleDecoder (Run,
 * then Result) for 4-bit and 8-bit run-length data, or to DecodeUncompressed for everything else.
 * The declared file and image sizes are compared with the real size only after decoding. Every
 * malformed or unsupported input ends in an EImageFileError describing the problem. EncodeBmp
 * writes rows bottom-up, using a version 5 header for 32-bit bitmaps and a 40-byte header
 * otherwise.
 */
#include "core/imaging/BmpCodec.h"

#include "core/imaging/ImageCodecSupport.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gs {

namespace {

// Values of the information header's compression field.
enum : std::uint32_t {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitfields = 3,
    BiJpeg = 4,
    BiPng = 5,
    BiAlphaBitfields = 6,
};

// The file header holds "BM", the file size, four reserved bytes and the pixel data offset.
constexpr std::size_t FileHeaderSize = 14;
// 12 is the core header with 16-bit width and height, 40 the plain information header and 124 the
// largest, version 5.
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t V5HeaderSize = 124;
// No scanner or printer comes near 25,400 dots per inch; a larger resolution
// is a damaged header.
constexpr std::int64_t MaxPixelsPerMetre = 1000000;
// EncodeBmp writes this value into both resolution fields.
constexpr std::uint32_t DefaultPixelsPerMetre = 2835; // 72 dots per inch

// Core is the 12-byte header, Windows the listed standard sizes, and Os2 any other size from 16 to
// 64. The kind decides the field layout, the palette entry size and what the compression numbers
// mean.
enum class THeaderKind { Core, Os2, Windows };

// Mask selects a channel's bits, Shift moves them down to bit 0, and Bits counts them. All three
// are zero for an absent channel.
struct TChannelMask {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    // For example, mask 0x7C00 on pixel 0x7FFF gives (0x7FFF & 0x7C00) >> 10 = 31, which is then
    // widened from 5 bits.
    std::uint8_t Apply(std::uint32_t pixel) const
    {
        return WidenChannel((pixel & Mask) >> Shift, Bits);
    }
};

// Everything the pixel decoding needs from the headers, already checked.
struct TBmpLayout {
    int Width = 0;
    int Height = 0;
    // Set from a negative header height; Height itself is always stored positive.
    bool TopDown = false;
    int BitCount = 0;
    std::uint32_t Compression = BiRgb;
    TChannelMask Red, Green, Blue, Alpha;
    TPalette Palette;
    // The offset of the pixel data from the start of the file, already checked to lie after the
    // colour table and within the file.
    std::size_t PixelOffset = 0;
    // Kept so that DecodeBmp can compare it with the real size after decoding.
    std::uint32_t DeclaredFileSize = 0;
    std::uint32_t DeclaredImageSize = 0;
};

// The standard sizes are tested before the 16..64 range, so 40, 52 and 56, which also fall in that
// range, count as Windows headers. For example, 64 is Os2 and 100 throws.
THeaderKind HeaderKindOfSize(std::uint32_t size)
{
    if (size == CoreHeaderSize)
        return THeaderKind::Core;
    if (size == 40 || size == 52 || size == 56 || size == 108 || size == 124)
        return THeaderKind::Windows;
    if (size >= 16 && size <= 64)
        return THeaderKind::Os2;
    throw EImageFileError("invalid BMP: unknown information header size " + std::to_string(size));
}

// A zero mask returns an empty channel without any contiguity check.
TChannelMask MakeMask(std::uint32_t mask)
{
    TChannelMask channel;
    if (mask == 0)
        return channel;
    channel.Mask = mask;
    channel.Shift = std::countr_zero(mask);
    // Contiguous bits shifted down form 2^n - 1, and only then does adding one share no bit with
    // them. For example, 0x1F & 0x20 = 0 passes, but mask 0x0500 gives 5 & 6 = 4 and is refused.
    const std::uint32_t shifted = mask >> channel.Shift;
    if ((shifted & (shifted + 1)) != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", mask);
        throw EImageFileError(std::string("invalid BMP: colour mask ") + text + " is not contiguous");
    }
    channel.Bits = std::popcount(shifted);
    return channel;
}

// Little-endian. The offset counts from the start of the information header; its first four bytes,
// the size, were read separately and stay zero in the array.
std::uint32_t FieldU32(const std::array<std::uint8_t, V5HeaderSize>& header, std::size_t offset)
{
    return static_cast<std::uint32_t>(header[offset]) | (static_cast<std::uint32_t>(header[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(header[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(header[offset + 3]) << 24);
}

std::uint16_t FieldU16(const std::array<std::uint8_t, V5HeaderSize>& header, std::size_t offset)
{
    return static_cast<std::uint16_t>(header[offset] | (header[offset + 1] << 8));
}

// Returns only when the compression suits the bit depth and header kind. A depth of 0 passes
// ReadLayout's depth check but fails every case here.
void CheckCompression(THeaderKind kind, std::uint32_t compression, int bitCount)
{
    const std::string depth = std::to_string(bitCount) + "-bit";
    switch (compression) {
    case BiRgb:
        if (bitCount == 0)
            throw EImageFileError("invalid BMP: 0 bits per pixel");
        return;
    case BiRle8:
        if (bitCount != 8)
            throw EImageFileError("invalid BMP: 8-bit run-length compression on " + depth + " pixels");
        return;
    case BiRle4:
        if (bitCount != 4)
            throw EImageFileError("invalid BMP: 4-bit run-length compression on " + depth + " pixels");
        return;
    case BiBitfields:
    case BiAlphaBitfields:
        // OS/2 uses these numbers for its Huffman and 24-bit run-length schemes.
        if (kind == THeaderKind::Os2)
            throw EImageFileError("unsupported BMP: OS/2 compression " + std::to_string(compression));
        if (bitCount != 16 && bitCount != 32)
            throw EImageFileError("invalid BMP: bit fields on " + depth + " pixels");
        return;
    case BiJpeg:
    case BiPng:
        if (kind == THeaderKind::Os2)
            throw EImageFileError("unsupported BMP: OS/2 compression " + std::to_string(compression));
        throw EImageFileError(std::string("unsupported BMP: embedded ") +
                              (compression == BiJpeg ? "JPEG" : "PNG") + " data");
    default:
        throw EImageFileError("unsupported BMP compression " + std::to_string(compression));
    }
}

TBmpLayout ReadLayout(TByteReader& reader, const TImageLimits& limits)
{
    TBmpLayout layout;
    // The size test guards the two single-byte reads. A wrong first byte skips the second read by
    // short-circuit.
    if (reader.Size() < 2 || reader.U8("signature") != 'B' || reader.U8("signature") != 'M')
        throw EImageFileError("not a BMP file: the \"BM\" signature is missing");
    const std::uint32_t fileSize = reader.U32("file header");
    reader.Skip(4, "file header");
    const std::uint32_t pixelOffset = reader.U32("file header");
    layout.DeclaredFileSize = fileSize;

    const std::uint32_t headerSize = reader.U32("information header");
    const THeaderKind kind = HeaderKindOfSize(headerSize);
    // The fields of every header version sit at fixed places; those a
    // shorter header lacks read as zero.
    std::array<std::uint8_t, V5HeaderSize> header{};
    // headerSize is between 12 and 124 here, so the subtraction cannot wrap and the bytes fit the
    // array from index 4.
    const auto headerBytes = reader.Take(headerSize - 4, "information header");
    std::copy(headerBytes.begin(), headerBytes.end(), header.begin() + 4);

    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned planes = 0;
    std::uint32_t compression = BiRgb;
    std::uint32_t coloursUsed = 0;
    std::uint32_t imageSize = 0;
    std::int64_t xDensity = 0;
    std::int64_t yDensity = 0;
    if (kind == THeaderKind::Core) {
        // The core header has unsigned 16-bit sizes and no compression field. Compression
        // therefore stays BiRgb, and a core bitmap is always bottom-up.
        width = FieldU16(header, 4);
        height = FieldU16(header, 6);
        planes = FieldU16(header, 8);
        layout.BitCount = FieldU16(header, 10);
    } else {
        // Signed 32-bit values: a negative height marks top-down rows.
        width = static_cast<std::int32_t>(FieldU32(header, 4));
        height = static_cast<std::int32_t>(FieldU32(header, 8));
        planes = FieldU16(header, 12);
        layout.BitCount = FieldU16(header, 14);
        compression = FieldU32(header, 16);
        imageSize = FieldU32(header, 20);
        xDensity = static_cast<std::int32_t>(FieldU32(header, 24));
        yDensity = static_cast<std::int32_t>(FieldU32(header, 28));
        coloursUsed = FieldU32(header, 32);
    }
    if (planes != 1)
        throw EImageFileError("invalid BMP: " + std::to_string(planes) + " colour planes");
    const int bits = layout.BitCount;
    if (bits != 0 && bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw EImageFileError("invalid BMP: " + std::to_string(bits) + " bits per pixel");
    CheckCompression(kind, compression, bits);
    layout.Compression = compression;
    if (width <= 0)
        throw EImageFileError("invalid BMP: width " + std::to_string(width));
    if (height == 0)
        throw EImageFileError("invalid BMP: height 0");
    layout.TopDown = height < 0;
    // Height is held in 64 bits, so negating the smallest 32-bit value cannot overflow.
    height = layout.TopDown ? -height : height;
    if (layout.TopDown && (compression == BiRle8 || compression == BiRle4))
        throw EImageFileError("invalid BMP: a run-length image must be stored bottom-up");
    CheckImageDimensions(width, height, limits, "BMP");
    for (const std::int64_t density : {xDensity, yDensity})
        if (density > MaxPixelsPerMetre || density < -MaxPixelsPerMetre)
            throw EImageFileError("invalid BMP: resolution of " + std::to_string(density) + " pixels per metre");
    layout.DeclaredImageSize = imageSize;
    layout.Width = static_cast<int>(width);
    layout.Height = static_cast<int>(height);

    // The colour table, or the masks after a 40-byte header, starts right after both headers: for
    // example 14 + 40 = 54.
    std::size_t paletteOffset = FileHeaderSize + headerSize;
    if (compression == BiBitfields || compression == BiAlphaBitfields) {
        std::array<std::uint32_t, 4> masks{};
        // Larger Windows headers carry the masks inside the header at offsets 40..52. A 52-byte
        // header has no alpha mask, which then reads as zero.
        if (headerSize == InfoHeaderSize) {
            // A plain information header is followed by the masks.
            const int count = compression == BiAlphaBitfields ? 4 : 3;
            for (int i = 0; i < count; ++i)
                masks[static_cast<std::size_t>(i)] = reader.U32("colour masks");
            // For example, three masks after a 40-byte header move the colour table from byte 54
            // to byte 66.
            paletteOffset += 4 * static_cast<std::size_t>(count);
        } else {
            for (std::size_t i = 0; i < 4; ++i)
                masks[i] = FieldU32(header, 40 + 4 * i);
        }
        layout.Red = MakeMask(masks[0]);
        layout.Green = MakeMask(masks[1]);
        layout.Blue = MakeMask(masks[2]);
        layout.Alpha = MakeMask(masks[3]);
    } else if (bits == 16) {
        layout.Red = MakeMask(0x7C00);
        layout.Green = MakeMask(0x03E0);
        layout.Blue = MakeMask(0x001F);
    }

    if (pixelOffset < paletteOffset)
        throw EImageFileError("invalid BMP: pixel data offset " + std::to_string(pixelOffset) +
                              " lies inside the headers");
    // This also ensures that bytes.size() - PixelOffset in DecodeUncompressed cannot wrap.
    if (pixelOffset > reader.Size())
        throw EImageFileError("truncated BMP: pixel data would start at byte " + std::to_string(pixelOffset) +
                              " of a file of " + std::to_string(reader.Size()));
    layout.PixelOffset = pixelOffset;

    if (bits <= 8) {
        // Core headers store three-byte B, G, R entries. The other headers add a fourth byte,
        // which is dropped.
        const std::size_t entrySize = kind == THeaderKind::Core ? 3 : 4;
        // By default the table holds as many entries as fit before the pixels, capped by what the
        // depth can index. A nonzero coloursUsed overrides this when it fits. For example, 8 bits
        // with the table at 54 and pixels at 1078 gives (1078 - 54) / 4 = 256 entries, while
        // coloursUsed 16 gives 16.
        const std::size_t room = (pixelOffset - paletteOffset) / entrySize;
        const std::size_t capacity = std::size_t{1} << bits;
        std::size_t count = std::min(room, capacity);
        if (coloursUsed != 0) {
            if (coloursUsed > room)
                throw EImageFileError("invalid BMP: a colour table of " + std::to_string(coloursUsed) +
                                      " entries does not fit before the pixel data");
            count = std::min<std::size_t>(coloursUsed, capacity);
        }
        if (count == 0)
            throw EImageFileError("invalid BMP: the colour table is missing");
        reader.Seek(paletteOffset, "colour table");
        for (std::size_t i = 0; i < count; ++i) {
            const auto entry = reader.Take(entrySize, "colour table");
            layout.Palette.push_back(TRGBQuad{entry[0], entry[1], entry[2], 0});
        }
    }
    return layout;
}

// Shared by both decoders; y is given in top-down coordinates.
[[noreturn]] void BadIndex(int x, int y, unsigned index, std::size_t paletteSize)
{
    throw EImageFileError("invalid BMP: pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                          ") uses colour " + std::to_string(index) + " of a " + std::to_string(paletteSize) +
                          "-entry colour table");
}

// 2-bit pixels have no format of their own and are stored as 4-bit indices.
TPixelFormat PaletteFormatOf(int bits)
{
    return bits == 1 ? pf1bit : bits <= 4 ? pf4bit : pf8bit;
}

TBitmap DecodeUncompressed(std::span<const std::uint8_t> bytes, const TBmpLayout& layout)
{
    // stride is the padded row length in the file, and rowBytes is what the pixels need. The last
    // row needs only rowBytes, so the final padding may be absent. For example, 3 pixels at 24
    // bits: stride 12, rowBytes 9, so two rows need 21 bytes.
    const std::uint64_t rowBits = static_cast<std::uint64_t>(layout.Width) * static_cast<std::uint64_t>(layout.BitCount);
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    const std::uint64_t rowBytes = (rowBits + 7) / 8;
    const std::uint64_t available = bytes.size() - layout.PixelOffset;
    if (available < stride * static_cast<std::uint64_t>(layout.Height - 1) + rowBytes) {
        // Counts the complete rows present. With 15 bytes in the example above, (15 - 9) / 12 + 1
        // = 1 row.
        const std::uint64_t rows = available < rowBytes ? 0 : (available - rowBytes) / stride + 1;
        throw EImageFileError("truncated BMP: pixel data ends after " + std::to_string(rows) + " of " +
                              std::to_string(layout.Height) + " rows");
    }

    const int bits = layout.BitCount;
    const bool hasAlphaMask = layout.Alpha.Bits > 0;
    // Plain 32-bit pixels and any alpha mask keep four bytes. 16-bit pixels and masked 32-bit
    // pixels without alpha become 24-bit.
    TPixelFormat format = pf24bit;
    if (bits <= 8)
        format = PaletteFormatOf(bits);
    else if (bits == 32 && layout.Compression == BiRgb)
        format = pf32bit;
    else if (hasAlphaMask)
        format = pf32bit;
    TBitmap bitmap(layout.Width, layout.Height, format);
    if (bits <= 8)
        bitmap.SetPalette(layout.Palette);
    const int outBits = bitmap.BitsPerPixel();

    for (int fileRow = 0; fileRow < layout.Height; ++fileRow) {
        // A bottom-up file stores the bottom row first, so file row 0 goes to y = Height - 1.
        const int y = layout.TopDown ? fileRow : layout.Height - 1 - fileRow;
        const std::uint8_t* in = bytes.data() + layout.PixelOffset + static_cast<std::size_t>(stride) * fileRow;
        std::uint8_t* out = bitmap.ScanLine(y);
        if (bits <= 8) {
            for (int x = 0; x < layout.Width; ++x) {
                // Reads with the file's depth and writes with outBits; the two differ for 2-bit
                // files stored as 4-bit indices.
                const unsigned index = GetPackedIndex(in, bits, static_cast<std::size_t>(x));
                if (index >= layout.Palette.size())
                    BadIndex(x, y, index, layout.Palette.size());
                PutPackedIndex(out, outBits, static_cast<std::size_t>(x), index);
            }
        } else if (bits == 24 || (bits == 32 && layout.Compression == BiRgb)) {
            // 24-bit and plain 32-bit rows already match TBitmap's byte layout.
            std::memcpy(out, in, static_cast<std::size_t>(rowBytes));
        } else {
            const std::size_t bytesPerPixel = static_cast<std::size_t>(bits / 8);
            const std::size_t outBytes = format == pf32bit ? 4 : 3;
            for (int x = 0; x < layout.Width; ++x) {
                const std::uint8_t* p = in + bytesPerPixel * static_cast<std::size_t>(x);
                // Assembles a little-endian 16-bit or 32-bit pixel, then unpacks each channel
                // through its mask.
                std::uint32_t pixel = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
                if (bytesPerPixel == 4)
                    pixel |= (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
                std::uint8_t* q = out + outBytes * static_cast<std::size_t>(x);
                q[0] = layout.Blue.Apply(pixel);
                q[1] = layout.Green.Apply(pixel);
                q[2] = layout.Red.Apply(pixel);
                if (outBytes == 4)
                    q[3] = layout.Alpha.Apply(pixel);
            }
        }
    }
    // Only plain 32-bit pixels have a fourth byte of unknown meaning; an
    // alpha mask says the alpha is real, even when it is zero everywhere.
    if (layout.Compression == BiRgb)
        OpaqueWhenAlphaAllZero(bitmap);
    return bitmap;
}

// Decodes 4 and 8-bit run-length pixels into one index per pixel (top row
// first), noting which pixels the data set.
class TRleDecoder {
public:
    // FIndices and FSet cover every pixel, top-down. FRowCapacity counts pixels including the
    // padding: width 5 at 4 bits is (20 + 31) / 32 x 32 = 32 bits, which is 8 pixels.
    TRleDecoder(std::span<const std::uint8_t> data, const TBmpLayout& layout)
        : FData(data), FLayout(layout),
          FIndices(static_cast<std::size_t>(layout.Width) * static_cast<std::size_t>(layout.Height), 0),
          FSet(FIndices.size(), false),
          FRowCapacity(static_cast<int>((static_cast<std::int64_t>(layout.Width) * layout.BitCount + 31) / 32 * 32 /
                                        layout.BitCount))
    {
    }

    // Reads byte pairs. A nonzero first byte is an encoded run; a zero first byte is an escape
    // chosen by the second. Decoding stops at end-of-bitmap, or at the end of the data once every
    // row has been passed.
    void Run()
    {
        const bool four = FLayout.Compression == BiRle4;
        for (;;) {
            if (FPosition + 2 > FData.size()) {
                if (FRow >= FLayout.Height)
                    return; // the end-of-bitmap marker is missing, but every row is there
                Truncated();
            }
            const unsigned count = FData[FPosition];
            const unsigned value = FData[FPosition + 1];
            FPosition += 2;
            if (count > 0) {
                // An encoded run: `count` pixels of one index (two alternating ones for 4 bits).
                CheckRoom(count);
                for (unsigned i = 0; i < count; ++i)
                    Put(four ? ((i & 1) ? (value & 15u) : (value >> 4)) : value);
                continue;
            }
            if (value == 0) { // end of line
                FColumn = 0;
                // Any pixels left in the row stay unset.
                ++FRow;
            } else if (value == 1) { // end of bitmap
                return;
            } else if (value == 2) { // delta: skip right and up
                if (FPosition + 2 > FData.size())
                    Truncated();
                const int right = FData[FPosition];
                const int up = FData[FPosition + 1];
                FPosition += 2;
                // Moving up to exactly Height is allowed; any data that follows is then refused by
                // CheckRoom.
                if (FColumn + right > FRowCapacity || FRow + up > FLayout.Height)
                    throw EImageFileError("invalid BMP: run-length delta moves outside the image");
                FColumn += right;
                FRow += up;
            } else { // absolute: `value` indices follow, padded to a 16-bit boundary
                // length is the number of bytes holding the indices, padded to an even count. For
                // example, 5 four-bit indices use 3 bytes, padded to 4.
                const std::size_t length = four ? (value + 1) / 2 : value;
                const std::size_t padded = (length + 1) & ~std::size_t{1};
                if (FPosition + length > FData.size())
                    Truncated();
                CheckRoom(value);
                for (unsigned i = 0; i < value; ++i) {
                    const unsigned byte = FData[FPosition + (four ? i / 2 : i)];
                    Put(four ? ((i & 1) ? (byte & 15u) : (byte >> 4)) : byte);
                }
                // Clamped so that a missing final pad byte at the end of the data is tolerated.
                FPosition = std::min(FPosition + padded, FData.size());
            }
        }
    }

    // When every pixel was set, the result is a palette bitmap of the file's depth. Any gap
    // switches to a 32-bit result instead.
    TBitmap Result() const
    {
        const bool complete = std::find(FSet.begin(), FSet.end(), false) == FSet.end();
        if (complete) {
            const TPixelFormat format = PaletteFormatOf(FLayout.BitCount);
            TBitmap bitmap(FLayout.Width, FLayout.Height, format);
            bitmap.SetPalette(FLayout.Palette);
            for (int y = 0; y < FLayout.Height; ++y) {
                std::uint8_t* out = bitmap.ScanLine(y);
                for (int x = 0; x < FLayout.Width; ++x)
                    PutPackedIndex(out, FLayout.BitCount, static_cast<std::size_t>(x), FIndices[Offset(x, y)]);
            }
            return bitmap;
        }
        // Pixels that the data skipped (deltas, early ends of lines or of
        // the bitmap) show what lies behind the picture: they are transparent.
        TBitmap bitmap(FLayout.Width, FLayout.Height, pf32bit);
        for (int y = 0; y < FLayout.Height; ++y) {
            std::uint8_t* out = bitmap.ScanLine(y);
            for (int x = 0; x < FLayout.Width; ++x) {
                if (!FSet[Offset(x, y)])
                    continue;
                // Put has already checked the index against the palette.
                const TRGBQuad& colour = FLayout.Palette[FIndices[Offset(x, y)]];
                out[4 * x] = colour.Blue;
                out[4 * x + 1] = colour.Green;
                out[4 * x + 2] = colour.Red;
                out[4 * x + 3] = 255;
            }
        }
        return bitmap;
    }

private:
    // Row-major and top-down.
    std::size_t Offset(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(FLayout.Width) + static_cast<std::size_t>(x);
    }

    // Some writers encode whole rows including the padding up to the next
    // four bytes; pixels there are dropped. Data beyond that is corrupt.
    void CheckRoom(unsigned count) const
    {
        if (FRow >= FLayout.Height)
            throw EImageFileError("invalid BMP: run-length data continues past the last row");
        // For example, width 5 at 4 bits allows 8 columns, so a run that would pass column 8
        // throws.
        if (static_cast<std::int64_t>(FColumn) + count > FRowCapacity)
            throw EImageFileError("invalid BMP: run-length data runs past the end of row " +
                                  std::to_string(FLayout.Height - 1 - FRow));
    }

    void Put(unsigned index)
    {
        // Pixels in the row padding advance the column but are not stored.
        if (FColumn >= FLayout.Width) {
            ++FColumn;
            return;
        }
        // FRow counts from the bottom, so the data's first row is the image's last row.
        const int y = FLayout.Height - 1 - FRow;
        if (index >= FLayout.Palette.size())
            BadIndex(FColumn, y, index, FLayout.Palette.size());
        FIndices[Offset(FColumn, y)] = static_cast<std::uint8_t>(index);
        FSet[Offset(FColumn, y)] = true;
        ++FColumn;
    }

    [[noreturn]] void Truncated() const
    {
        throw EImageFileError("truncated BMP: run-length data ends after " + std::to_string(FRow) + " of " +
                              std::to_string(FLayout.Height) + " rows");
    }

    std::span<const std::uint8_t> FData;
    const TBmpLayout& FLayout;
    std::vector<std::uint8_t> FIndices;
    std::vector<bool> FSet;
    std::size_t FPosition = 0;
    int FRowCapacity; // pixels a row holds with its padding
    int FColumn = 0;
    int FRow = 0; // counted from the bottom, as the data is stored
};

} // namespace

// Checks only the signature and the header size at bytes 14..17, which must be 12 or from 16 to
// 124. Some of these sizes are refused later by HeaderKindOfSize.
bool IsBmpFile(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < FileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint32_t size = static_cast<std::uint32_t>(bytes[14]) | (static_cast<std::uint32_t>(bytes[15]) << 8) |
                               (static_cast<std::uint32_t>(bytes[16]) << 16) |
                               (static_cast<std::uint32_t>(bytes[17]) << 24);
    return size == CoreHeaderSize || (size >= 16 && size <= V5HeaderSize);
}

TBitmap DecodeBmp(std::span<const std::uint8_t> bytes, const TImageLimits& limits)
{
    TByteReader reader(bytes, "BMP");
    const TBmpLayout layout = ReadLayout(reader, limits);
    TBitmap bitmap;
    if (layout.Compression == BiRle8 || layout.Compression == BiRle4) {
        // The run-length decoder gets a span starting at the pixel data, so its positions count
        // from there.
        TRleDecoder decoder(bytes.subspan(layout.PixelOffset), layout);
        decoder.Run();
        bitmap = decoder.Result();
    } else {
        bitmap = DecodeUncompressed(bytes, layout);
    }
    // The sizes the headers declare are checked last, so that a file cut
    // short reports which rows it lacks.
    if (layout.DeclaredFileSize > bytes.size())
        throw EImageFileError("truncated BMP: the header gives " + std::to_string(layout.DeclaredFileSize) +
                              " bytes, the file has " + std::to_string(bytes.size()));
    if (layout.DeclaredImageSize > bytes.size())
        throw EImageFileError("invalid BMP: the header gives an image size of " +
                              std::to_string(layout.DeclaredImageSize) + " bytes in a file of " +
                              std::to_string(bytes.size()));
    return bitmap;
}

std::string EncodeBmp(const TBitmap& bitmap)
{
    if (bitmap.Empty())
        throw EImageFileError("cannot write an empty image as BMP");
    const TPixelFormat format = bitmap.PixelFormat();
    const int bits = bitmap.BitsPerPixel();
    // pf32bit and pfDevice both count as 32 bits and get the version 5 header with an alpha mask.
    const bool alpha = bits == 32;
    // pf15bit is written as BiRgb, whose 16-bit default is the 5-5-5 layout the decoder also
    // assumes. Only 5-6-5 needs explicit masks.
    const bool fields565 = format == pf16bit;
    const std::uint32_t headerSize = alpha ? V5HeaderSize : InfoHeaderSize;

    TPalette palette;
    if (IsPaletteFormat(format)) {
        // An empty palette falls back on the default, and the table is capped to what the depth
        // can index.
        palette = bitmap.Palette().empty() ? DefaultPalette(format) : bitmap.Palette();
        palette.resize(std::min(palette.size(), std::size_t{1} << bits));
    }
    const std::size_t stride = bitmap.BytesPerLine();
    const std::uint64_t imageSize = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(bitmap.Height());
    // For example, pf8bit with 256 entries: 14 + 40 + 1024 = 1078.
    const std::uint64_t pixelOffset = FileHeaderSize + headerSize + (fields565 ? 12 : 0) + 4 * palette.size();
    // The file size field holds 32 bits, so the whole file must fit in it.
    if (pixelOffset + imageSize > 0xFFFFFFFFu)
        throw EImageFileError("image too large for a BMP file");

    std::string out;
    out.reserve(static_cast<std::size_t>(pixelOffset + imageSize));
    TByteWriter writer(out);
    writer.U8('B');
    writer.U8('M');
    writer.U32(static_cast<std::uint32_t>(pixelOffset + imageSize));
    writer.U32(0);
    writer.U32(static_cast<std::uint32_t>(pixelOffset));

    writer.U32(headerSize);
    writer.U32(static_cast<std::uint32_t>(bitmap.Width()));
    writer.U32(static_cast<std::uint32_t>(bitmap.Height())); // positive: bottom-up rows
    writer.U16(1);
    writer.U16(static_cast<unsigned>(bits));
    writer.U32(alpha || fields565 ? BiBitfields : BiRgb);
    writer.U32(static_cast<std::uint32_t>(imageSize));
    writer.U32(DefaultPixelsPerMetre);
    writer.U32(DefaultPixelsPerMetre);
    // Colours used equals the table length; the colours-important field that follows is 0.
    writer.U32(static_cast<std::uint32_t>(palette.size()));
    writer.U32(0);
    if (alpha) {
        // Read as a little-endian word, these masks select TBitmap's B, G, R, A bytes.
        writer.U32(0x00FF0000u);
        writer.U32(0x0000FF00u);
        writer.U32(0x000000FFu);
        writer.U32(0xFF000000u);
        writer.U32(0x73524742u); // 'sRGB' colour space
        writer.Zeros(36 + 12);   // end points and gamma, unused with sRGB
        writer.U32(4);           // rendering intent: pictures
        writer.Zeros(12);        // no profile
    } else if (fields565) {
        writer.U32(0xF800u);
        writer.U32(0x07E0u);
        writer.U32(0x001Fu);
    }
    // Entries take four bytes, matching the 40-byte and version 5 headers rather than the core
    // one.
    for (const TRGBQuad& entry : palette) {
        writer.U8(entry.Blue);
        writer.U8(entry.Green);
        writer.U8(entry.Red);
        writer.U8(0);
    }
    // A bitmap row has the four-byte padding of a BMP row already.
    for (int y = bitmap.Height() - 1; y >= 0; --y)
        writer.Bytes(bitmap.ScanLine(y), stride);
    return out;
}

} // namespace gs
