#pragma once

#include "core/icons/IconProcessingStorageLibrary.h"
#include "core/icons/IconProcessingMultiResIcon.h"
#include "core/imaging/Bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gs::test {

// A picture of one colour, painted at 32 bits and then converted.
inline TBitmap Filled(int width, int height, TRGBQuad colour, TPixelFormat format = pf32bit)
{
    TBitmap bitmap(width, height, pf32bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, colour);
    bitmap.SetPixelFormat(format);
    return bitmap;
}

// A format of an icon file as the tests compare them: width and bit count.
struct TFormat {
    int Width;
    int Bits;
    bool operator==(const TFormat&) const = default;
};

// The formats of an icon file in file order (none, with a failed check, when
// it cannot be read).
inline std::vector<TFormat> FormatsOf(const std::filesystem::path& iconFile)
{
    TMultiResIcon icon;
    EXPECT_TRUE(icon.LoadFromFile(iconFile)) << iconFile;
    std::vector<TFormat> formats;
    for (std::size_t i = 0; i < icon.Count(); ++i)
        formats.push_back({icon.Images()[i]->PixelWidth(), icon.Images()[i]->BitCount()});
    return formats;
}

// The names of a library's icons in library order.
inline std::vector<std::string> NamesInFile(const std::string& file)
{
    TIconLibrary library;
    library.LoadFromFile(file);
    std::vector<std::string> names;
    for (std::size_t index = 0; index < library.Icons().Count(); ++index)
        names.push_back(library.Icons().Names(index));
    return names;
}

} // namespace gs::test
