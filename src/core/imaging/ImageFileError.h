#pragma once

#include "core/base/Exceptions.h"

#include <cstdint>
#include <string>

namespace gs {

// An image file could not be read or written: a corrupt or truncated file, a
// kind of image the codecs do not support, or an image too large to decode.
// The message names the image kind and what is wrong ("truncated BMP: pixel
// data ends after 12 of 40 rows").
class EImageFileError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EImageFileError"; }
};

// The largest image the decoders accept. A few header bytes can declare an
// image of gigabytes (run-length, PNG and JPEG data compress a plain area to
// almost nothing), so sizes are checked before anything is allocated.
struct TImageLimits {
    int MaxSide = 32768;
    std::uint64_t MaxPixels = std::uint64_t{1} << 28;
};

// Throws EImageFileError naming `kindName` when the size is empty, negative
// or beyond the limits.
void CheckImageDimensions(std::int64_t width, std::int64_t height, const TImageLimits& limits,
                          const std::string& kindName);

} // namespace gs
