#pragma once

#include "core/base/BasicTypes.h"
#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageProcessingPrimitives.h"
#include "core/imaging/Picture.h"
#include "core/operations/SubIconItem.h"

#include <vector>

namespace gs {

// Making icon formats from one picture: the choices the import dialog
// collects (and the command line and the batch fill the same way), the
// preparation of the dialog's sample, and the production of each format.

// Everything that decides how formats are made from a picture.
struct TImportChoices {
    // The formats to make, in list order.
    TSubIconItems Formats;
    // Keep the picture's aspect ratio, centring it on a transparent canvas.
    bool ConstrainProportions = false;
    // Scale with the resampling filter FilterIndex (0..6, see
    // ImageProcessingResampling.h) rather than by nearest pixels.
    bool Resample = false;
    int FilterIndex = 0;
    // Diffuse the colour error of reduced formats with the method at
    // position DitherIndex (0..6) of the dither list.
    bool Dither = false;
    int DitherIndex = 0;

    // The dither method number ReduceColours takes: 1 ("Nearest") without
    // dithering, else DitherIndex + 1.
    int DitherMethod() const { return Dither ? DitherIndex + 1 : 1; }

    bool operator==(const TImportChoices&) const = default;
};

// The picture the dialog previews formats from, kept in two forms: as given,
// and prepared as a 32-bit bitmap. A 32-bit picture keeps its own alpha and
// is stored once; in any other picture the pixels of the transparent colour
// become fully transparent and all others opaque. A drawing given with the
// picture is kept, and formats are drawn from it.
class TImportSample {
public:
    // Takes the picture (pass it with std::move to avoid a copy) and prepares it.
    void SetSample(TPicture picture);
    // Sets the colour that marks transparent pixels and prepares the sample
    // again; fuchsia until set.
    void SetTransparentColour(TColor colour);
    TColor TransparentColour() const { return FTransparentColour; }
    // Whether the transparent colour shapes the sample, which is so for
    // pictures without an alpha channel (the dialog shows its colour button
    // only then).
    bool UsesTransparentColour() const { return !FOriginal.Empty(); }
    // The 32-bit bitmap of the picture formats are made from.
    const TBitmap& Prepared() const { return FPrepared.Bitmap; }
    // The picture formats are made from: the prepared bitmap and the drawing.
    const TPicture& Picture() const { return FPrepared; }

private:
    void Prepare();

    // The picture as given when it is not 32 bit; empty otherwise.
    TBitmap FOriginal;
    TPicture FPrepared;
    TColor FTransparentColour = clFuchsia;
};

// The size at which the picture is drawn into a width x height format: the
// format's size, or with `constrain` the largest size of the picture's aspect
// ratio that fits, truncated and at least 1 pixel each way.
TPoint DrawnPictureSize(int width, int height, int pictureWidth, int pictureHeight, bool constrain);

// Makes one format from the picture: the picture is scaled (with the chosen
// filter, or by nearest pixels) to the drawn size and centred on a fully
// transparent canvas of the format's size; a picture with a drawing is
// instead drawn at the format's size, always keeping its aspect and centred,
// and the scaling choices do not apply. Formats of 1, 4 and 8 bits get
// their colours reduced (black and white, the 20 system colours, an
// optimised 256-colour palette) with the chosen dither method. Returns a
// 32-bit bitmap of the format's size: "Windows XP" keeps the canvas's alpha,
// every other depth gets alpha 255 where the canvas's alpha is at least 128
// and 0 elsewhere. A picture without alpha counts as opaque; an empty picture
// gives a fully transparent format. The picture is only read. Throws
// ERangeError for a filter index (when resampling) or a dither index (when
// dithering a reduced format) outside 0..6, and EImageFileError when the
// drawing cannot be drawn.
TBitmap MakeFormat(const TSubIconItem& item, const TPicture& picture, const TImportChoices& choices);

// One format made from a picture, ready to be stored in an icon document
// under the item's hash key.
struct TMadeFormat {
    TSubIconItem Item;
    TBitmap Bitmap;
};

// Every format of `choices.Formats`, in list order, made by MakeFormat. A
// picture that is not 32 bit is converted once (as opaque) for all formats.
std::vector<TMadeFormat> MakeFormats(const TPicture& picture, const TImportChoices& choices);

} // namespace gs
