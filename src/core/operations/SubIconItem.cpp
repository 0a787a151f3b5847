/*
 * Describes icon formats and keeps them in a fixed list order. One table maps each colour code to
 * its name, bit count and pixel format, and every colour-code accessor reads that table through
 * one range check. A TSubIconItem builds its caption and its "W,H,B" hash key from that table.
 * FromHashKey parses the three fields with ParseField, maps the bit count back to a code with
 * ColourCodeOfBits, and then calls the constructor, so a parsed key gives the same item the
 * constructor would build. The standard list is built directly in list order, and the Windows
 * group is merged into it with InsertSorted, which relies on IsSmallerItem's order.
 */
#include "core/operations/SubIconItem.h"

#include "core/imaging/ImagingErrors.h"
#include "core/ini/IniText.h"

#include <algorithm>
#include <charconv>

namespace gs {

namespace {

struct TColourCodeInfo {
    const char* Name;
    int Bits;
    TPixelFormat Format;
};

// Indexed by colour code, so the order of these rows must match the TColourCode values 0..4.
constexpr std::array<TColourCodeInfo, ColourCodeCount> ColourCodes = {{
    {"Monochrome", 1, pf1bit},
    {"16 colors", 4, pf4bit},
    {"256 colors", 8, pf8bit},
    {"16,7M colors", 24, pf24bit},
    {"Windows XP", 32, pf32bit},
}};

const TColourCodeInfo& ColourCodeInfo(int code)
{
    // Every colour-code accessor below goes through this check, so any code outside 0..4 throws
    // ERangeError instead of reading past the table.
    if (code < 0 || code >= ColourCodeCount)
        throw ERangeError("Invalid colour code " + std::to_string(code));
    return ColourCodes[static_cast<std::size_t>(code)];
}

// The largest side an icon format can have.
constexpr int MaxFormatSide = 256;

// A whole field of a hash key as a side (1..256) or a bit count; none when
// the field is not a plain decimal number in range.
std::optional<int> ParseField(std::string_view field, int maximum)
{
    field = IniText::Trim(field);
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Rejects an empty field, text that is not a number, trailing characters and values outside
    // 1..maximum. For example, " 32 " trims to "32" and gives 32, "32x" stops early and gives
    // none, and "0" or "-5" fall below 1 and give none.
    if (field.empty() || error != std::errc() || end != field.data() + field.size() || value < 1 || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace

const char* ColourCodeName(int code) { return ColourCodeInfo(code).Name; }

int ColourCodeBits(int code) { return ColourCodeInfo(code).Bits; }

TPixelFormat ColourCodePixelFormat(int code) { return ColourCodeInfo(code).Format; }

std::optional<TColourCode> ColourCodeOfBits(int bits)
{
    for (std::size_t code = 0; code < ColourCodes.size(); ++code)
        if (ColourCodes[code].Bits == bits)
            return static_cast<TColourCode>(code);
    return std::nullopt;
}

TSubIconItem::TSubIconItem(std::uint16_t width, std::uint16_t height, std::uint8_t colourCode)
    : FWidth(width), FHeight(height), FColourCode(static_cast<TColourCode>(colourCode))
{
    // The lookup throws for a bad code before the size check and before any text is built, so no
    // half-made item escapes.
    const TColourCodeInfo& info = ColourCodeInfo(colourCode);
    if (width == 0 || height == 0)
        throw ERangeError("An icon format needs a width and a height of at least 1");
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    // For 48, 48 and code 4 this gives the caption "48 x 48 - Windows XP" and the hash key
    // "48,48,32".
    FCaption = w + " x " + h + " - " + info.Name;
    FHashKey = w + "," + h + "," + std::to_string(info.Bits);
}

std::optional<TSubIconItem> TSubIconItem::FromHashKey(std::string_view hashKey)
{
    const std::size_t first = hashKey.find(',');
    // When there is no first comma, second stays npos, so one test rejects keys with fewer than
    // two commas.
    const std::size_t second = first == std::string_view::npos ? first : hashKey.find(',', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto width = ParseField(hashKey.substr(0, first), MaxFormatSide);
    // For "16,24,8" first is 2 and second is 5, so the width field is "16", the height field is
    // substr(3, 2) = "24" and the bits field is "8", which maps to cc256Colours. A third comma
    // leaves "8,x" in the bits field, and that fails to parse.
    const auto height = ParseField(hashKey.substr(first + 1, second - first - 1), MaxFormatSide);
    const auto bits = ParseField(hashKey.substr(second + 1), 32);
    const auto code = bits ? ColourCodeOfBits(*bits) : std::nullopt;
    if (!width || !height || !code)
        return std::nullopt;
    return TSubIconItem(static_cast<std::uint16_t>(*width), static_cast<std::uint16_t>(*height), *code);
}

bool IsSmallerItem(const TSubIconItem& a, const TSubIconItem& b)
{
    // The colour code decides first, then the width, then the height; a lower value counts as
    // smaller and so comes later in the list.
    if (a.ColourCode() != b.ColourCode())
        return a.ColourCode() < b.ColourCode();
    if (a.Width() != b.Width())
        return a.Width() < b.Width();
    return a.Height() < b.Height();
}

std::size_t InsertSorted(TSubIconItems& items, TSubIconItem item)
{
    // Finds the first existing item that the new item is not smaller than. An equal item stops the
    // search, so the new item goes before it. When the new item is smaller than all, `at` is end
    // and the item is appended.
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&item](const TSubIconItem& existing) { return !IsSmallerItem(item, existing); });
    const auto position = static_cast<std::size_t>(at - items.begin());
    items.insert(at, std::move(item));
    return position;
}

TSubIconItems StandardSubIconItems()
{
    TSubIconItems items;
    items.reserve(StandardFormatCount);
    // Runs the codes from highest to lowest and the sides from largest to smallest, which produces
    // list order without sorting: 5 codes times 7 sides gives 35 items.
    for (int code = ColourCodeCount - 1; code >= 0; --code)
        for (auto size = StandardFormatSizes.rbegin(); size != StandardFormatSizes.rend(); ++size)
            items.emplace_back(*size, *size, static_cast<std::uint8_t>(code));
    // Windows sides that are already standard (24, 64 and 96 in Windows XP colours) compare equal
    // and are skipped. The other 8 are inserted at their sorted place, giving 43 items; side 256,
    // for example, lands at position 0, ahead of 128.
    for (TSubIconItem& item : WindowsSubIconItems())
        if (std::find(items.begin(), items.end(), item) == items.end())
            InsertSorted(items, std::move(item));
    return items;
}

TSubIconItems WindowsSubIconItems()
{
    TSubIconItems items;
    items.reserve(WindowsFormatSizes.size());
    // Walks the sides in reverse so that the largest comes first, which is list order within a
    // single colour code.
    for (auto size = WindowsFormatSizes.rbegin(); size != WindowsFormatSizes.rend(); ++size)
        items.emplace_back(*size, *size, static_cast<std::uint8_t>(ccWindowsXP));
    return items;
}

bool IsDefaultSubIconItem(const TSubIconItem& item)
{
    // Only square items can be defaults.
    const bool defaultSize = item.Width() == item.Height() &&
                             (item.Width() == 16 || item.Width() == 32 || item.Width() == 48);
    const bool defaultCode = item.ColourCode() == cc256Colours || item.ColourCode() == ccWindowsXP;
    return defaultSize && defaultCode;
}

} // namespace gs
