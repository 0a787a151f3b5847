// Decodes arbitrary bytes as a TGA file; a picture that decodes must survive
// being written (uncompressed and run-length) and read again unchanged.
#include "core/imaging/TgaCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

gs::TBitmap DecodeString(const std::string& bytes)
{
    return gs::DecodeTga(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Smaller than the program's limits, so that each run stays fast.
    gs::TImageLimits limits;
    limits.MaxPixels = std::uint64_t{1} << 22;
    gs::TBitmap bitmap;
    try {
        bitmap = gs::DecodeTga(std::span<const std::uint8_t>(data, size), limits);
    } catch (const gs::EImageFileError&) {
        return 0;
    }
    // 1 and 4-bit pictures come back as 8-bit ones; compare like with like.
    if (gs::IsPaletteFormat(bitmap.PixelFormat()))
        bitmap.SetPixelFormat(gs::pf8bit);
    const std::string raw = gs::EncodeTga(bitmap);
    const std::string rle = gs::EncodeTga(bitmap, gs::TTGAWriteOptions{true, true, true});
    const gs::TBitmap fromRaw = DecodeString(raw);
    const gs::TBitmap fromRle = DecodeString(rle);
    // An 8-bit palette is written padded to 256 entries.
    if (!(fromRle == fromRaw) || fromRaw.Width() != bitmap.Width() || fromRaw.Height() != bitmap.Height())
        std::abort();
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (!(fromRaw.Pixel(x, y) == bitmap.Pixel(x, y)))
                std::abort();
    return 0;
}
