#pragma once

namespace gs {

// Hue, lightness and saturation in single precision: R, G, B, L and S in
// 0..1, H in degrees 0..360 (below 360 once normalised), NaN for the
// undefined hue of an achromatic colour.
struct THLSReal {
    float H = 0.0F;
    float L = 0.0F;
    float S = 0.0F;
};

struct TRGBReal {
    float R = 0.0F;
    float G = 0.0F;
    float B = 0.0F;
};

// Hue, lightness and saturation of a colour; an achromatic colour (all
// channels equal) has S = 0 and H = NaN.
THLSReal RealRGBToHLS(float red, float green, float blue);

// The colour of a hue (degrees; may be NaN when S is 0), lightness and
// saturation.
TRGBReal RealHLSToRGB(float hue, float lightness, float saturation);

} // namespace gs
