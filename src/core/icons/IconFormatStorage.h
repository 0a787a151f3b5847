#pragma once

#include "core/icons/IconProcessingMultiResIcon.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace gs {

// What an icon file knows about one format besides its pixels, carried from
// reading to writing so that a format nobody changed is written as it was.
struct TFormatStorage {
    // The encoding to write; unset for a new format, which takes the one
    // TIconEncodingRules chooses for its size.
    std::optional<TFormatEncoding> Encoding;
    // The image as it was read; while the format's pixels are those it
    // decodes to, it is written back unchanged (palette order, mask and
    // compression included).
    std::shared_ptr<const TIconImage> Stored;
    // Hot spot of a cursor format.
    std::uint16_t HotspotX = 0;
    std::uint16_t HotspotY = 0;
    // The pixels Stored decodes to, when the reader already has them: spares
    // decoding it again to see whether the format still shows them.
    std::shared_ptr<const TBitmap> StoredPixels;
};

// What happens to formats whose encoding is not known yet.
struct TIconEncodingRules {
    // 32-bit formats at least this many pixels wide and high are stored as
    // PNG; never when unset.
    std::optional<int> PngFromSide = 256;

    TFormatEncoding EncodingFor(int width, int height, int bitCount) const
    {
        return bitCount == 32 && PngFromSide && width >= *PngFromSide && height >= *PngFromSide
                   ? TFormatEncoding::Png
                   : TFormatEncoding::Bitmap;
    }
};

// The rules of a setting that holds the side from which formats become PNG,
// 0 or less for never.
inline TIconEncodingRules PngFromSetting(int side)
{
    return {side > 0 ? std::optional<int>(side) : std::nullopt};
}

// How an image read from a file is stored.
inline TFormatStorage StorageOf(const TIconImage& image)
{
    return {image.IsPng() ? TFormatEncoding::Png : TFormatEncoding::Bitmap, image.CreateCopy(), image.HotspotX(),
            image.HotspotY(), nullptr};
}

} // namespace gs
