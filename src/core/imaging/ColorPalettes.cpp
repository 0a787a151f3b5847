/*
 * Provides three fixed palettes and TNearestColorLookup, which maps a colour to the index of the
 * closest palette entry by squared RGB distance. The lookup splits colour space into 16×16×16
 * cells. The first time a cell is used, BuildCell records the only entries that can be nearest to
 * any colour in that cell, and SearchCell then compares a colour with those candidates alone.
 * Nearest puts a one-colour cache per 5-bit-per-channel slot in front of that search. Both cells
 * and cache fill as colours arrive, so every lookup can change the object.
 */
#include "core/imaging/ColorPalettes.h"

#include "core/imaging/ImagingErrors.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace gs {

namespace {

// Stored in TRGBQuad's order: blue, green, red, then a zero reserved byte.
constexpr TRGBQuad Rgb(int red, int green, int blue)
{
    return TRGBQuad{static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green),
                    static_cast<std::uint8_t>(red), 0};
}

TPalette MakeHalftonePalette()
{
    // The cube runs red fastest, then green, then blue; its first and last
    // ten places are taken by the static colours.
    TPalette palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = Rgb((i & 7) * 0x20, ((i >> 3) & 7) * 0x20, (i >> 6) * 0x40);
    const TPalette& system = SystemDefaultPalette();
    std::copy(system.begin(), system.begin() + 10, palette.begin());
    // The twenty system colours take indexes 0..9 and 246..255, replacing the cube entries there.
    std::copy(system.begin() + 10, system.end(), palette.end() - 10);
    return palette;
}

constexpr int CellBits = 4;
constexpr int CellShift = 8 - CellBits;
// Each cell spans 16 values per channel, 4096 cells in all; red 200 falls in cell row 200 >> 4 =
// 12, which covers 192..207.
constexpr int CellSpan = 1 << CellShift;

int CellOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return ((red >> CellShift) << (2 * CellBits)) | ((green >> CellShift) << CellBits) | (blue >> CellShift);
}

int CacheSlot(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // Five bits per channel gives 32768 slots, the size of the two cache vectors.
    return ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
}

// Squared distances from a channel value to the nearest and the farthest
// point of the cell interval low..low + CellSpan - 1.
int NearSquare(int value, int low)
{
    const int high = low + CellSpan - 1;
    // For example, value 10 against the cell 16..31 is 6 away from its nearest point, giving 36.
    const int d = value < low ? low - value : (value > high ? value - high : 0);
    return d * d;
}

int FarSquare(int value, int low)
{
    // For the same value 10 and cell 16..31, the farthest point is 31, 21 away, giving 441.
    const int d = std::max(std::abs(value - low), std::abs(value - (low + CellSpan - 1)));
    return d * d;
}

} // namespace

const TPalette& SystemDefaultPalette()
{
    static const TPalette palette = {
        Rgb(0, 0, 0),       Rgb(128, 0, 0),     Rgb(0, 128, 0),     Rgb(128, 128, 0),
        Rgb(0, 0, 128),     Rgb(128, 0, 128),   Rgb(0, 128, 128),   Rgb(192, 192, 192),
        Rgb(192, 220, 192), Rgb(166, 202, 240), Rgb(255, 251, 240), Rgb(160, 160, 164),
        Rgb(128, 128, 128), Rgb(255, 0, 0),     Rgb(0, 255, 0),     Rgb(255, 255, 0),
        Rgb(0, 0, 255),     Rgb(255, 0, 255),   Rgb(0, 255, 255),   Rgb(255, 255, 255),
    };
    return palette;
}

const TPalette& HalftonePalette()
{
    static const TPalette palette = MakeHalftonePalette();
    return palette;
}

const TPalette& MonochromePalette()
{
    static const TPalette palette = {Rgb(0, 0, 0), Rgb(255, 255, 255)};
    return palette;
}

TNearestColorLookup::TNearestColorLookup(const TPalette& palette)
    : FCellStart(std::size_t{1} << (3 * CellBits), -1),
      FCellCount(std::size_t{1} << (3 * CellBits), 0),
      FCacheColour(std::size_t{1} << 15, -1),
      FCacheIndex(std::size_t{1} << 15, 0)
{
    // Candidates are stored as one-byte palette indexes, which limits the palette to 256 entries.
    if (palette.size() > 256)
        throw ERangeError("Palette of " + std::to_string(palette.size()) + " entries");
    FEntries.reserve(palette.size());
    for (const TRGBQuad& entry : palette)
        FEntries.push_back({entry.Red, entry.Green, entry.Blue});
}

int TNearestColorLookup::Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const int slot = CacheSlot(red, green, blue);
    // The packed colour is never negative, so the -1 that fills an unused slot never matches. A
    // different colour that maps to the same slot replaces the one stored there.
    const std::int32_t colour = (red << 16) | (green << 8) | blue;
    if (FCacheColour[slot] == colour)
        return FCacheIndex[slot];
    const int index = SearchCell(red, green, blue);
    FCacheColour[slot] = colour;
    FCacheIndex[slot] = static_cast<std::uint8_t>(index);
    return index;
}

int TNearestColorLookup::SearchCell(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // With no entries there is nothing to compare, so index 0 is returned.
    if (FEntries.empty())
        return 0;
    const int cell = CellOf(red, green, blue);
    // -1 marks a cell whose candidates have not been built yet.
    if (FCellStart[cell] < 0)
        BuildCell(cell);
    const std::uint8_t* candidate = FCandidates.data() + FCellStart[cell];
    const std::uint8_t* end = candidate + FCellCount[cell];
    int best = *candidate;
    int bestDistance = std::numeric_limits<int>::max();
    // Candidates are in palette order, so a strict comparison keeps the
    // first of equally near entries.
    for (; candidate != end; ++candidate) {
        const TEntry& entry = FEntries[*candidate];
        const int dr = entry.Red - red;
        const int dg = entry.Green - green;
        const int db = entry.Blue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = *candidate;
        }
    }
    return best;
}

void TNearestColorLookup::BuildCell(int cell)
{
    // An entry can be nearest to some colour of the cell only if its nearest
    // point in the cell is no farther than the farthest point of the entry
    // that is best in the worst case.
    const int redLow = (cell >> (2 * CellBits)) << CellShift;
    const int greenLow = ((cell >> CellBits) & ((1 << CellBits) - 1)) << CellShift;
    const int blueLow = (cell & ((1 << CellBits) - 1)) << CellShift;
    // bound is the smallest worst-case distance over all entries. The entry that reaches it always
    // qualifies below, since its nearest point is no farther than its farthest, so a cell never
    // ends up with zero candidates.
    int bound = std::numeric_limits<int>::max();
    for (const TEntry& entry : FEntries)
        bound = std::min(bound, FarSquare(entry.Red, redLow) + FarSquare(entry.Green, greenLow) +
                                    FarSquare(entry.Blue, blueLow));
    // Each cell's candidates form one contiguous run appended to the shared FCandidates, in
    // palette order.
    FCellStart[cell] = static_cast<std::int32_t>(FCandidates.size());
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        const TEntry& entry = FEntries[i];
        if (NearSquare(entry.Red, redLow) + NearSquare(entry.Green, greenLow) +
                NearSquare(entry.Blue, blueLow) <= bound)
            FCandidates.push_back(static_cast<std::uint8_t>(i));
    }
    FCellCount[cell] = static_cast<std::uint16_t>(FCandidates.size() - static_cast<std::size_t>(FCellStart[cell]));
}

} // namespace gs
