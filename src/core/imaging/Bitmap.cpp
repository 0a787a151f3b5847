/*
 * Implements TBitmap, the program's in-memory raster, together with the pixel-format helpers that
 * the codecs also use. Every pixel access goes through ScanLine, which range-checks the row. The
 * file-local ReadPixel and WritePixel translate between a format's packed bytes and a B, G, R, A
 * colour. Allocate is the one place that sets size, format, row stride and pixel storage together,
 * so FBytesPerLine always matches FPixels. SetSize and SetPixelFormat build a second bitmap with
 * Allocate, fill it, then move it over *this, so a refused size or format leaves the original
 * untouched.
 */
#include "core/imaging/Bitmap.h"

#include "core/imaging/ImagingErrors.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace gs {

namespace {

// A bitmap beyond this size is refused before anything is allocated, so that
// sizes read from files cannot overflow the row arithmetic or exhaust memory.
constexpr std::uint64_t MaxBitmapBytes = std::uint64_t{1} << 31;

// Relies on the enumerators being numbered consecutively, from pfDevice (0) to pf32bit (7). Any
// other integer cast to TPixelFormat fails.
bool IsValidFormat(TPixelFormat format)
{
    return format >= pfDevice && format <= pf32bit;
}

// Rounds the row's bit count up to whole 32-bit words. The sum is done in 64 bits so that width
// times depth cannot overflow. For example, 10 pixels at 4 bits is 40 bits, and (40 + 31) / 32 = 2
// words, so 8 bytes.
std::uint64_t RowBytes(int width, int bitsPerPixel)
{
    return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel) + 31) / 32 * 4;
}

// Widens a 5 or 6-bit channel so that its maximum becomes 255.
std::uint8_t Widen5(unsigned value) { return static_cast<std::uint8_t>((value << 3) | (value >> 2)); }
// For example, Widen5(16) is 128 | 4 = 132, and Widen6(63) is 252 | 3 = 255.
std::uint8_t Widen6(unsigned value) { return static_cast<std::uint8_t>((value << 2) | (value >> 4)); }

// DefaultPalette and decoded colour tables store 0 in the fourth byte, so the returned copy is
// forced opaque. An index past the end gives opaque black instead of reading out of range.
TRGBQuad PaletteColour(const TPalette& palette, unsigned index)
{
    if (index >= palette.size())
        return TRGBQuad{0, 0, 0, 255};
    TRGBQuad colour = palette[index];
    colour.Reserved = 255;
    return colour;
}

