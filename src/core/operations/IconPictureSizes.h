#pragma once

#include "core/imaging/Bitmap.h"
#include "core/imaging/Picture.h"

#include <memory>

#include <vector>

namespace gs {

class TBitmapList;

// The pictures an export makes its sizes from: the formats of an icon, or
// one picture. Exports ask for square sizes that the source may not have;
// each is made from the best picture there is.
class TIconPictureSizes {
public:
    // The formats of an icon; of several formats of one size, the deepest
    // (the list's own order puts it first). Each is copied as a 32-bit bitmap.
    static TIconPictureSizes FromFormats(const TBitmapList& formats);
    // One picture of any size and aspect; a drawing is drawn at each size.
    static TIconPictureSizes FromPicture(const TPicture& picture);

    bool Empty() const { return FPictures.empty(); }
    // The sides of the square formats, smallest first; none for a picture.
    std::vector<int> SquareSides() const;
    // The larger side of the largest picture; 0 when there is none.
    int LargestSide() const;
    // A side x side 32-bit picture with alpha: the square format of that side
    // as it is; otherwise the best picture (the smallest square format at
    // least that large, else the largest picture) resampled, its aspect kept
    // and centred on transparency. Throws ERangeError for a side below 1 or
    // an empty source.
    TBitmap At(int side) const;

private:
    const TBitmap& BestFor(int side) const;

    std::vector<TBitmap> FPictures;
    bool FSquareFormats = false;
    std::shared_ptr<const TVectorPicture> FDrawing;
};

} // namespace gs
