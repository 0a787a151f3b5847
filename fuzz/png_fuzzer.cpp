// Decodes arbitrary bytes as a PNG file; a picture that decodes must survive
// being written and read again unchanged.
#include "core/imaging/PngUnit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Smaller than the program's limits, so that each run stays fast.
    gs::TImageLimits limits;
    limits.MaxPixels = std::uint64_t{1} << 22;
    gs::TBitmap bitmap;
    try {
        bitmap = gs::DecodePng(std::span<const std::uint8_t>(data, size), limits);
    } catch (const gs::EImageFileError&) {
        return 0;
    }
    const std::string encoded = gs::EncodePng(bitmap, "fuzz");
    const gs::TBitmap again =
        gs::DecodePng(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size()));
    if (!(again == bitmap))
        std::abort();
    return 0;
}