TRGBQuad ReadPixel(const std::uint8_t* row, TPixelFormat format, const TPalette& palette, int x)
{
    switch (format) {
    case pf1bit:
        // The pixel is in byte x/8, with the leftmost pixel in bit 7. For example, x = 10 reads
        // bit 5 of byte 1.
        return PaletteColour(palette, (row[x >> 3] >> (7 - (x & 7))) & 1u);
    case pf4bit:
        // Even columns sit in the high nibble and odd columns in the low one.
        return PaletteColour(palette, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15u);
    case pf8bit:
        return PaletteColour(palette, row[x]);
    case pf15bit: {
        // The word is little-endian. Blue is bits 0-4, green 5-9 and red 10-14; bit 15 is ignored.
        const unsigned word = row[2 * x] | (row[2 * x + 1] << 8);
        return TRGBQuad{Widen5(word & 31u), Widen5((word >> 5) & 31u), Widen5((word >> 10) & 31u), 255};
    }
    case pf16bit: {
        const unsigned word = row[2 * x] | (row[2 * x + 1] << 8);
        // Green takes six bits here (5-10), which moves red up to bits 11-15.
        return TRGBQuad{Widen5(word & 31u), Widen6((word >> 5) & 63u), Widen5((word >> 11) & 31u), 255};
    }
    case pf24bit:
        // The bytes are stored B, G, R, which is the same order as TRGBQuad's fields.
        return TRGBQuad{row[3 * x], row[3 * x + 1], row[3 * x + 2], 255};
    case pfDevice:
    case pf32bit:
        break;
    }
    // pfDevice and pf32bit share the four-byte B, G, R, A layout. Any value outside the
    // enumerators also falls through to this layout.
    return TRGBQuad{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
}

// Serves 1, 4 and 8 bits, where a pixel never straddles a byte. For 4 bits at x = 3: bitOffset is
// 12, so byte 1, shift 8 - 4 - 4 = 0 and mask 0x0F. Only the low nibble is replaced and the
// neighbouring pixel is kept. An index wider than the depth is cut by the mask.
void WriteIndex(std::uint8_t* row, int bitsPerPixel, int x, unsigned index)
{
    const int bitOffset = x * bitsPerPixel;
    const int shift = 8 - bitsPerPixel - (bitOffset & 7);
    const unsigned mask = ((1u << bitsPerPixel) - 1u) << shift;
    std::uint8_t& byte = row[bitOffset >> 3];
    byte = static_cast<std::uint8_t>((byte & ~mask) | ((index << shift) & mask));
}

void WritePixel(std::uint8_t* row, TPixelFormat format, const TPalette& palette, int x, TRGBQuad colour)
{
    switch (format) {
    case pf1bit:
    case pf4bit:
    case pf8bit:
        // Each call scans the whole palette. SetPixelFormat avoids this per-pixel cost by caching
        // the last lookup.
        WriteIndex(row, BitsPerPixelOf(format), x,
                   static_cast<unsigned>(NearestPaletteIndex(palette, colour.Red, colour.Green, colour.Blue)));
        return;
    case pf15bit: {
        // Keeps the top five bits of each channel and drops alpha. For example, red 255 becomes 31
        // in bits 10-14.
        const unsigned word = ((colour.Red >> 3u) << 10) | ((colour.Green >> 3u) << 5) | (colour.Blue >> 3u);
        row[2 * x] = static_cast<std::uint8_t>(word);
        row[2 * x + 1] = static_cast<std::uint8_t>(word >> 8);
        return;
    }
    case pf16bit: {
        // Green keeps six bits here, so red moves up to bit 11.
        const unsigned word = ((colour.Red >> 3u) << 11) | ((colour.Green >> 2u) << 5) | (colour.Blue >> 3u);
        row[2 * x] = static_cast<std::uint8_t>(word);
        row[2 * x + 1] = static_cast<std::uint8_t>(word >> 8);
        return;
    }
    case pf24bit:
        row[3 * x] = colour.Blue;
        row[3 * x + 1] = colour.Green;
        row[3 * x + 2] = colour.Red;
        return;
    case pfDevice:
    case pf32bit:
        break;
    }
    // TRGBQuad's four bytes are B, G, R, A in order, matching the 32-bit layout, so the struct is
    // copied whole.
    std::memcpy(row + 4 * x, &colour, 4);
}

// Guards the constructor and SetPixelFormat, the entry points that take a format from callers.
void CheckFormat(TPixelFormat format)
{
    if (!IsValidFormat(format))
        throw ERangeError("Invalid pixel format " + std::to_string(static_cast<int>(format)));
}

} // namespace

// Both 15-bit and 16-bit formats take a full 16-bit word per pixel. The return after the switch
// covers integers outside the enumerators.
int BitsPerPixelOf(TPixelFormat format)
{
    switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    case pfDevice:
    case pf32bit: return 32;
    }
    return 32;
}

bool IsPaletteFormat(TPixelFormat format)
{
    return format == pf1bit || format == pf4bit || format == pf8bit;
}

