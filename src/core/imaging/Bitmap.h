#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gs {

// Pixel formats, numbered as stored settings and callers expect them.
enum TPixelFormat : int {
    pfDevice = 0,
    pf1bit = 1,
    pf4bit = 2,
    pf8bit = 3,
    pf15bit = 4,
    pf16bit = 5,
    pf24bit = 6,
    pf32bit = 7,
};

// One palette entry, in the byte order of a DIB colour table. As a pixel
// colour (TBitmap::Pixel) the fourth byte is the alpha.
struct TRGBQuad {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    std::uint8_t Reserved = 0;
    bool operator==(const TRGBQuad&) const = default;
};

using TPalette = std::vector<TRGBQuad>;

// Bits one pixel of the format takes in a scan line (pfDevice: 32).
int BitsPerPixelOf(TPixelFormat format);
// Whether pixels of the format are palette indices (1, 4 and 8 bits).
bool IsPaletteFormat(TPixelFormat format);
// The palette a new 1, 4 or 8-bit bitmap gets, and the one conversions to
// those formats fall back on: black and white; the 16 standard VGA colours;
// for 8 bits those 16, a 6x6x6 colour cube (levels 0, 51, ..., 255) and 24
// greys 8, 18, ..., 238. Empty for the other formats.
TPalette DefaultPalette(TPixelFormat format);
// Index of the palette entry nearest to the colour (squared distance in
// R, G, B; the first of equally near entries). 0 for an empty palette.
int NearestPaletteIndex(const TPalette& palette, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue);

// The program's raster: rows top-down (ScanLine(0) is the top row), each row
// padded to a multiple of four bytes. 24-bit pixels are B, G, R; 32-bit pixels
// B, G, R, A with straight alpha, which is exactly QImage::Format_ARGB32 on a
// little-endian machine, so windows can wrap the pixels without copying.
// 1, 4 and 8-bit pixels index the palette, most significant bits first.
// 15 and 16-bit pixels are little-endian words 0RRRRRGGGGGBBBBB and
// RRRRRGGGGGGBBBBB. pfDevice is kept as a label but laid out as 32 bits.
// Copies are deep: a TBitmap is a value.
class TBitmap {
public:
    TBitmap() = default;
    // A zeroed bitmap (black; transparent for 32 bits) with the default
    // palette of its format. Throws ERangeError for a negative or huge size.
    TBitmap(int width, int height, TPixelFormat format = pf32bit);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    int BitsPerPixel() const;
    // Bytes from one row to the next.
    std::size_t BytesPerLine() const { return FBytesPerLine; }

    // Row `row` (0 = top). Throws ERangeError outside 0..Height()-1.
    std::uint8_t* ScanLine(int row);
    const std::uint8_t* ScanLine(int row) const;
    std::uint8_t* Bits() { return FPixels.data(); }
    const std::uint8_t* Bits() const { return FPixels.data(); }

    // Colour of one pixel in any format as B, G, R, A (A is 255 for formats
    // without alpha; palette indices past the palette's end read as black).
    // Throws ERangeError outside the bitmap.
    TRGBQuad Pixel(int x, int y) const;
    // Writes one pixel from B, G, R, A: palette formats take the nearest
    // entry, 15/16 bits keep the high bits of each channel, 24 bits drop A.
    void SetPixel(int x, int y, TRGBQuad colour);

    // Palette of a 1, 4 or 8-bit bitmap (2, 16 or 256 entries at most). A
    // palette set on another format is kept and used by a later conversion
    // to a palette format. Throws ERangeError when it has more entries than
    // a palette format's pixels can index.
    const TPalette& Palette() const { return FPalette; }
    void SetPalette(TPalette palette);

    // Changes the size; the pixels that stay inside keep their place, new
    // pixels are zero (black, and transparent for 32 bits). Throws
    // ERangeError for a negative or huge size.
    void SetSize(int width, int height);
    // Converts the pixels to another format:
    // - palette, 15, 16 and 24 bits to 32 bits (or pfDevice): alpha 255;
    // - 32 bits to 24, 15 or 16 bits: alpha dropped;
    // - 15/16 bits widen each channel by repeating its high bits (31 -> 255),
    //   and narrowing to 15/16 bits keeps the high bits of each channel;
    // - to 1, 4 or 8 bits: nearest colour (alpha ignored) of the current
    //   palette when it fits the format, else of DefaultPalette(format),
    //   which then becomes the palette;
    // - pfDevice and pf32bit share their layout, so between them only the
    //   label changes.
    void SetPixelFormat(TPixelFormat format);

    bool operator==(const TBitmap&) const = default;

private:
    void Allocate(int width, int height, TPixelFormat format);

    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FPixelFormat = pf32bit;
    std::size_t FBytesPerLine = 0;
    std::vector<std::uint8_t> FPixels;
    TPalette FPalette;
};

} // namespace gs
