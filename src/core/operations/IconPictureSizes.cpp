/*
 * Builds the set of source pictures an export draws its square sizes from, and makes any requested
 * side from that set. FromFormats keeps one 32-bit copy for each distinct width x height among an
 * icon's formats, taking the first in list order. FromPicture keeps one picture together with its
 * drawing. At asks BestFor for a source, returns an exact square match unchanged, and otherwise
 * passes the source and drawing to MakeFormat. SquareSides and LargestSide report what the set
 * holds, so callers can choose sides before they call At.
 */
#include "core/operations/IconPictureSizes.h"

#include "core/icons/BitmapList.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "core/imaging/ImagingErrors.h"
#include "core/operations/ImportSubIcon.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace gs {

namespace {

bool IsSquare(const TBitmap& bitmap) { return bitmap.Width() == bitmap.Height(); }

int LargerSide(const TBitmap& bitmap) { return std::max(bitmap.Width(), bitmap.Height()); }

// Works on a copy, so the caller's bitmap keeps its depth; the conversion runs only when the depth
// is not already 32-bit.
TBitmap As32Bit(const TBitmap& bitmap)
{
    TBitmap copy = bitmap;
    if (copy.PixelFormat() != pf32bit)
        copy.SetPixelFormat(pf32bit);
    return copy;
}

} // namespace

TIconPictureSizes TIconPictureSizes::FromFormats(const TBitmapList& formats)
{
    TIconPictureSizes sizes;
    // Only a set built from formats reports square sides; a set made by FromPicture leaves this
    // false, so its SquareSides is empty.
    sizes.FSquareFormats = true;
    for (std::size_t i = 0; i < formats.Count(); ++i) {
        const TBitmap* bitmap = formats.Bitmaps(i);
        // Null and empty slots add nothing, so an icon whose slots are all empty gives an empty
        // set, which At then rejects.
        if (bitmap == nullptr || bitmap->Empty())
            continue;
        // The check compares against the copies already kept, so a second 32x32 format after the
        // first is dropped.
        const bool sizeTaken = std::any_of(sizes.FPictures.begin(), sizes.FPictures.end(), [bitmap](const TBitmap& b) {
            return b.Width() == bitmap->Width() && b.Height() == bitmap->Height();
        });
        if (!sizeTaken)
            sizes.FPictures.push_back(As32Bit(*bitmap));
    }
    return sizes;
}

TIconPictureSizes TIconPictureSizes::FromPicture(const TPicture& picture)
{
    TIconPictureSizes sizes;
    if (!picture.Bitmap.Empty())
        sizes.FPictures.push_back(As32Bit(picture.Bitmap));
    sizes.FDrawing = picture.Drawing;
    return sizes;
}

std::vector<int> TIconPictureSizes::SquareSides() const
{
    std::vector<int> sides;
    if (FSquareFormats)
        for (const TBitmap& picture : FPictures)
            if (IsSquare(picture))
                sides.push_back(picture.Width());
    std::sort(sides.begin(), sides.end());
    return sides;
}

int TIconPictureSizes::LargestSide() const
{
    int largest = 0;
    for (const TBitmap& picture : FPictures)
        largest = std::max(largest, LargerSide(picture));
    return largest;
}

// Prefers the smallest square picture at least `side` wide: with squares 16, 32 and 48 and side 24
// it picks 32. When no square is that large (side 64 here), it takes the picture with the largest
// longer side, the first among ties. It reads front(), so the set must not be empty; At checks
// this first.
const TBitmap& TIconPictureSizes::BestFor(int side) const
{
    const TBitmap* best = nullptr;
    for (const TBitmap& picture : FPictures)
        if (IsSquare(picture) && picture.Width() >= side && (best == nullptr || picture.Width() < best->Width()))
            best = &picture;
    if (best != nullptr)
        return *best;
    best = &FPictures.front();
    for (const TBitmap& picture : FPictures)
        if (LargerSide(picture) > LargerSide(*best))
            best = &picture;
    return *best;
}

TBitmap TIconPictureSizes::At(int side) const
{
    // Sides above 65535 are refused because the side is passed on as 16-bit edges.
    if (side < 1 || side > UINT16_MAX)
        throw ERangeError("Invalid picture size " + std::to_string(side));
    if (FPictures.empty())
        throw ERangeError("No picture to make a " + std::to_string(side) + "-pixel size from");
    const TBitmap& best = BestFor(side);
    // An exact square match is the stored 32-bit copy, returned without resampling.
    if (IsSquare(best) && best.Width() == side)
        return best;
    TImportChoices choices;
    choices.ConstrainProportions = true;
    choices.Resample = true;
    // No ringing around the hard edges icons are full of.
    choices.FilterIndex = rfMitchell;
    // The cast cannot truncate, because the range check above has passed.
    const auto edge = static_cast<std::uint16_t>(side);
    return MakeFormat(TSubIconItem(edge, edge, ccWindowsXP), TPicture(best, FDrawing), choices);
}

} // namespace gs
