#pragma once

#include "core/base/BasicTypes.h"
#include "core/imaging/Bitmap.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace gs {

// Colours come in three encodings that must not be mixed up:
// - TColor, 0x00BBGGRR (red in the low byte), as settings store colours;
// - a packed pixel colour, the first three bytes of a pixel read as a
//   little-endian integer, 0x00RRGGBB (blue in the low byte); a whole 32-bit
//   pixel read that way is 0xAARRGGBB;
// - a BGR triple, the three bytes in scan-line order.

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
// The transparent colour of images without alpha (R 255, G 0, B 255).
inline constexpr TColor clFuchsia = 0xFF00FF;

struct TBGRTriple {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    bool operator==(const TBGRTriple&) const = default;
};

// Display name of a pixel format ("Device", "1 bit", ... "32 bit"); only the
// low seven bits count, anything else is "Unknown".
std::string PixelFormatName(int pixelFormat);

// TColor built from its three channels.
constexpr TColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<TColor>(red | (green << 8) | (blue << 16));
}
// Splits a TColor: its low byte (red) becomes the triple's third byte.
constexpr TBGRTriple ColorToBGR(TColor colour)
{
    const auto value = static_cast<std::uint32_t>(colour);
    return TBGRTriple{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                      static_cast<std::uint8_t>(value)};
}
// Splits a packed colour: its low byte (blue) becomes the triple's first byte.
constexpr TBGRTriple PackedToBGR(std::uint32_t packed)
{
    return TBGRTriple{static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                      static_cast<std::uint8_t>(packed >> 16)};
}
// The packed colour 0x00RRGGBB of a triple.
constexpr std::uint32_t BGRToPacked(TBGRTriple triple)
{
    return static_cast<std::uint32_t>(triple.Blue | (triple.Green << 8) | (triple.Red << 16));
}
// alpha shl 24 or colour; bits of the colour above its 24 are ignored.
constexpr std::uint32_t JoinAlpha(std::uint8_t alpha, std::uint32_t colour)
{
    return (static_cast<std::uint32_t>(alpha) << 24) | (colour & 0xFFFFFFu);
}
// TColor of a packed colour (red and blue swapped).
constexpr TColor PackedToColor(std::uint32_t packed)
{
    const TBGRTriple triple = PackedToBGR(packed);
    return MakeColor(triple.Red, triple.Green, triple.Blue);
}

// The undefined hue of achromatic colours.
inline constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();
inline bool IsNotANumber(double value) { return std::isnan(value); }

// Rounds to the nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4),
// whatever the floating-point rounding mode is. NaN and infinities come back
// unchanged.
double RoundHalfToEven(double value);

// 255 * (v/255)^g rounded half up and clamped to 0..255; v above 255 counts as
// 255 and v <= 0 gives 0. A NaN result gives 0.
int GammaCurve(double value, double exponent);

// Multiplies B, G and R of every pixel by A/255 (truncating); alpha stays.
// Bitmaps that are not 32 bit are left alone.
void PremultiplyAlpha(TBitmap& bitmap);

} // namespace gs
