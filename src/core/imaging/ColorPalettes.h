#pragma once

#include "core/imaging/Bitmap.h"

#include <cstdint>
#include <vector>

namespace gs {

// Number of static colours of the system palette; the first half opens and
// the second half closes every 256-colour palette built around them.
inline constexpr int SystemColorCount = 20;

// The 20 static colours of the system default palette: the ten low entries
// (black, the dark primaries, light grey, money green, sky blue) followed by
// the ten high ones (cream, medium grey, dark grey, the bright primaries,
// white).
const TPalette& SystemDefaultPalette();
// The 256-entry halftone palette: the static colours at 0..9 and 246..255
// and, between them, a colour cube of 8 red x 8 green x 4 blue levels.
const TPalette& HalftonePalette();
// Black and white.
const TPalette& MonochromePalette();

// Maps colours to the nearest palette entry (smallest squared distance in
// R, G, B; the first of equally near entries). Each 4-4-4 cell of the colour
// cube learns on first use which entries can be nearest to any colour in it,
// and the last answer per 15-bit colour (5 bits per channel) is remembered,
// so a look-up compares a handful of entries rather than the whole palette.
class TNearestColorLookup {
public:
    // Throws ERangeError for a palette of more than 256 entries.
    explicit TNearestColorLookup(const TPalette& palette);

    // Index of the nearest entry; 0 for an empty palette.
    int Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

private:
    int SearchCell(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void BuildCell(int cell);

    struct TEntry {
        std::int32_t Red, Green, Blue;
    };

    std::vector<TEntry> FEntries;
    std::vector<std::int32_t> FCellStart;   // -1: cell not built yet
    std::vector<std::uint16_t> FCellCount;
    std::vector<std::uint8_t> FCandidates;  // palette indices, cell by cell
    std::vector<std::int32_t> FCacheColour; // 0x00RRGGBB of the cached answer, -1: none
    std::vector<std::uint8_t> FCacheIndex;
};

} // namespace gs
