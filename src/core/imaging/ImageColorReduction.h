#pragma once

#include "core/base/Exceptions.h"
#include "core/imaging/Bitmap.h"

namespace gs {

// Reduction kinds, numbered as callers pass them.
enum TColorReductionKind : int {
    rkNone = 0,             // a 24-bit copy of the source
    rkSystemPalette = 1,    // the 20 static colours (4-bit formats)
    rkHalftonePalette = 2,  // the 256-colour halftone palette
    rkMonochrome = 4,       // black and white (1-bit formats)
    rkOptimizedPalette = 8, // 236 octree colours framed by the static colours (8-bit formats)
};

// Number of colours the octree may choose for rkOptimizedPalette: 256 less
// the 20 static colours around them.
inline constexpr int OptimizedColorCount = 236;

// Colour reduction failed: "Invalid Pixelformat" for a source that is not 24
// bit, "DIB out of memory" when the target cannot be allocated.
class EColorReductionError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EColorReductionError"; }
};

// The palette `kind` gives for `source`: the fixed palettes as they are, for
// rkOptimizedPalette the first ten static colours, the octree colours of the
// source in entries 10..245 (unused entries black) and the last ten static
// colours. Empty for rkNone and unknown kinds. The source must be 24 bit.
TPalette ReductionPalette(const TBitmap& source, int kind);

// Reduces the 24-bit `source` into `target`. rkNone makes the target a 24-bit
// copy. The other kinds make it an 8-bit bitmap of the source's size with the
// kind's palette and every pixel set to a palette index, mapped to the
// nearest colour (rkMonochrome: by IsLightForMonochrome) and dithered with
// `ditherMethod` (1..7, see ColorDither.h). An unknown kind or a method
// outside 1..7 leaves the target untouched. Throws EColorReductionError
// ("Invalid Pixelformat") when the source is not 24 bit.
void ReduceColours(const TBitmap& source, TBitmap& target, int kind, int ditherMethod);

} // namespace gs
