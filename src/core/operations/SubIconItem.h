#pragma once

#include "core/imaging/Bitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// The colour depth of an icon format as the import dialog offers it. The
// numbers are stored nowhere, but the lists sort by them: deeper first.
enum TColourCode : std::uint8_t {
    ccMonochrome = 0,
    cc16Colours = 1,
    cc256Colours = 2,
    ccTrueColour = 3,
    ccWindowsXP = 4, // 24-bit colour plus an 8-bit alpha channel
};

inline constexpr int ColourCodeCount = 5;

// "Monochrome", "16 colors", "256 colors", "16,7M colors", "Windows XP".
// Throw ERangeError for a code outside 0..4.
const char* ColourCodeName(int code);
// 1, 4, 8, 24 or 32.
int ColourCodeBits(int code);
// pf1bit, pf4bit, pf8bit, pf24bit or pf32bit.
TPixelFormat ColourCodePixelFormat(int code);
// The code of a bit count of 1, 4, 8, 24 or 32; none for any other count.
std::optional<TColourCode> ColourCodeOfBits(int bits);

// One format an icon can be given: its size and colour depth. The caption
// ("32 x 32 - Windows XP") names it in the lists; the hash key ("32,32,32":
// width, height, bits) identifies it in icon documents and in the settings.
class TSubIconItem {
public:
    // Throws ERangeError for a zero width or height or a code outside 0..4.
    TSubIconItem(std::uint16_t width, std::uint16_t height, std::uint8_t colourCode);

    std::uint16_t Width() const { return FWidth; }
    std::uint16_t Height() const { return FHeight; }
    TColourCode ColourCode() const { return FColourCode; }
    int Bits() const { return ColourCodeBits(FColourCode); }
    const std::string& Caption() const { return FCaption; }
    const std::string& HashKey() const { return FHashKey; }

    // The item a hash key names: "W,H,B" with W and H in 1..256 (the largest
    // icon format) and B one of 1, 4, 8, 24, 32, blanks around the numbers
    // allowed. None for anything else.
    static std::optional<TSubIconItem> FromHashKey(std::string_view hashKey);

    bool operator==(const TSubIconItem& other) const
    {
        return FWidth == other.FWidth && FHeight == other.FHeight && FColourCode == other.FColourCode;
    }

private:
    std::uint16_t FWidth;
    std::uint16_t FHeight;
    TColourCode FColourCode;
    std::string FCaption;
    std::string FHashKey;
};

using TSubIconItems = std::vector<TSubIconItem>;

// The order of the format lists: a higher colour code first; within a code
// the wider format first, then the higher one. True when `a` comes after `b`
// in that order, that is when `a` is the smaller format.
bool IsSmallerItem(const TSubIconItem& a, const TSubIconItem& b);
// Inserts the item before the first item it is not smaller than, so that a
// sorted list stays sorted; returns the new item's position.
std::size_t InsertSorted(TSubIconItems& items, TSubIconItem item);

// The sides of the square standard formats offered in every colour code.
inline constexpr std::array<std::uint16_t, 7> StandardFormatSizes = {16, 24, 32, 48, 64, 96, 128};
// The sides Windows 10 and 11 draw icons at (the views of the file manager,
// the taskbar and the start menu at each display scale), offered as a group
// of their own in "Windows XP" colours: those systems show nothing else.
inline constexpr std::array<std::uint16_t, 11> WindowsFormatSizes = {20, 24, 30, 36, 40, 60, 64, 72, 80, 96, 256};

// The number of Windows sides that are not standard sides already.
constexpr std::size_t ExtraWindowsSizeCount()
{
    std::size_t count = 0;
    for (const std::uint16_t side : WindowsFormatSizes) {
        bool standard = false;
        for (const std::uint16_t other : StandardFormatSizes)
            standard = standard || other == side;
        count += standard ? 0 : 1;
    }
    return count;
}
inline constexpr std::size_t StandardFormatCount =
    StandardFormatSizes.size() * ColourCodeCount + ExtraWindowsSizeCount();

// The 43 standard formats in list order: every standard size in every
// colour code, and the Windows group.
TSubIconItems StandardSubIconItems();
// The Windows group: every side of WindowsFormatSizes in "Windows XP"
// colours, in list order.
TSubIconItems WindowsSubIconItems();
// Whether the item is one of the defaults: 16, 32 or 48 square in
// "256 colors" or "Windows XP".
bool IsDefaultSubIconItem(const TSubIconItem& item);

} // namespace gs
