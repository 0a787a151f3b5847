#include "core/imaging/ImageFileKinds.h"

#include "core/imaging/BmpCodec.h"
#include "core/imaging/JpegCodec.h"
#include "core/imaging/PngUnit.h"
#include "core/imaging/TgaCodec.h"

namespace gs {

namespace {

std::vector<TImageFileKind> MakeKinds()
{
    std::vector<TImageFileKind> kinds(4);
    kinds[0].Kind = ikBMP;
    kinds[0].Name = "BMP";
    kinds[0].Endings = {".bmp"};
    kinds[0].Extension = "bmp";
    kinds[0].IsMyFile = IsBmpFile;
    kinds[0].Decode = DecodeBmp;
    kinds[0].Encode = EncodeBmp;

    kinds[1].Kind = ikTGA;
    kinds[1].Name = "TGA";
    kinds[1].Endings = {".tga"};
    kinds[1].Extension = "tga";
    kinds[1].IsMyFile = IsTgaFile;
    kinds[1].Decode = DecodeTga;
    kinds[1].Encode = [](const TBitmap& bitmap) { return EncodeTga(bitmap); };

    kinds[2].Kind = ikJPEG;
    kinds[2].Name = "JPEG";
    kinds[2].Endings = {".jpg", ".jpeg", ".jfif", ".jpe", ".jif"};
    kinds[2].Extension = "jpg";
    kinds[2].IsMyFile = IsJpegFile;
    kinds[2].Decode = DecodeJpeg;
    kinds[2].Encode = EncodeJpeg;

    kinds[3].Kind = ikPNG;
    kinds[3].Name = "PNG";
    kinds[3].Endings = {".png"};
    kinds[3].Extension = "png";
    kinds[3].IsMyFile = IsPngFile;
    kinds[3].Decode = DecodePng;
    kinds[3].Encode = [](const TBitmap& bitmap) { return EncodePng(bitmap); };
    return kinds;
}

} // namespace

std::string TImageFileKind::Filter() const
{
    std::string patterns;
    for (const std::string& ending : Endings)
        patterns += (patterns.empty() ? "*" : " *") + ending;
    return std::string(Name) + " images (" + patterns + ")";
}

const std::vector<TImageFileKind>& ImageFileKinds()
{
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
    for (const TImageFileKind& entry : ImageFileKinds())
        if (entry.Kind != ikTGA && entry.IsMyFile(bytes))
            return &entry;
    return nullptr;
}

std::string AllImageFilePatterns()
{
    std::string patterns;
    for (const TImageFileKind& entry : ImageFileKinds())
        if (entry.CanRead())
            for (const std::string& ending : entry.Endings)
                patterns += (patterns.empty() ? "*" : " *") + ending;
    return patterns;
}

} // namespace gs
