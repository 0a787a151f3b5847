/*
 * Rejects an image size before anything is decoded or allocated. A side of zero or less, a side
 * over MaxSide, or a pixel count over MaxPixels throws with the kind and size in the message.
 */
#include "core/imaging/ImageFileError.h"

namespace gs {

void CheckImageDimensions(std::int64_t width, std::int64_t height, const TImageLimits& limits,
                          const std::string& kindName)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width <= 0 || height <= 0)
        throw EImageFileError("invalid " + kindName + ": image size " + size);
    // The product is reached only when both sides are at most MaxSide, so it cannot overflow 64
    // bits. For example, 32768x32768 gives 2^30 pixels, which is more than 2^28 and is rejected.
    if (width > limits.MaxSide || height > limits.MaxSide ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > limits.MaxPixels)
        throw EImageFileError(kindName + " image too large: " + size + " pixels");
}

} // namespace gs
