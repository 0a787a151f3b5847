/*
 * Builds the one table of image formats on first use and answers lookups on it: by kind number, by
 * the signature in a file's bytes, and as file-dialog patterns. Each entry pairs a recogniser with
 * a decoder and, for every kind but SVG, an encoder. Lookups return pointers into the static
 * table, so they stay valid for the rest of the run.
 */
#include "core/imaging/ImageFileKinds.h"

#include "core/imaging/BmpCodec.h"
#include "core/imaging/JpegCodec.h"
#include "core/imaging/PngUnit.h"
#include "core/imaging/TgaCodec.h"
#include "core/imaging/VectorPicture.h"

namespace gs {

namespace {

std::vector<TImageFileKind> MakeKinds()
{
    // The encoder slot takes writer options, but only PNG uses them (its Software field); these
    // lambdas drop them.
    const auto encodeBmp = [](const TBitmap& bitmap, const TImageWriteOptions&) { return EncodeBmp(bitmap); };
    const auto encodeTga = [](const TBitmap& bitmap, const TImageWriteOptions&) { return EncodeTga(bitmap); };
    const auto encodeJpeg = [](const TBitmap& bitmap, const TImageWriteOptions&) { return EncodeJpeg(bitmap); };
    const auto encodePng = [](const TBitmap& bitmap, const TImageWriteOptions& options) {
        return EncodePng(bitmap, options.Software);
    };
    // SVG gets a null encoder, so CanWrite is false for it and it can only be read.
    return {
        {ikBMP, "BMP", {".bmp"}, "bmp", IsBmpFile, DecodeBmp, encodeBmp},
        {ikTGA, "TGA", {".tga"}, "tga", IsTgaFile, DecodeTga, encodeTga},
        {ikJPEG, "JPEG", {".jpg", ".jpeg", ".jfif", ".jpe", ".jif"}, "jpg", IsJpegFile, DecodeJpeg, encodeJpeg},
        {ikPNG, "PNG", {".png"}, "png", IsPngFile, DecodePng, encodePng},
        {ikSVG, "SVG", {".svg", ".svgz"}, "svg", IsSvgFile, DecodeSvg, nullptr},
    };
}

} // namespace

std::string TImageFileKind::Filter() const
{
    std::string patterns;
    // For example, {".jpg", ".jpeg"} gives "*.jpg *.jpeg"; only the first pattern has no leading
    // blank.
    for (const std::string& ending : Endings)
        patterns += (patterns.empty() ? "*" : " *") + ending;
    return std::string(Name) + " images (" + patterns + ")";
}

const std::vector<TImageFileKind>& ImageFileKinds()
{
    // Initialised once, on the first call; a function-local static is initialised thread-safely in
    // C++11 and later.
    static const std::vector<TImageFileKind> kinds = MakeKinds();
    return kinds;
}

const TImageFileKind* FindImageFileKind(int kind)
{
    for (const TImageFileKind& entry : ImageFileKinds())
        if (entry.Kind == kind)
            return &entry;
    return nullptr;
}

const TImageFileKind* ImageFileKindOfBytes(std::span<const std::uint8_t> bytes)
{
    // TGA is skipped because it has no signature. The first match in table order wins, so BMP is
    // tested before JPEG, PNG and SVG.
    for (const TImageFileKind& entry : ImageFileKinds())
        if (entry.Kind != ikTGA && entry.IsMyFile(bytes))
            return &entry;
    return nullptr;
}

std::string AllImageFilePatterns()
{
    std::string patterns;
    // Only kinds with a decoder contribute their endings, in table order.
    for (const TImageFileKind& entry : ImageFileKinds())
        if (entry.CanRead())
            for (const std::string& ending : entry.Endings)
                patterns += (patterns.empty() ? "*" : " *") + ending;
    return patterns;
}

} // namespace gs
