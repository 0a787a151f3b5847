/*
 * Converts between packed colours and integer hue, lightness and saturation by way of the float
 * routines. Channels are scaled to 0..1 going in, and results are scaled back to 0..255 and
 * rounded half to even. ChannelByte guards the return path.
 */
#include "core/imaging/ImageProcessingColorLibrary.h"

#include "core/imaging/ImagingErrors.h"
#include "core/imaging/RealColorLibrary.h"

#include <string>

namespace gs {

namespace {

// A 0..1 channel scaled to 0..255 and rounded; anything outside is an error
// rather than a wrapped byte.
std::uint8_t ChannelByte(float value)
{
    // Ties go to even, so 127.5 becomes 128 and 126.5 becomes 126.
    const double rounded = RoundHalfToEven(static_cast<double>(value) * 255.0);
    // The negated comparison also rejects NaN, which a plain range test would let through.
    if (!(rounded >= 0.0 && rounded <= 255.0))
        throw ERangeError("Colour channel out of range: " + std::to_string(rounded));
    return static_cast<std::uint8_t>(rounded);
}

} // namespace

THLS ColorToHLS(std::uint32_t packed)
{
    const TBGRTriple triple = PackedToBGR(packed);
    const THLSReal real = RealRGBToHLS(static_cast<float>(triple.Red) / 255.0F,
                                       static_cast<float>(triple.Green) / 255.0F,
                                       static_cast<float>(triple.Blue) / 255.0F);
    THLS result;
    // A NaN hue from an achromatic colour becomes 0. The hue is already in degrees and is not
    // scaled.
    result.H = IsNotANumber(real.H) ? 0 : static_cast<int>(RoundHalfToEven(real.H));
    result.L = static_cast<int>(RoundHalfToEven(static_cast<double>(real.L) * 255.0));
    result.S = static_cast<int>(RoundHalfToEven(static_cast<double>(real.S) * 255.0));
    return result;
}

TBGRTriple HLSToColor(int hue, int lightness, int saturation)
{
    // Lightness and saturation are not checked here; out-of-range values surface only through
    // ChannelByte.
    const TRGBReal real = RealHLSToRGB(static_cast<float>(hue), static_cast<float>(lightness) / 255.0F,
                                       static_cast<float>(saturation) / 255.0F);
    TBGRTriple result;
    result.Red = ChannelByte(real.R);
    result.Green = ChannelByte(real.G);
    result.Blue = ChannelByte(real.B);
    return result;
}

} // namespace gs
