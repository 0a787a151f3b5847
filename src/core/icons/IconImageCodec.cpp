#include "core/icons/IconImageCodec.h"

#include "core/icons/IconDibCodec.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/ImageCodecSupport.h"
#include "core/imaging/ImageFileError.h"
#include "core/imaging/ImageColorReduction.h"
#include "core/imaging/PngUnit.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace gs {

namespace {

// The dither method of icon encoding.
constexpr int DitherFloydSteinberg = 2;

// Pixels whose alpha is at most this are written as transparent.
constexpr std::uint8_t TransparentAlphaLimit = 15;

// Bitmap formats stop at 256 pixels, PNG formats at the 1024 of the largest
// .icns type; a larger picture keeps its top-left corner of that size.
constexpr int LargestIconSide = 256;
constexpr int LargestPngIconSide = 1024;

TPixelFormat PaletteFormatFor(int bitCount)
{
    return bitCount == 1 ? pf1bit : bitCount == 4 ? pf4bit : pf8bit;
}

// Moves an 8-bit reduction result to a 1 or 4-bit bitmap. When it uses no
// more colours than the depth holds, those colours become the palette
// exactly; otherwise the pixels go to the nearest colours of the depth's
// standard palette.
TBitmap FitToDepth(const TBitmap& reduced, TPixelFormat format)
{
    if (format == pf8bit)
        return reduced;
    const std::size_t capacity = std::size_t{1} << BitsPerPixelOf(format);
    std::array<int, 256> remap;
    remap.fill(-1);
    TPalette used;
    for (int y = 0; y < reduced.Height() && used.size() <= capacity; ++y) {
        const std::uint8_t* row = reduced.ScanLine(y);
        for (int x = 0; x < reduced.Width(); ++x) {
            if (remap[row[x]] >= 0)
                continue;
            remap[row[x]] = static_cast<int>(used.size());
            const TPalette& palette = reduced.Palette();
            used.push_back(row[x] < palette.size() ? palette[row[x]] : TRGBQuad{});
            if (used.size() > capacity)
                break;
        }
    }
    if (used.size() > capacity) {
        TBitmap fallback = reduced;
        fallback.SetPixelFormat(format);
        return fallback;
    }
    TBitmap fitted(reduced.Width(), reduced.Height(), format);
    fitted.SetPalette(used);
    for (int y = 0; y < reduced.Height(); ++y) {
        const std::uint8_t* source = reduced.ScanLine(y);
        std::uint8_t* target = fitted.ScanLine(y);
        for (int x = 0; x < reduced.Width(); ++x)
            PutPackedIndex(target, BitsPerPixelOf(format), x, static_cast<unsigned>(remap[source[x]]));
    }
    return fitted;
}

// The B,G,R of a 32-bit pixel as one key.
std::uint32_t ColourKey(const std::uint8_t* pixel) { return pixel[0] | pixel[1] << 8 | pixel[2] << 16; }

// A palette bitmap holding exactly the colours of its visible pixels, in
// order of first appearance: a picture that already fits its depth keeps
// every pixel. Transparent pixels take black, which the AND mask turns into
// the background, when there is room for it; otherwise the first colour.
// Nothing when the source has too many colours. The source is 32-bit B,G,R,A.
std::optional<TBitmap> ExactPaletteBitmap(const TBitmap& source, const std::vector<bool>& transparent, int bitCount)
{
    const std::size_t capacity = std::size_t{1} << bitCount;
    const auto isTransparent = [&](int x, int y) {
        return transparent[static_cast<std::size_t>(y) * source.Width() + x];
    };
    TPalette colours;
    std::unordered_map<std::uint32_t, unsigned> index;
    for (int y = 0; y < source.Height(); ++y) {
        const std::uint8_t* row = source.ScanLine(y);
        for (int x = 0; x < source.Width(); ++x) {
            const std::uint8_t* pixel = row + 4 * x;
            if (isTransparent(x, y) || index.contains(ColourKey(pixel)))
                continue;
            if (colours.size() == capacity)
                return std::nullopt;
            index.emplace(ColourKey(pixel), static_cast<unsigned>(colours.size()));
            colours.push_back(TRGBQuad{pixel[0], pixel[1], pixel[2]});
        }
    }
    const auto black = index.find(0);
    unsigned background = 0;
    if (black != index.end()) {
        background = black->second;
    } else if (colours.size() < capacity) {
        background = static_cast<unsigned>(colours.size());
        colours.push_back(TRGBQuad{});
    }
    TBitmap fitted(source.Width(), source.Height(), PaletteFormatFor(bitCount));
    fitted.SetPalette(std::move(colours));
    for (int y = 0; y < source.Height(); ++y) {
        const std::uint8_t* row = source.ScanLine(y);
        std::uint8_t* target = fitted.ScanLine(y);
        for (int x = 0; x < source.Width(); ++x)
            PutPackedIndex(target, bitCount, x,
                           isTransparent(x, y) ? background : index.at(ColourKey(row + 4 * x)));
    }
    return fitted;
}

std::unique_ptr<TIconImage> EncodePngImage(const TBitmap& source)
{
    const std::string png = EncodePng(source, {}, TPngPacking::Small);
    return IconImageOfPng(TByteBlock(png.begin(), png.end()), source.Width(), source.Height());
}

} // namespace

