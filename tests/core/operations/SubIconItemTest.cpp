/*
 * Tests TSubIconItem, which is one icon format given as a width, a height and a colour code, along
 * with the helpers around it. Codes 0 to 4 map to a name, a bit count and a pixel format, and
 * ColourCodeOfBits maps back. Caption reads "W x H - name", and HashKey reads "W,H,bits", which
 * FromHashKey parses back after validating it. The tests also check the standard format list, the
 * Windows group, the six default formats, and the order kept by IsSmallerItem and InsertSorted.
 */
#include "core/operations/SubIconItem.h"

#include "core/imaging/ImagingErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace gs {
namespace {

TEST(SubIconItemTest, ColourCodesHaveTheirNamesBitsAndPixelFormats)
{
    struct Case {
        int Code;
        const char* Name;
        int Bits;
        TPixelFormat Format;
    };
    // Each row is checked in both directions: code to name, bits and pixel format, and bits back
    // to code.
    const Case cases[] = {
        {0, "Monochrome", 1, pf1bit},      {1, "16 colors", 4, pf4bit},    {2, "256 colors", 8, pf8bit},
        {3, "16,7M colors", 24, pf24bit}, {4, "Windows XP", 32, pf32bit},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ColourCodeName(c.Code), c.Name);
        EXPECT_EQ(ColourCodeBits(c.Code), c.Bits) << c.Name;
        EXPECT_EQ(ColourCodePixelFormat(c.Code), c.Format) << c.Name;
        EXPECT_EQ(ColourCodeOfBits(c.Bits), c.Code) << c.Name;
    }
    // Only bit counts of 1, 4, 8, 24 and 32 have codes; any other count gives no value instead of
    // throwing.
    EXPECT_EQ(ColourCodeOfBits(16), std::nullopt);
    EXPECT_EQ(ColourCodeOfBits(0), std::nullopt);
    // Codes outside 0 to 4 throw ERangeError in the name and bits lookups alike.
    EXPECT_THROW(ColourCodeName(5), ERangeError);
    EXPECT_THROW(ColourCodeBits(-1), ERangeError);
}

TEST(SubIconItemTest, CaptionAndHashKeyNameTheFormat)
{
    const TSubIconItem xp(32, 32, ccWindowsXP);
    EXPECT_EQ(xp.Caption(), "32 x 32 - Windows XP");
    // The hash key uses the bit count (32), not the colour code (4).
    EXPECT_EQ(xp.HashKey(), "32,32,32");
    EXPECT_EQ(xp.Bits(), 32);

    const TSubIconItem wide(48, 16, ccTrueColour);
    EXPECT_EQ(wide.Caption(), "48 x 16 - 16,7M colors");
    EXPECT_EQ(wide.HashKey(), "48,16,24");

    EXPECT_EQ(TSubIconItem(16, 16, ccMonochrome).HashKey(), "16,16,1");
}

TEST(SubIconItemTest, ConstructorRejectsEmptySizesAndUnknownCodes)
{
    EXPECT_THROW(TSubIconItem(0, 16, ccWindowsXP), ERangeError);
    EXPECT_THROW(TSubIconItem(16, 0, ccWindowsXP), ERangeError);
    EXPECT_THROW(TSubIconItem(16, 16, 5), ERangeError);
}

TEST(SubIconItemTest, FromHashKeyAcceptsOnlyWellFormedKeys)
{
    struct Case {
        const char* Name;
        const char* Key;
        bool Valid;
        int Width;
        int Height;
        int Code;
    };
    // Valid keys have exactly three comma-separated decimal fields, blanks allowed around each,
    // sides from 1 to 256, and a bit count that has a code; settings keys such as option names are
    // refused.
    const Case cases[] = {
        {"standard", "32,32,32", true, 32, 32, ccWindowsXP},
        {"not square", "64,16,8", true, 64, 16, cc256Colours},
        {"blanks around numbers", " 48 , 48 , 1 ", true, 48, 48, ccMonochrome},
        {"largest icon side", "256,256,32", true, 256, 256, ccWindowsXP},
        {"too large", "257,16,32", false, 0, 0, 0},
        {"zero side", "0,16,32", false, 0, 0, 0},
        {"negative side", "-16,16,32", false, 0, 0, 0},
        {"unknown bit count", "16,16,16", false, 0, 0, 0},
        {"two fields", "16,16", false, 0, 0, 0},
        {"four fields", "16,16,32,1", false, 0, 0, 0},
        {"not a number", "a,16,32", false, 0, 0, 0},
        {"empty field", "16,,32", false, 0, 0, 0},
        {"hexadecimal", "0x10,16,32", false, 0, 0, 0},
        {"empty", "", false, 0, 0, 0},
        {"option key", "ResamplingFilter", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto item = TSubIconItem::FromHashKey(c.Key);
        ASSERT_EQ(item.has_value(), c.Valid) << c.Name;
        if (!item)
            continue;
        EXPECT_EQ(item->Width(), c.Width) << c.Name;
        EXPECT_EQ(item->Height(), c.Height) << c.Name;
        EXPECT_EQ(item->ColourCode(), c.Code) << c.Name;
    }
}

TEST(SubIconItemTest, StandardFormatsAreEverySizeInEveryDepthAndTheWindowsGroupInListOrder)
{
    const TSubIconItems items = StandardSubIconItems();
    // Index 14 is the last 32-bit entry and 15 the first 24-bit one, so 15 formats come at 32 bits
    // and 28 are spread over the four lower depths.
    ASSERT_EQ(items.size(), 43u);
    ASSERT_EQ(items.size(), StandardFormatCount);
    EXPECT_EQ(items.front().HashKey(), "256,256,32");
    EXPECT_EQ(items[14].HashKey(), "16,16,32");
    EXPECT_EQ(items[15].HashKey(), "128,128,24");
    EXPECT_EQ(items.back().HashKey(), "16,16,1");

    std::set<std::string> keys;
    int defaults = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        keys.insert(items[i].HashKey());
        defaults += IsDefaultSubIconItem(items[i]) ? 1 : 0;
        if (i > 0) {
            // Each item must be strictly smaller than the one before it, so the list runs from
            // deepest and largest to shallowest and smallest, with no ties.
            EXPECT_TRUE(IsSmallerItem(items[i], items[i - 1])) << items[i].Caption();
        }
    }
    EXPECT_EQ(keys.size(), 43u);
    EXPECT_EQ(defaults, 6);
    // The Windows sizes come in one depth only.
    EXPECT_EQ(keys.count("20,20,24"), 0u);
    EXPECT_EQ(keys.count("256,256,8"), 0u);
}

