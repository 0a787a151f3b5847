/*
 * Reduces a 24-bit bitmap to an 8-bit palette bitmap. ReductionPalette picks a fixed palette or
 * builds an octree palette framed by the static colours, and ReduceColours dithers the source into
 * a fresh bitmap with it. Allocation failures surface as EColorReductionError.
 */
#include "core/imaging/ImageColorReduction.h"

#include "core/imaging/ColorDither.h"
#include "core/imaging/ColorPalettes.h"
#include "core/imaging/ColorQuantizer.h"

#include <algorithm>
#include <new>
#include <utility>

namespace gs {

namespace {

void CheckSource(const TBitmap& source)
{
    if (source.PixelFormat() != pf24bit)
        throw EColorReductionError("Invalid Pixelformat");
}

TPalette OptimizedPalette(const TBitmap& source)
{
    // Full 8-bit depth, so only the leaf limit merges colours.
    TOctreeQuantizer quantizer(OptimizedColorCount, 8);
    quantizer.AddBitmap(source);
    const TPalette colours = quantizer.Palette();
    const TPalette& system = SystemDefaultPalette();
    const int half = SystemColorCount / 2;
    // The octree yields at most 236 colours, so they fit between the ten static colours copied to
    // 0..9 and the ten copied to 246..255.
    TPalette palette(256);
    std::copy(system.begin(), system.begin() + half, palette.begin());
    std::copy(colours.begin(), colours.end(), palette.begin() + half);
    std::copy(system.begin() + half, system.end(), palette.end() - half);
    return palette;
}

} // namespace

TPalette ReductionPalette(const TBitmap& source, int kind)
{
    CheckSource(source);
    switch (kind) {
    case rkSystemPalette: return SystemDefaultPalette();
    case rkHalftonePalette: return HalftonePalette();
    case rkMonochrome: return MonochromePalette();
    case rkOptimizedPalette: return OptimizedPalette(source);
    default: return {};
    }
}

void ReduceColours(const TBitmap& source, TBitmap& target, int kind, int ditherMethod)
{
    CheckSource(source);
    // CheckSource runs outside the try, so its error is not turned into the out-of-memory one.
    try {
        if (kind == rkNone) {
            target = source;
            target.SetPixelFormat(pf24bit);
            return;
        }
        if (ditherMethod < 1 || ditherMethod > DitherMethodCount)
            return;
        // An empty palette means an unknown kind, and the target is then left as it was.
        TPalette palette = ReductionPalette(source, kind);
        if (palette.empty())
            return;
        // Built aside, so that source and target may be the same bitmap.
        TBitmap reduced(source.Width(), source.Height(), pf8bit);
        reduced.SetPalette(palette);
        if (kind == rkMonochrome)
            DitherToMonochrome(source, ditherMethod, reduced);
        else
            DitherToPalette(source, palette, ditherMethod, reduced);
        target = std::move(reduced);
    } catch (const std::bad_alloc&) {
        // Any allocation failure inside, in the octree, the palette or the bitmap, is reported
        // this way.
        throw EColorReductionError("DIB out of memory");
    }
}

} // namespace gs
