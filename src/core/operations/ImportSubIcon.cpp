#include "core/operations/ImportSubIcon.h"

#include "core/imaging/ColorDither.h"
#include "core/imaging/ImageColorReduction.h"
#include "core/imaging/ImageProcessing.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "core/imaging/ImagingErrors.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace gs {

namespace {

int ReductionKindOf(TColourCode code)
{
    switch (code) {
    case ccMonochrome: return rkMonochrome;
    case cc16Colours: return rkSystemPalette;
    default: return rkOptimizedPalette;
    }
}

void ScalePicture(const TBitmap& picture, TPoint size, const TImportChoices& choices, TBitmap& scaled)
{
    if (choices.Resample)
        ResampleBitmap(size.X, size.Y, choices.FilterIndex, scaled, picture);
    else
        ScaleNearest(size.X, size.Y, picture, scaled);
}

// The picture at its drawn size, centred on a transparent canvas of the
// format's size; a drawing draws itself so. When the drawn size is the whole
// format the scaled picture is the canvas, so nothing is copied.
TBitmap MakeCanvas(const TSubIconItem& item, const TPicture& source, const TImportChoices& choices)
{
    const int width = item.Width();
    const int height = item.Height();
    if (source.Drawing)
        return source.Drawing->Draw(width, height);
    const TBitmap& picture = source.Bitmap;
    if (picture.Empty())
        return TBitmap(width, height, pf32bit);
    const TPoint drawn =
        DrawnPictureSize(width, height, picture.Width(), picture.Height(), choices.ConstrainProportions);
    TBitmap scaled;
    ScalePicture(picture, drawn, choices, scaled);
    if (drawn.X == width && drawn.Y == height)
        return scaled;
    TBitmap canvas(width, height, pf32bit);
    const int left = (width - drawn.X) / 2;
    const int top = (height - drawn.Y) / 2;
    CompositeRect(scaled, canvas, {0, 0, drawn.X, drawn.Y}, false, {0, 0, width, height},
                  {left, top, left + drawn.X, top + drawn.Y});
    return canvas;
}

} // namespace

void TImportSample::SetSample(TPicture picture)
{
    FPrepared.Drawing = std::move(picture.Drawing);
    if (picture.Bitmap.BitsPerPixel() == 32) {
        FOriginal = TBitmap();
        FPrepared.Bitmap = std::move(picture.Bitmap);
        return;
    }
    FOriginal = std::move(picture.Bitmap);
    Prepare();
}

void TImportSample::SetTransparentColour(TColor colour)
{
    FTransparentColour = colour;
    if (UsesTransparentColour())
        Prepare();
}

void TImportSample::Prepare()
{
    FPrepared.Bitmap = FOriginal;
    AlphaFromColourKey(FPrepared.Bitmap, FTransparentColour);
}

TPoint DrawnPictureSize(int width, int height, int pictureWidth, int pictureHeight, bool constrain)
{
    TPoint drawn{width, height};
    if (!constrain || pictureWidth <= 0 || pictureHeight <= 0)
        return drawn;
    // For a square format this is the classic rule: the longer side of the
    // picture fills the format. Comparing the ratios instead of the sides
    // keeps the picture's shape in formats that are not square too.
    const std::int64_t w = width;
    const std::int64_t h = height;
    if (pictureWidth * h <= pictureHeight * w)
        drawn.X = static_cast<int>(std::max<std::int64_t>(1, h * pictureWidth / pictureHeight));
    else
        drawn.Y = static_cast<int>(std::max<std::int64_t>(1, w * pictureHeight / pictureWidth));
    return drawn;
}

TBitmap MakeFormat(const TSubIconItem& item, const TPicture& picture, const TImportChoices& choices)
{
    TBitmap canvas = MakeCanvas(item, picture, choices);
    if (item.ColourCode() == ccWindowsXP)
        return canvas;

    TBitmap target = canvas;
    if (item.ColourCode() != ccTrueColour) {
        const int method = choices.DitherMethod();
        if (method < 1 || method > DitherMethodCount)
            throw ERangeError("Invalid dither method " + std::to_string(method));
        // Colour reduction reads colours only, so the canvas is flattened first.
        target.SetPixelFormat(pf24bit);
        ReduceColours(target, target, ReductionKindOf(item.ColourCode()), method);
    }
    ThresholdAlphaCopy(target, canvas);
    return target;
}

std::vector<TMadeFormat> MakeFormats(const TPicture& picture, const TImportChoices& choices)
{
    TPicture converted;
    const TPicture* source = &picture;
    if (!picture.Drawing && picture.Bitmap.BitsPerPixel() != 32) {
        converted.Bitmap = picture.Bitmap;
        converted.Bitmap.SetPixelFormat(pf32bit);
        source = &converted;
    }
    std::vector<TMadeFormat> formats;
    formats.reserve(choices.Formats.size());
    for (const TSubIconItem& item : choices.Formats)
        formats.push_back({item, MakeFormat(item, *source, choices)});
    return formats;
}

} // namespace gs
