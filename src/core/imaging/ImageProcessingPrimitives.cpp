/*
 * Holds small stand-alone pixel and number helpers: a pixel-format display name, ties-to-even
 * rounding built from floor alone, an 8-bit gamma curve clamped to 0..255, and in-place alpha
 * premultiplication of 32-bit bitmaps.
 */
#include "core/imaging/ImageProcessingPrimitives.h"

#include "core/imaging/MathLibrary.h"

#include <array>
#include <cmath>

namespace gs {

std::string PixelFormatName(int pixelFormat)
{
    static const std::array<const char*, 8> Names = {"Device", "1 bit",  "4 bit",  "8 bit",
                                                     "15 bit", "16 bit", "24 bit", "32 bit"};
    // Only the low seven bits index the table, so 0x83 gives "8 bit" and -1 gives 127, "Unknown".
    const int value = pixelFormat & 0x7F;
    if (value < static_cast<int>(Names.size()))
        return Names[static_cast<std::size_t>(value)];
    return "Unknown";
}

double RoundHalfToEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1.0;
    // `lower` is a whole number: it is even when its half is one too.
    const double half = lower / 2.0;
    // For 3.5, lower is 3 and half 1.5 is not whole, so 4 is returned; for 2.5, half is 1, so 2.
    return std::floor(half) == half ? lower : lower + 1.0;
}

int GammaCurve(double value, double exponent)
{
    if (std::isnan(value) || value <= 0.0)
        return 0;
    if (value > 255.0)
        value = 255.0;
    // Adding 0.5 before truncation rounds half up: value 128 with exponent 1 gives 128.5, so 128.
    const double result = 255.0 * MathPow(value / 255.0, exponent) + 0.5;
    // Clamped before the conversion: a huge or NaN double has no int value.
    if (!(result >= 0.0))
        return 0;
    if (result >= 255.0)
        return 255;
    return static_cast<int>(result);
}

void PremultiplyAlpha(TBitmap& bitmap)
{
    if (bitmap.BitsPerPixel() != 32)
        return;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* pixel = bitmap.ScanLine(y);
        // Each pixel is four bytes, B, G and R first and alpha in byte 3.
        for (int x = 0; x < bitmap.Width(); ++x, pixel += 4) {
            const unsigned alpha = pixel[3];
            // alpha times channel is at most 65025, so the unsigned product cannot overflow; alpha
            // 128 on 255 gives 128.
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<std::uint8_t>(alpha * pixel[channel] / 255u);
        }
    }
}

} // namespace gs