std::unique_ptr<TIconImage> IconImageOfPng(TByteBlock png, int width, int height)
{
    const TIconDirEntry entry{static_cast<std::uint8_t>(width % 256), static_cast<std::uint8_t>(height % 256), 0, 0,
                              1, 32};
    return std::make_unique<TIconImage>(entry, std::move(png));
}

TBitmap DecodeIconPng(std::span<const std::uint8_t> data)
{
    TImageLimits limits;
    limits.MaxSide = MaxIconDimension;
    limits.MaxPixels = std::uint64_t{MaxIconDimension} * MaxIconDimension;
    TBitmap bitmap;
    try {
        bitmap = DecodePng(data, limits);
    } catch (const EImageFileError& error) {
        throw EIconError(std::string("icon image holds PNG data that cannot be read: ") + error.what());
    }
    if (bitmap.PixelFormat() != pf32bit)
        bitmap.SetPixelFormat(pf32bit);
    return bitmap;
}

TBitmap ReduceIconColours(const TBitmap& source, int bitCount)
{
    TBitmap source24 = source;
    source24.SetPixelFormat(pf24bit);
    const int kind = bitCount == 1 ? rkMonochrome : bitCount == 4 ? rkSystemPalette : rkOptimizedPalette;
    TBitmap reduced;
    ReduceColours(source24, reduced, kind, DitherFloydSteinberg);
    return FitToDepth(reduced, PaletteFormatFor(bitCount));
}

std::unique_ptr<TIconImage> EncodeIconImage(const TBitmap& bitmap, int bitCount, TFormatEncoding encoding)
{
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        throw EIconError("an icon image cannot have " + std::to_string(bitCount) +
                         " bits per pixel; 1, 4, 8, 16, 24 and 32 are possible");
    if (bitmap.Empty())
        throw EIconError("an empty picture cannot become an icon image");

    // Only a 32-bit source has an alpha channel to make the mask from; any
    // other source is opaque everywhere.
    const bool hasAlpha = bitmap.PixelFormat() == pf32bit;
    TBitmap source = bitmap;
    source.SetPixelFormat(pf32bit);
    const bool png = encoding == TFormatEncoding::Png && bitCount == 32;
    const int largest = png ? LargestPngIconSide : LargestIconSide;
    const int width = std::min(source.Width(), largest);
    const int height = std::min(source.Height(), largest);
    if (width != source.Width() || height != source.Height())
        source.SetSize(width, height);
    // A PNG format keeps its alpha whole; the clearing below belongs to the
    // AND mask of bitmaps.
    if (png)
        return EncodePngImage(source);

    std::vector<bool> transparent(static_cast<std::size_t>(width) * height, false);
    if (hasAlpha) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = source.ScanLine(y);
            for (int x = 0; x < width; ++x) {
                std::uint8_t* pixel = row + 4 * x;
                if (pixel[3] > TransparentAlphaLimit)
                    continue;
                transparent[static_cast<std::size_t>(y) * width + x] = true;
                pixel[0] = pixel[1] = pixel[2] = 0;
            }
        }
    }

    TBitmap colour;
    switch (bitCount) {
    case 32:
        colour = std::move(source);
        break;
    case 24:
    case 16:
        colour = std::move(source);
        colour.SetPixelFormat(bitCount == 24 ? pf24bit : pf15bit);
        break;
    default:
        if (std::optional<TBitmap> exact = ExactPaletteBitmap(source, transparent, bitCount))
            colour = std::move(*exact);
        else
            colour = ReduceIconColours(source, bitCount);
        break;
    }
    const TIconDirEntry entry{static_cast<std::uint8_t>(width % 256), static_cast<std::uint8_t>(height % 256), 0, 0,
                              1, static_cast<std::uint16_t>(bitCount)};
    return std::make_unique<TIconImage>(entry, EncodeIconDib(colour, transparent));
}

} // namespace gs
