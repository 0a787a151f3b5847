#pragma once

#include "core/icons/BitmapList.h"
#include "core/imaging/Bitmap.h"
#include "core/imaging/ImageProcessingRecolour.h"

#include <memory>
#include <string>
#include <vector>

namespace gs::test {

// A 32-bit picture of many hues (one per column step), lightness by row,
// with a grey pixel, a fuchsia key and a half-transparent pixel, so that a
// recolouring that skips pixels, formats or alpha shows.
inline TBitmap RainbowPicture(int size)
{
    TBitmap picture(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const auto step = static_cast<std::uint8_t>((x * 255) / std::max(1, size - 1));
            const auto shade = static_cast<std::uint8_t>(60 + (y * 150) / std::max(1, size - 1));
            picture.SetPixel(x, y, {step, shade, static_cast<std::uint8_t>(255 - step), 255});
        }
    picture.SetPixel(0, 0, {128, 128, 128, 255});
    picture.SetPixel(1, 0, {255, 0, 255, 255});
    picture.SetPixel(2, 0, {30, 200, 90, 128});
    return picture;
}

// Writes an .ico file of 32-bit rainbow formats, one per size.
inline void WriteRainbowIcon(const std::string& path, std::initializer_list<int> sizes)
{
    TBitmapList list;
    for (int size : sizes)
        list.AddBitmap("32", std::make_unique<TBitmap>(RainbowPicture(size)));
    list.SaveToFile(path);
}

// The pixels of a bitmap, row by row, as B, G, R, A.
inline std::vector<TRGBQuad> PixelsOf(const TBitmap& bitmap)
{
    std::vector<TRGBQuad> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(bitmap.Pixel(x, y));
    return pixels;
}

// The bitmap as the core's recolouring makes it.
inline TBitmap Recoloured(const TBitmap& bitmap, const RecolourSettings& settings)
{
    TBitmap target;
    RecolourBitmap(bitmap, target, settings);
    return target;
}

// Hue shift 120 over every hue: what the tests recolour with.
inline RecolourSettings HueShift120()
{
    RecolourSettings settings;
    settings.HueShift = 120;
    return settings;
}

} // namespace gs::test