TEST(SubIconItemTest, WindowsGroupIsItsElevenSizesWithAlphaAndAllStandard)
{
    const TSubIconItems group = WindowsSubIconItems();
    std::vector<int> sides;
    for (const TSubIconItem& item : group) {
        EXPECT_EQ(item.Width(), item.Height());
        EXPECT_EQ(item.Bits(), 32) << item.Caption();
        sides.push_back(item.Width());
    }
    // Sides run from largest to smallest, all square, and every one of them also appears in the
    // standard list.
    EXPECT_EQ(sides, (std::vector<int>{256, 96, 80, 72, 64, 60, 40, 36, 30, 24, 20}));
    const TSubIconItems standard = StandardSubIconItems();
    for (const TSubIconItem& item : group)
        EXPECT_NE(std::find(standard.begin(), standard.end(), item), standard.end()) << item.Caption();
}

TEST(SubIconItemTest, DefaultsAreSixteenThirtyTwoAndFortyEightIn256ColoursAndWindowsXP)
{
    // A default is square, has a side of 16, 32 or 48, and uses 256 colours or Windows XP.
    EXPECT_TRUE(IsDefaultSubIconItem(TSubIconItem(48, 48, ccWindowsXP)));
    EXPECT_TRUE(IsDefaultSubIconItem(TSubIconItem(16, 16, cc256Colours)));
    EXPECT_FALSE(IsDefaultSubIconItem(TSubIconItem(24, 24, ccWindowsXP)));
    EXPECT_FALSE(IsDefaultSubIconItem(TSubIconItem(32, 32, ccTrueColour)));
    EXPECT_FALSE(IsDefaultSubIconItem(TSubIconItem(32, 16, ccWindowsXP)));
}

TEST(SubIconItemTest, InsertSortedKeepsTheListOrder)
{
    struct Case {
        const char* Name;
        TSubIconItem Item;
        std::size_t Position;
    };
    // List: 48 XP, 32 XP, 16 XP, 48 256, 32 256, 16 256.
    const Case cases[] = {
        {"largest of the deepest code goes first", TSubIconItem(64, 64, ccWindowsXP), 0},
        {"between two sizes", TSubIconItem(40, 40, ccWindowsXP), 1},
        {"equal item goes before its twin", TSubIconItem(32, 32, ccWindowsXP), 1},
        {"wider but lower sorts by width", TSubIconItem(32, 8, ccWindowsXP), 2},
        {"narrower but higher sorts by width", TSubIconItem(24, 64, ccWindowsXP), 2},
        {"code between the two codes", TSubIconItem(16, 16, ccTrueColour), 3},
        {"shallowest goes last", TSubIconItem(128, 128, ccMonochrome), 6},
    };
    for (const Case& c : cases) {
        // Codes 4 and 2 are Windows XP and 256 colours; the list is rebuilt for each case, because
        // InsertSorted adds to it.
        TSubIconItems items = {TSubIconItem(48, 48, 4), TSubIconItem(32, 32, 4), TSubIconItem(16, 16, 4),
                               TSubIconItem(48, 48, 2), TSubIconItem(32, 32, 2), TSubIconItem(16, 16, 2)};
        // The order is deeper code first, then larger width, then larger height: an equal item
        // goes before its twin, 32x8 goes after 32x32, and 24x64 goes between the widths 32 and
        // 16.
        EXPECT_EQ(InsertSorted(items, c.Item), c.Position) << c.Name;
        EXPECT_EQ(items[c.Position], c.Item) << c.Name;
        EXPECT_EQ(items.size(), 7u) << c.Name;
    }
}

} // namespace
} // namespace gs
