/*
 * Shared helpers for the image file tests: a byte view of a string, a deterministic pattern bitmap
 * in any pixel format, and a gtest predicate that compares two bitmaps of any formats pixel by
 * pixel within a tolerance.
 */
#pragma once

#include "core/imaging/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace gs::test {

inline std::span<const std::uint8_t> AsBytes(const std::string& bytes)
{
    // The span points into the string's own buffer, so the string must outlive it.
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// A bitmap of the given format whose pixels differ from their neighbours in
// every channel, with alpha running through 0..255 for 32 bits and every
// palette entry used for palette formats.
inline TBitmap PatternBitmap(int width, int height, TPixelFormat format)
{
    TBitmap bitmap(width, height, format);
    if (IsPaletteFormat(format)) {
        // One palette entry per possible index: 2 to the power of the bits per pixel, so 256 for 8
        // bits.
        const int entries = 1 << BitsPerPixelOf(format);
        TPalette palette;
        for (int i = 0; i < entries; ++i)
            palette.push_back(TRGBQuad{static_cast<std::uint8_t>(i * 37 + 5), static_cast<std::uint8_t>(255 - i),
                                       static_cast<std::uint8_t>(i * 11 + 100), 0});
        bitmap.SetPalette(palette);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Indices advance by 1 per column and by 3 per row, modulo the palette size, so
                // horizontal neighbours use different entries.
                const unsigned index = static_cast<unsigned>(x + 3 * y) % static_cast<unsigned>(entries);
                bitmap.SetPixel(x, y, palette[index]);
            }
        return bitmap;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y,
                            TRGBQuad{static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1)),
                                     static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1)),
                                     static_cast<std::uint8_t>((x * 7 + y * 13) & 255),
                                     static_cast<std::uint8_t>((x * 31 + y * 17) & 255)});
    return bitmap;
}

// Compares the colours (and alpha) of two bitmaps of any formats pixel by
// pixel, allowing each channel to differ by `tolerance`; reports the first
// few differences only.
inline ::testing::AssertionResult SamePixels(const TBitmap& actual, const TBitmap& expected, int tolerance = 0,
                                             bool compareAlpha = true)
{
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << ", expected "
                                             << expected.Width() << "x" << expected.Height();
    int differences = 0;
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x) {
            const TRGBQuad a = actual.Pixel(x, y);
            const TRGBQuad e = expected.Pixel(x, y);
            const bool same = std::abs(a.Red - e.Red) <= tolerance && std::abs(a.Green - e.Green) <= tolerance &&
                              std::abs(a.Blue - e.Blue) <= tolerance &&
                              (!compareAlpha || std::abs(a.Reserved - e.Reserved) <= tolerance);
            // The post-increment counts every differing pixel but describes only the first five.
            if (!same && differences++ < 5)
                result << "pixel (" << x << ", " << y << ") is RGBA " << int(a.Red) << "," << int(a.Green) << ","
                       << int(a.Blue) << "," << int(a.Reserved) << ", expected " << int(e.Red) << "," << int(e.Green)
                       << "," << int(e.Blue) << "," << int(e.Reserved) << "; ";
        }
    if (differences == 0)
        return ::testing::AssertionSuccess();
    return result << differences << " pixels differ";
}

} // namespace gs::test
