// glyphsmith-pixel-compare: reads pairs of PNG file names, one pair a line
// separated by a tab, from standard input, and prints one line per pair:
//
//   same
//   size WxH vs WxH
//   alpha N (first at X,Y: A vs B)
//   colour N (first at X,Y: #RRGGBB vs #RRGGBB)
//   unreadable NAME: REASON
//
// Two pictures are the same when they have the same size, the same alpha at
// every pixel and the same colour at every pixel whose alpha is not 0 (the
// colour under a fully transparent pixel is invisible and writers differ in
// what they keep there). Pictures without alpha count as opaque. One process
// compares thousands of pairs, far faster than a program started per pair.

#include "core/imaging/Bitmap.h"
#include "core/imaging/PngUnit.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

gs::TBitmap ReadPng(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open the file");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    gs::TBitmap bitmap = gs::DecodePng(bytes);
    bitmap.SetPixelFormat(gs::pf32bit);
    return bitmap;
}

std::string Hex(const std::uint8_t* pixel)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", pixel[2], pixel[1], pixel[0]);
    return text;
}

std::string Where(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

std::string Compare(const gs::TBitmap& a, const gs::TBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "size " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " vs " +
               std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    long alphaDiffers = 0;
    long colourDiffers = 0;
    std::string firstAlpha;
    std::string firstColour;
    for (int y = 0; y < a.Height(); ++y) {
        const std::uint8_t* rowA = a.ScanLine(y);
        const std::uint8_t* rowB = b.ScanLine(y);
        for (int x = 0; x < a.Width(); ++x) {
            const std::uint8_t* pa = rowA + 4 * x;
            const std::uint8_t* pb = rowB + 4 * x;
            if (pa[3] != pb[3]) {
                if (alphaDiffers++ == 0)
                    firstAlpha = Where(x, y) + ": " + std::to_string(pa[3]) + " vs " + std::to_string(pb[3]);
            } else if (pa[3] != 0 && (pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2])) {
                if (colourDiffers++ == 0)
                    firstColour = Where(x, y) + ": " + Hex(pa) + " vs " + Hex(pb);
            }
        }
    }
    if (alphaDiffers > 0)
        return "alpha " + std::to_string(alphaDiffers) + " (first at " + firstAlpha + ")";
    if (colourDiffers > 0)
        return "colour " + std::to_string(colourDiffers) + " (first at " + firstColour + ")";
    return "same";
}

} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            std::cout << "unreadable line: no tab between the two names\n";
            continue;
        }
        const std::string names[2] = {line.substr(0, tab), line.substr(tab + 1)};
        gs::TBitmap pictures[2];
        std::string failure;
        for (int i = 0; i < 2 && failure.empty(); ++i) {
            try {
                pictures[i] = ReadPng(names[i]);
            } catch (const std::exception& error) {
                failure = "unreadable " + names[i] + ": " + error.what();
            }
        }
        std::cout << (failure.empty() ? Compare(pictures[0], pictures[1]) : failure) << '\n';
    }
    return 0;
}
