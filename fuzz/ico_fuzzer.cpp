// Reads arbitrary bytes as an .ico/.cur file, decodes every image, encodes
// each picture again at its depth and writes the icon back to memory.
#include "core/icons/IconProcessingMultiResIcon.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gs::TMultiResIcon icon;
    try {
        if (!icon.LoadFromBytes(std::span<const std::uint8_t>(data, size)))
            return 0;
    } catch (const gs::EIconError&) {
        return 0;
    }

    gs::TMultiResIcon encoded;
    for (std::size_t i = 0; i < icon.Count(); ++i) {
        const gs::TIconImage& image = *icon.Images()[i];
        try {
            const gs::TBitmap bitmap = image.GetBitmap();
            const int bits = image.BitCount();
            const bool known = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
            encoded.Images().Add(gs::EncodeIconImage(bitmap, known ? bits : 32));
        } catch (const gs::EIconError&) {
        }
    }
    icon.SaveToBytes();
    encoded.SortBySize();
    encoded.SaveToBytes();
    return 0;
}
