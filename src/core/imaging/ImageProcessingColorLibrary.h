#pragma once

#include "core/imaging/ImageProcessingPrimitives.h"

#include <cstdint>

namespace gs {

// Hue in whole degrees 0..360 (0 for an achromatic colour), lightness and
// saturation 0..255.
struct THLS {
    int H = 0;
    int L = 0;
    int S = 0;
    bool operator==(const THLS&) const = default;
};

// Hue, lightness and saturation of a packed colour 0x00RRGGBB (bits above the
// 24 are ignored), each rounded to nearest, ties to even.
THLS ColorToHLS(std::uint32_t packed);

// The colour of a hue (degrees), lightness and saturation (0..255) as a BGR
// triple, each channel rounded to nearest, ties to even. Throws ERangeError
// when a channel falls outside 0..255 (lightness or saturation out of range).
TBGRTriple HLSToColor(int hue, int lightness, int saturation);

} // namespace gs
