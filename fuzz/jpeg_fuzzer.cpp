// Decodes arbitrary bytes as a JPEG file; a picture that decodes must encode
// again to a JPEG of the same size.
#include "core/imaging/JpegCodec.h"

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
        bitmap = gs::DecodeJpeg(std::span<const std::uint8_t>(data, size), limits);
    } catch (const gs::EImageFileError&) {
        return 0;
    }
    // Encoding is slow; small pictures are enough to exercise it.
    if (static_cast<std::uint64_t>(bitmap.Width()) * static_cast<std::uint64_t>(bitmap.Height()) > 65536)
        return 0;
    const std::string encoded = gs::EncodeJpeg(bitmap);
    const gs::TBitmap again =
        gs::DecodeJpeg(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size()));
    if (again.Width() != bitmap.Width() || again.Height() != bitmap.Height())
        std::abort();
    return 0;
}