// entry takes red, green, blue but stores them in B, G, R order with Reserved 0. The 8-bit table
// adds 216 cube colours and 24 greys to the 16 base colours: 16 + 216 + 24 = 256.
TPalette DefaultPalette(TPixelFormat format)
{
    auto entry = [](int red, int green, int blue) {
        return TRGBQuad{static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green),
                        static_cast<std::uint8_t>(red), 0};
    };
    if (format == pf1bit)
        return {entry(0, 0, 0), entry(255, 255, 255)};
    if (format != pf4bit && format != pf8bit)
        return {};
    TPalette palette = {
        entry(0, 0, 0),       entry(128, 0, 0),   entry(0, 128, 0),   entry(128, 128, 0),
        entry(0, 0, 128),     entry(128, 0, 128), entry(0, 128, 128), entry(192, 192, 192),
        entry(128, 128, 128), entry(255, 0, 0),   entry(0, 255, 0),   entry(255, 255, 0),
        entry(0, 0, 255),     entry(255, 0, 255), entry(0, 255, 255), entry(255, 255, 255),
    };
    if (format == pf8bit) {
        // A step of 51 spreads six levels over 0..255, since 5 x 51 = 255.
        for (int red = 0; red < 6; ++red)
            for (int green = 0; green < 6; ++green)
                for (int blue = 0; blue < 6; ++blue)
                    palette.push_back(entry(51 * red, 51 * green, 51 * blue));
        for (int grey = 0; grey < 24; ++grey)
            palette.push_back(entry(8 + 10 * grey, 8 + 10 * grey, 8 + 10 * grey));
    }
    return palette;
}

// bestDistance starts at -1 so the first entry is always taken. Later entries replace it only when
// strictly nearer, which keeps the first of equally near ones. The largest distance, 3 x 255 x 255
// = 195075, fits an int. An exact match ends the scan early.
int NearestPaletteIndex(const TPalette& palette, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    int best = 0;
    int bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].Red - red;
        const int dg = palette[i].Green - green;
        const int db = palette[i].Blue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

// The format is checked before Allocate, which would otherwise size an unknown value as 32 bits.
TBitmap::TBitmap(int width, int height, TPixelFormat format)
{
    CheckFormat(format);
    Allocate(width, height, format);
    FPalette = DefaultPalette(format);
}

// Fields change only after the vector is filled, so a throw leaves the old state. New pixels are
// zero, and FPalette is left for the caller to set. For example, a 65536 x 65536 pf32bit bitmap
// needs 2^34 bytes and is refused.
void TBitmap::Allocate(int width, int height, TPixelFormat format)
{
    if (width < 0 || height < 0)
        throw ERangeError("Invalid bitmap size " + std::to_string(width) + "x" + std::to_string(height));
    const std::uint64_t rowBytes = RowBytes(width, BitsPerPixelOf(format));
    if (rowBytes * static_cast<std::uint64_t>(height) > MaxBitmapBytes)
        throw ERangeError("Bitmap too large: " + std::to_string(width) + "x" + std::to_string(height));
    FPixels.assign(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height), 0);
    FWidth = width;
    FHeight = height;
    FPixelFormat = format;
    FBytesPerLine = static_cast<std::size_t>(rowBytes);
}

int TBitmap::BitsPerPixel() const
{
    return BitsPerPixelOf(FPixelFormat);
}

std::uint8_t* TBitmap::ScanLine(int row)
{
    // The writable overload reuses the const one for its range check. It casts away const only on
    // memory this object owns.
    return const_cast<std::uint8_t*>(std::as_const(*this).ScanLine(row));
}

const std::uint8_t* TBitmap::ScanLine(int row) const
{
    if (row < 0 || row >= FHeight)
        throw ERangeError("Scan line index out of range: " + std::to_string(row));
    // Rows lie back to back in FPixels, FBytesPerLine apart.
    return FPixels.data() + static_cast<std::size_t>(row) * FBytesPerLine;
}

TRGBQuad TBitmap::Pixel(int x, int y) const
{
    // Only the column is checked here; ScanLine checks the row y.
    if (x < 0 || x >= FWidth)
        throw ERangeError("Pixel column out of range: " + std::to_string(x));
    return ReadPixel(ScanLine(y), FPixelFormat, FPalette, x);
}

void TBitmap::SetPixel(int x, int y, TRGBQuad colour)
{
    if (x < 0 || x >= FWidth)
        throw ERangeError("Pixel column out of range: " + std::to_string(x));
    WritePixel(ScanLine(y), FPixelFormat, FPalette, x, colour);
}

