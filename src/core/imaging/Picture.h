#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/VectorPicture.h"

#include <memory>
#include <utility>

namespace gs {

// A picture that icon formats are made from: its pixels and, when it was
// read from a drawing, the drawing too, from which each format is drawn at
// its own size instead of being scaled from the pixels. Copies share the
// drawing.
struct TPicture {
    TPicture() = default;
    // Most pictures are plain pixels; they convert without ceremony.
    TPicture(TBitmap bitmap) : Bitmap(std::move(bitmap)) {}
    TPicture(TBitmap bitmap, std::shared_ptr<const TVectorPicture> drawing)
        : Bitmap(std::move(bitmap)), Drawing(std::move(drawing))
    {
    }

    TBitmap Bitmap;
    std::shared_ptr<const TVectorPicture> Drawing;
};

} // namespace gs
