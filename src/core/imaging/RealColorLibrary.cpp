#include "core/imaging/RealColorLibrary.h"

#include "core/imaging/ImageProcessingPrimitives.h"

#include <algorithm>

namespace gs {

namespace {

// One channel of the colour at hue h between the extremes m1 and m2. Hues
// one turn out of range are brought back once, as H +/- 120 needs.
float HueToRGB(float m1, float m2, float hue)
{
    if (hue > 360.0F)
        hue -= 360.0F;
    else if (hue < 0.0F)
        hue += 360.0F;
    if (hue < 60.0F)
        return m1 + (m2 - m1) * hue / 60.0F;
    if (hue < 180.0F)
        return m2;
    if (hue < 240.0F)
        return m1 + (m2 - m1) * (240.0F - hue) / 60.0F;
    return m1;
}

} // namespace

THLSReal RealRGBToHLS(float red, float green, float blue)
{
    const float maximum = std::max({red, green, blue});
    const float minimum = std::min({red, green, blue});
    THLSReal result;
    result.L = (maximum + minimum) / 2.0F;
    if (maximum == minimum) {
        result.S = 0.0F;
        result.H = NotANumber;
        return result;
    }
    const float delta = maximum - minimum;
    result.S = result.L <= 0.5F ? delta / (maximum + minimum) : delta / (2.0F - maximum - minimum);
    // The first channel equal to the maximum, in the order red, green, blue,
    // decides the sector.
    if (red == maximum)
        result.H = 60.0F * (green - blue) / delta;
    else if (green == maximum)
        result.H = 120.0F + 60.0F * (blue - red) / delta;
    else
        result.H = 240.0F + 60.0F * (red - green) / delta;
    if (result.H < 0.0F)
        result.H += 360.0F;
    return result;
}

TRGBReal RealHLSToRGB(float hue, float lightness, float saturation)
{
    const float m2 = lightness <= 0.5F ? lightness * (1.0F + saturation)
                                       : lightness + saturation - lightness * saturation;
    const float m1 = 2.0F * lightness - m2;
    if (saturation == 0.0F)
        return TRGBReal{lightness, lightness, lightness};
    return TRGBReal{HueToRGB(m1, m2, hue + 120.0F), HueToRGB(m1, m2, hue), HueToRGB(m1, m2, hue - 120.0F)};
}

} // namespace gs