void TBitmap::SetPalette(TPalette palette)
{
    // Only palette formats cap the size: 2, 16 or 256 entries for 1, 4 or 8 bits. A shorter
    // palette is accepted, and indices past its end read as black.
    if (IsPaletteFormat(FPixelFormat) && palette.size() > (std::size_t{1} << BitsPerPixel()))
        throw ERangeError("Palette of " + std::to_string(palette.size()) + " entries for a " +
                          std::to_string(BitsPerPixel()) + "-bit bitmap");
    FPalette = std::move(palette);
}

void TBitmap::SetSize(int width, int height)
{
    if (width == FWidth && height == FHeight)
        return;
    // Built aside, so that a refused size leaves the bitmap as it was.
    TBitmap resized;
    resized.Allocate(width, height, FPixelFormat);
    resized.FPalette = FPalette;
    // Only the overlapping rows and columns are copied; everything else stays zero from Allocate.
    const int rows = std::min(height, FHeight);
    const std::uint64_t keptBits = static_cast<std::uint64_t>(std::min(width, FWidth)) * BitsPerPixel();
    // The kept width is split into whole bytes and leftover bits. For example, cutting 4-bit
    // pixels from 10 to 5 columns keeps 20 bits: 2 whole bytes plus the high nibble of the third,
    // masked by 0xFF << 4 = 0xF0.
    const std::size_t wholeBytes = static_cast<std::size_t>(keptBits / 8);
    const unsigned partBits = static_cast<unsigned>(keptBits % 8);
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* from = ScanLine(row);
        std::uint8_t* to = resized.ScanLine(row);
        std::memcpy(to, from, wholeBytes);
        // A byte shared by kept and cut pixels keeps only the kept ones, so
        // that the bits past the last pixel stay zero.
        if (partBits != 0)
            to[wholeBytes] = static_cast<std::uint8_t>(from[wholeBytes] & (0xFFu << (8 - partBits)));
    }
    *this = std::move(resized);
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    CheckFormat(format);
    if (format == FPixelFormat)
        return;
    // pfDevice and pf32bit share one layout, so switching between them only relabels.
    if (BitsPerPixelOf(format) == 32 && BitsPerPixel() == 32) {
        FPixelFormat = format;
        return;
    }
    // As in SetSize, the result is built aside and moved in at the end, so a throwing Allocate
    // leaves *this unchanged.
    TBitmap converted;
    converted.Allocate(FWidth, FHeight, format);
    // The palette travels along even to non-palette formats, so a later conversion back can still
    // use it.
    converted.FPalette = FPalette;
    const bool toPalette = IsPaletteFormat(format);
    const int bits = converted.BitsPerPixel();
    // For example, an 8-bit bitmap with 256 entries converted to 4 bits falls back on the
    // 16-colour default, since a nibble cannot hold index 255.
    if (toPalette && (FPalette.empty() || FPalette.size() > (std::size_t{1} << bits)))
        converted.FPalette = DefaultPalette(format);
    for (int y = 0; y < FHeight; ++y) {
        const std::uint8_t* from = ScanLine(y);
        std::uint8_t* to = converted.ScanLine(y);
        // Palette look-ups are slow and icons have long runs of one colour:
        // the last colour's index is remembered.
        TRGBQuad last{};
        unsigned lastIndex = 0;
        for (int x = 0; x < FWidth; ++x) {
            const TRGBQuad colour = ReadPixel(from, FPixelFormat, FPalette, x);
            // Non-palette targets need no lookup and are written directly through WritePixel.
            if (!toPalette) {
                WritePixel(to, format, converted.FPalette, x, colour);
                continue;
            }
            // The cache compares R, G, B only, because alpha plays no part in the lookup. last is
            // reset for each row, and x == 0 forces a fresh lookup at the start of the row.
            if (x == 0 || colour.Red != last.Red || colour.Green != last.Green || colour.Blue != last.Blue) {
                last = colour;
                lastIndex = static_cast<unsigned>(
                    NearestPaletteIndex(converted.FPalette, colour.Red, colour.Green, colour.Blue));
            }
            WriteIndex(to, bits, x, lastIndex);
        }
    }
    *this = std::move(converted);
}

} // namespace gs
