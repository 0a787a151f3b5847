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

// One palette entry, in the byte order of a DIB colour table.
struct TRGBQuad {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    std::uint8_t Reserved = 0;
    bool operator==(const TRGBQuad&) const = default;
};

using TPalette = std::vector<TRGBQuad>;

// The program's raster: rows top-down (ScanLine(0) is the top row), each row
// padded to a multiple of four bytes. 24-bit pixels are B, G, R; 32-bit pixels
// B, G, R, A with straight alpha, which is exactly QImage::Format_ARGB32 on a
// little-endian machine, so windows can wrap the pixels without copying.
// 1, 4 and 8-bit pixels index the palette, most significant bits first.
// Pixel format devices and 15/16 bits hold 16-bit pixels 5-5-5 and 5-6-5.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height, TPixelFormat format = pf32bit);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    int BitsPerPixel() const;
    // Bytes from one row to the next.
    std::size_t BytesPerLine() const { return FBytesPerLine; }

    std::uint8_t* ScanLine(int row);
    const std::uint8_t* ScanLine(int row) const;
    std::uint8_t* Bits() { return FPixels.data(); }
    const std::uint8_t* Bits() const { return FPixels.data(); }

    // Palette of a 1, 4 or 8-bit bitmap (2, 16 or 256 entries at most).
    const TPalette& Palette() const { return FPalette; }
    void SetPalette(TPalette palette);

    // Changes the size; the pixels that stay inside keep their place, new
    // pixels are zero (black, and transparent for 32 bits).
    void SetSize(int width, int height);
    // Converts the pixels to another format (see the implementation for the
    // rules of each pair of formats).
    void SetPixelFormat(TPixelFormat format);

    bool operator==(const TBitmap&) const = default;

private:
    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FPixelFormat = pf32bit;
    std::size_t FBytesPerLine = 0;
    std::vector<std::uint8_t> FPixels;
    TPalette FPalette;
};

} // namespace gs
