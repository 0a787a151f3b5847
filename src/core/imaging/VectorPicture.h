#pragma once

#include "core/base/BasicTypes.h"
#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageFileError.h"

#include <cstdint>
#include <mutex>
#include <span>

namespace gs {

namespace svg {
struct RsvgHandle;
}

// An SVG drawing (plain or gzip-compressed, as in .svgz files), parsed once
// and drawn at any size with librsvg, so that a small icon format is drawn
// for its own pixels instead of being scaled down from a large render.
//
// The drawing is parsed from memory with no base location, so librsvg
// resolves no reference to another file or a network address: such images
// and styles are left out, and only data embedded in the file is drawn.
// The library's default limits on size and nesting stay in force.
// Drawing is serialised, so one object may be shared between threads.
class TVectorPicture {
public:
    // Parses the bytes. Throws EImageFileError "damaged SVG picture: <what
    // the parser says>" for bytes that are no SVG drawing, and the error of
    // SvgFunctions() when librsvg or cairo cannot be used.
    explicit TVectorPicture(std::span<const std::uint8_t> bytes);
    ~TVectorPicture();
    TVectorPicture(const TVectorPicture&) = delete;
    TVectorPicture& operator=(const TVectorPicture&) = delete;

    // The size the drawing declares, in pixels at 96 per inch (its width
    // and height, else its view box), at least 1 pixel each way; a drawing
    // that declares no size is a square of DefaultVectorSide.
    TPoint NaturalSize() const { return FNaturalSize; }

    // The drawing fitted into width x height, keeping its aspect and
    // centred (as its preserveAspectRatio asks; by default that), on a
    // transparent background: a 32-bit bitmap with straight alpha. Throws
    // EImageFileError for a size beyond the image limits or a drawing that
    // fails to render.
    TBitmap Draw(int width, int height) const;

    // The drawing at its natural size, scaled down to fit a square of
    // `largestSide` when it is larger.
    TBitmap DrawNatural(int largestSide) const;

private:
    svg::RsvgHandle* FHandle = nullptr;
    TPoint FNaturalSize;
    mutable std::mutex FDrawing;
};

inline constexpr int DefaultVectorSide = 256;
// The largest side at which an SVG file is read as plain pixels (for
// showing it, cutting from it or colouring it); formats are drawn from the
// vector and do not depend on it.
inline constexpr int LargestVectorRasterSide = 2048;

// True when the bytes look like an SVG document: an "<svg" element near the
// start (after an XML declaration, comments or a document type). Compressed
// .svgz files are recognised by name only.
bool IsSvgFile(std::span<const std::uint8_t> bytes);

// Reads an SVG file as pixels: DrawNatural(LargestVectorRasterSide).
TBitmap DecodeSvg(std::span<const std::uint8_t> bytes, const TImageLimits& limits = {});

} // namespace gs
