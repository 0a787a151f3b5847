#pragma once

#include "core/imaging/Bitmap.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace gs {

// Dither methods, numbered from 1 in the order of the import dialog's list.
enum TDitherMethodNumber : int {
    dmNearest = 1,
    dmFloydSteinberg = 2,
    dmStucki = 3,
    dmSierra = 4,
    dmJarvisJudiceNinke = 5,
    dmStevensonArce = 6,
    dmBurkes = 7,
};

inline constexpr int DitherMethodCount = 7;

struct TDitherMethod {
    int Number;
    // The text of the import dialog's list ("Floyd Steinberg").
    const char* DisplayName;
    // Lower case, punctuation dropped, words joined by hyphens ("floyd-steinberg").
    const char* CommandLineName;
};

// The seven methods, in number order.
std::span<const TDitherMethod> DitherMethods();
// The method with that command-line name (case ignored); nullptr when none has it.
const TDitherMethod* FindDitherMethod(std::string_view commandLineName);

// Whether a colour counts as white in a black-and-white image: its luminance
// scaled by 256, 77 R + 150 G + 29 B, is at least 32513 (above 127).
constexpr bool IsLightForMonochrome(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return 77 * red + 150 * green + 29 * blue >= 32513;
}

// Sets every pixel of `target` (8 bits, the size of the 24-bit `source`) to
// the index of the nearest `palette` entry, spreading each pixel's error over
// its unprocessed neighbours with the kernel of `method` (dmNearest spreads
// nothing). Rows run in serpentine order. Throws ERangeError when the bitmaps
// do not fit that description, the palette is empty or the method unknown.
void DitherToPalette(const TBitmap& source, const TPalette& palette, int method, TBitmap& target);

// The same for black (index 0) and white (index 1), chosen by
// IsLightForMonochrome rather than by distance.
void DitherToMonochrome(const TBitmap& source, int method, TBitmap& target);

} // namespace gs
