/*
 * Checks the import dialog's model. TSubIconLists splits the standard icon formats between
 * Selected and More. Both lists stay sorted by IsSmallerItem, and together they always hold every
 * standard format once. Build fills them from the SubIconCreatorSettings section or from the
 * defaults. AddFromMore, AddGroup, AddCustom, RemoveSelected and RemoveExisting move entries
 * between the lists and report positions for the dialog's selection. The rest covers reading and
 * writing the import options, custom size limits of 4 to 255, and list entry heights.
 */
#include "core/operations/ImportSubIconLists.h"

#include "core/ini/AcceleratedIniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace gs {
namespace {

// The ini is read from a string, so nothing touches the disk.
std::unique_ptr<TAcceleratedIniFile> IniFromText(const std::string& text)
{
    std::istringstream stream(text);
    return std::make_unique<TAcceleratedIniFile>(stream, false, false);
}

// HashKey reads "width,height,bits", with ccWindowsXP giving 32 bits, cc256Colours 8, cc16Colours
// 4 and ccMonochrome 1.
std::vector<std::string> Keys(const TSubIconItems& items)
{
    std::vector<std::string> keys;
    for (const TSubIconItem& item : items)
        keys.push_back(item.HashKey());
    return keys;
}

// Each item must be strictly smaller than the one before, so the order is descending and a
// duplicate fails.
bool IsSorted(const TSubIconItems& items)
{
    for (std::size_t i = 1; i < items.size(); ++i)
        if (!IsSmallerItem(items[i], items[i - 1]))
            return false;
    return true;
}

using TKeys = std::vector<std::string>;

// Defaults run by depth first, then side: 32-bit 48, 32, 16, then 8-bit 48, 32, 16.
const TKeys DefaultKeys = {"48,48,32", "32,32,32", "16,16,32", "48,48,8", "32,32,8", "16,16,8"};

TEST(ImportSubIconListsTest, BuildChoosesBetweenDefaultsAndSettings)
{
    struct Case {
        const char* Name;
        const char* Settings;
        bool UseDefaults;
        TKeys Selected;
    };
    // Only a missing or empty section counts as first use. Values 1, Yes and True select a format
    // and 0 does not. Non-standard keys are dropped. Selected comes out in sort order, not file
    // order. With UseDefaults, formats the settings add are kept next to the defaults.
    const Case cases[] = {
        {"first use, no settings file content", "", false, DefaultKeys},
        {"an empty section counts as first use", "[SubIconCreatorSettings]\n", false, DefaultKeys},
        {"settings name the formats",
         "[SubIconCreatorSettings]\n16,16,1=1\n128,128,32=Yes\n32,32,8=0\n24,24,4=True\n",
         false,
         {"128,128,32", "24,24,4", "16,16,1"}},
        {"only options saved: nothing selected", "[SubIconCreatorSettings]\nResamplingEnabled=1\n", false, {}},
        {"keys of formats that are not standard are ignored", "[SubIconCreatorSettings]\n44,44,32=1\n40,40,24=1\n", false, {}},
        {"defaults button keeps formats the settings add",
         "[SubIconCreatorSettings]\n128,128,32=1\n32,32,8=0\n",
         true,
         {"128,128,32", "48,48,32", "32,32,32", "16,16,32", "48,48,8", "32,32,8", "16,16,8"}},
    };
    for (const Case& c : cases) {
        TSubIconLists lists;
        lists.Build(*IniFromText(c.Settings), c.UseDefaults);
        EXPECT_EQ(Keys(lists.Selected()), c.Selected) << c.Name;
        // The two lists together must always hold every standard format.
        EXPECT_EQ(lists.Selected().size() + lists.More().size(), StandardFormatCount) << c.Name;
        EXPECT_TRUE(IsSorted(lists.Selected())) << c.Name;
        EXPECT_TRUE(IsSorted(lists.More())) << c.Name;
    }
}

TEST(ImportSubIconListsTest, BuildDropsEarlierContents)
{
    TSubIconLists lists;
    const auto settings = IniFromText("");
    lists.Build(*settings, false);
    lists.AddCustom(TSubIconItem(40, 40, ccWindowsXP));
    // A second Build starts over, so the custom 40 x 40 format is gone.
    lists.Build(*settings, true);
    EXPECT_EQ(Keys(lists.Selected()), DefaultKeys);
    EXPECT_EQ(lists.More().size(), StandardFormatCount - DefaultKeys.size());
}

TEST(ImportSubIconListsTest, AddFromMoreMovesTheEntryAndKeepsAMoreSelection)
{
    TSubIconLists lists;
    lists.Build(*IniFromText(""), false);
    const std::size_t moreCount = lists.More().size();

    int moreIndex = lists.IndexOfMore("24,24,32");
    ASSERT_GE(moreIndex, 0);
    const int oldMoreIndex = moreIndex;
    // moreIndex is passed by reference and updated to the More entry to select next. The return
    // value is the entry's new position in Selected: 24 lands at 2, after 48 and 32 and before 16.
    const int position = lists.AddFromMore(moreIndex);
    EXPECT_EQ(lists.Selected()[static_cast<std::size_t>(position)].HashKey(), "24,24,32");
    EXPECT_EQ(position, 2); // between 32 and 16
    // The index keeps its number, now pointing at the entry that followed the moved one.
    EXPECT_EQ(moreIndex, oldMoreIndex);
    EXPECT_EQ(lists.More().size(), moreCount - 1);
    EXPECT_EQ(lists.IndexOfMore("24,24,32"), -1);

    moreIndex = static_cast<int>(lists.More().size()) - 1;
    lists.AddFromMore(moreIndex);
    EXPECT_EQ(moreIndex, static_cast<int>(lists.More().size()) - 1) << "the last entry stays selected";

    int outside = 1000;
    // An index outside More, or -1, moves nothing and returns -1; the size check below confirms no
    // third entry went.
    EXPECT_EQ(lists.AddFromMore(outside), -1);
    int none = -1;
    EXPECT_EQ(lists.AddFromMore(none), -1);
    EXPECT_EQ(lists.More().size(), moreCount - 2);
}

TEST(ImportSubIconListsTest, AddFromMoreOfTheOnlyEntryLeavesNoMoreSelection)
{
    TSubIconLists lists;
    lists.Build(*IniFromText(""), false);
    while (lists.More().size() > 1) {
        int first = 0;
        lists.AddFromMore(first);
    }
    int last = 0;
    lists.AddFromMore(last);
    // Moving the last More entry leaves nothing to select, so the index becomes -1.
    EXPECT_EQ(last, -1);
    EXPECT_EQ(lists.Selected().size(), StandardFormatCount);
    EXPECT_TRUE(IsSorted(lists.Selected()));
}

TEST(ImportSubIconListsTest, AddGroupSelectsEachSizeOnceAndKeepsBothListsWhole)
{
    TSubIconLists lists;
    // 24 and 64 with alpha are selected already; the rest of the group waits in "More".
    lists.Build(*IniFromText("[SubIconCreatorSettings]\n24,24,32=1\n64,64,32=1\n16,16,8=1\n"), false);
    const int first = lists.AddGroup(WindowsSubIconItems());
    EXPECT_EQ(first, lists.IndexOfSelected("256,256,32"));
    EXPECT_EQ(Keys(lists.Selected()),
              (TKeys{"256,256,32", "96,96,32", "80,80,32", "72,72,32", "64,64,32", "60,60,32", "40,40,32",
                     "36,36,32", "30,30,32", "24,24,32", "20,20,32", "16,16,8"}));
    EXPECT_TRUE(IsSorted(lists.More()));
    EXPECT_EQ(lists.Selected().size() + lists.More().size(), StandardFormatCount);
    // Adding it again changes nothing.
    const TKeys before = Keys(lists.Selected());
    lists.AddGroup(WindowsSubIconItems());
    EXPECT_EQ(Keys(lists.Selected()), before);
    // An empty group adds nothing and returns -1.
    EXPECT_EQ(lists.AddGroup({}), -1);
}

TEST(ImportSubIconListsTest, AddCustomSelectsMovesOrInserts)
{
    struct Case {
        const char* Name;
        TSubIconItem Item;
        int Position;
        std::size_t SelectedCount;
        std::size_t MoreCount;
    };
    const std::size_t more = StandardFormatCount - DefaultKeys.size();
    // An already selected format is only found, at 1. A More format is moved to the top, 128 at 0.
    // The new 40 x 20 8-bit format is inserted at 4, between 48,48,8 and 32,32,8.
    const Case cases[] = {
        {"already selected: only found", TSubIconItem(32, 32, ccWindowsXP), 1, 6, more},
        {"among More: moved over", TSubIconItem(128, 128, ccWindowsXP), 0, 7, more - 1},
        {"new: inserted", TSubIconItem(40, 20, cc256Colours), 4, 7, more},
    };
    for (const Case& c : cases) {
        TSubIconLists lists;
        lists.Build(*IniFromText(""), false);
        EXPECT_EQ(lists.AddCustom(c.Item), c.Position) << c.Name;
        EXPECT_EQ(lists.Selected()[static_cast<std::size_t>(c.Position)], c.Item) << c.Name;
        EXPECT_EQ(lists.Selected().size(), c.SelectedCount) << c.Name;
        EXPECT_EQ(lists.More().size(), c.MoreCount) << c.Name;
        EXPECT_EQ(lists.IndexOfMore(c.Item.HashKey()), -1) << c.Name;
    }
}

TEST(ImportSubIconListsTest, RemoveSelectedMovesEntriesBackAndKeepsASelectionNearby)
{
    struct Case {
        const char* Name;
        std::vector<int> Indices;
        int NextSelection;
        TKeys Remaining;
    };
    // Indices may be unordered, repeated or out of range; only valid ones count. The result is the
    // position to select next: the same place, or the new last entry, or -1 when Selected is empty
    // or nothing was removed.
    const Case cases[] = {
        {"one in the middle", {1}, 1, {"48,48,32", "16,16,32", "48,48,8", "32,32,8", "16,16,8"}},
        {"unordered with duplicates and strays", {4, 0, 4, 99, -1}, 0, {"32,32,32", "16,16,32", "48,48,8", "16,16,8"}},
        {"the last ones", {4, 5}, 3, {"48,48,32", "32,32,32", "16,16,32", "48,48,8"}},
        {"all", {0, 1, 2, 3, 4, 5}, -1, {}},
        {"nothing valid", {6}, -1, DefaultKeys},
    };
    for (const Case& c : cases) {
        TSubIconLists lists;
        lists.Build(*IniFromText(""), false);
        EXPECT_EQ(lists.RemoveSelected(c.Indices), c.NextSelection) << c.Name;
        EXPECT_EQ(Keys(lists.Selected()), c.Remaining) << c.Name;
        EXPECT_EQ(lists.Selected().size() + lists.More().size(), StandardFormatCount) << c.Name;
        EXPECT_TRUE(IsSorted(lists.More())) << c.Name;
    }
}

TEST(ImportSubIconListsTest, RemoveExistingKeepsOnlyFormatsTheIconLacks)
{
    TSubIconLists lists;
    lists.Build(*IniFromText(""), false);
    lists.AddCustom(TSubIconItem(44, 44, ccWindowsXP));
    const std::set<std::string> existing = {"32,32,32", "44,44,32", "16,16,8", "256,256,32"};
    // Selected formats the icon already has go back to More, a custom one included. 256,256,32 was
    // never selected, so it changes nothing.
    lists.RemoveExisting([&existing](const TSubIconItem& item) { return existing.contains(item.HashKey()); });
    EXPECT_EQ(Keys(lists.Selected()), (TKeys{"48,48,32", "16,16,32", "48,48,8", "32,32,8"}));
    EXPECT_GE(lists.IndexOfMore("32,32,32"), 0);
    EXPECT_GE(lists.IndexOfMore("44,44,32"), 0) << "a custom format goes to More as well";
    EXPECT_TRUE(IsSorted(lists.More()));
}

TEST(ImportSubIconListsTest, SettingsRoundTrip)
{
    test::TempDir folder;
    const std::string fileName = folder.File("gsm.ini");
    TImportChoices choices;
    choices.Formats = {TSubIconItem(128, 128, ccWindowsXP), TSubIconItem(24, 24, cc16Colours),
                       TSubIconItem(16, 16, ccMonochrome)};
    choices.ConstrainProportions = true;
    choices.Resample = true;
    choices.FilterIndex = 5;
    choices.Dither = true;
    choices.DitherIndex = 6;
    {
        // The older key is written first to show that WriteImportSettings replaces the whole
        // section while leaving GENERAL alone.
        TAcceleratedIniFile settings(fileName, IniOptions::Settings);
        settings.WriteString(SubIconSettingsSection, "48,48,32", "1"); // an older selection
        settings.WriteString("GENERAL", "Debug", "0");
        WriteImportSettings(settings, choices);
        settings.UpdateFile();
    }
    TAcceleratedIniFile settings(fileName, IniOptions::Settings);
    EXPECT_EQ(ReadImportChoices(settings), choices);
    // The monochrome 16 x 16 format is stored as bits 1 with value "1".
    EXPECT_EQ(settings.ReadString(SubIconSettingsSection, "16,16,1", ""), "1");
    EXPECT_FALSE(settings.KeyExists(SubIconSettingsSection, "48,48,32")) << "the section is replaced";
    EXPECT_EQ(settings.ReadString("GENERAL", "Debug", ""), "0") << "other sections stay";
}

TEST(ImportSubIconListsTest, EmptySettingsGiveTheDefaultChoices)
{
    const TImportChoices choices = ReadImportChoices(*IniFromText(""));
    EXPECT_EQ(Keys(choices.Formats), DefaultKeys);
    EXPECT_FALSE(choices.ConstrainProportions);
    EXPECT_FALSE(choices.Resample);
    EXPECT_FALSE(choices.Dither);
    EXPECT_EQ(choices.FilterIndex, 0);
    EXPECT_EQ(choices.DitherIndex, 0);
    // DitherMethod is DitherIndex plus one, so the default index 0 gives 1.
    EXPECT_EQ(choices.DitherMethod(), 1);
}

TEST(ImportSubIconListsTest, OptionIndicesOutsideTheListsReadAsZero)
{
    struct Case {
        const char* Name;
        const char* Value;
        int Index;
    };
    // Indices 0 to 6 are valid. Hexadecimal text is read, so 0x3 gives 3; anything past the end,
    // negative or not a number becomes 0. DitheringEnabled=Yes still turns dithering on.
    const Case cases[] = {
        {"last", "6", 6}, {"past the end", "7", 0}, {"negative", "-1", 0}, {"hexadecimal", "0x3", 3},
        {"not a number", "Lanczos", 0},
    };
    for (const Case& c : cases) {
        const auto settings = IniFromText(std::string("[SubIconCreatorSettings]\nResamplingFilter=") + c.Value +
                                          "\nDitheringMode=" + c.Value + "\nDitheringEnabled=Yes\n");
        TImportChoices choices;
        ReadImportOptions(*settings, choices);
        EXPECT_EQ(choices.FilterIndex, c.Index) << c.Name;
        EXPECT_EQ(choices.DitherIndex, c.Index) << c.Name;
        EXPECT_TRUE(choices.Dither) << c.Name;
        EXPECT_EQ(choices.DitherMethod(), c.Index + 1) << c.Name;
    }
}

TEST(ImportSubIconListsTest, CustomSizeStaysWithinFourTo255)
{
    struct Case {
        const char* Name;
        int Value;
        int Side;
    };
    // ClampCustomSide holds sides to 4..255, and SetWidth and SetHeight clamp the same way, even
    // for 1 << 30.
    const Case cases[] = {
        {"below", 3, 4}, {"lowest", 4, 4}, {"inside", 100, 100}, {"highest", 255, 255},
        {"above", 256, 255}, {"negative", -20, 4}, {"huge", 1 << 30, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampCustomSide(c.Value), c.Side) << c.Name;
        TCustomFormatSize size;
        size.SetProportional(false);
        size.SetWidth(c.Value);
        size.SetHeight(c.Value);
        EXPECT_EQ(size.Width(), c.Side) << c.Name;
        EXPECT_EQ(size.Height(), c.Side) << c.Name;
    }
}

TEST(ImportSubIconListsTest, ProportionalCopiesTheEditedSide)
{
    // A new custom size starts as a proportional 32 x 32 32-bit format.
    TCustomFormatSize size;
    EXPECT_EQ(size.Width(), 32);
    EXPECT_EQ(size.Height(), 32);
    EXPECT_TRUE(size.Proportional());
    EXPECT_EQ(size.Item(), TSubIconItem(32, 32, ccWindowsXP));

    // While proportional, editing one side copies its clamped value to the other: a height of 300
    // gives 255 x 255.
    size.SetWidth(64);
    EXPECT_EQ(size.Height(), 64);
    size.SetHeight(300);
    EXPECT_EQ(size.Width(), 255);

    size.SetProportional(false);
    size.SetWidth(20);
    EXPECT_EQ(size.Height(), 255);
    size.SetHeight(10);
    EXPECT_EQ(size.Width(), 20);

    // Checking proportional again copies the width onto the height.
    size.SetProportional(true);
    EXPECT_EQ(size.Height(), 20) << "checking the box copies the width";

    size.SetColourCode(ccMonochrome);
    // The unknown code 9 leaves the earlier ccMonochrome in place.
    size.SetColourCode(9);
    EXPECT_EQ(size.Item(), TSubIconItem(20, 20, ccMonochrome));
}

TEST(ImportSubIconListsTest, EntryHeights)
{
    // The unchecked cases fit the side plus 22, capped at 255, while the true flag gives 128 for a
    // 128 side. The More combo gives 48 for side 16 and 160 for side 200, and 48-high and 160-high
    // entries show 6 and 2 rows.
    EXPECT_EQ(SubIconItemHeight(TSubIconItem(16, 16, 4), false), 38);
    EXPECT_EQ(SubIconItemHeight(TSubIconItem(128, 128, 4), false), 150);
    EXPECT_EQ(SubIconItemHeight(TSubIconItem(255, 255, 4), false), 255);
    EXPECT_EQ(SubIconItemHeight(TSubIconItem(128, 128, 4), true), 128);
    EXPECT_EQ(MoreComboItemHeight(TSubIconItem(16, 16, 4)), 48);
    EXPECT_EQ(MoreComboItemHeight(TSubIconItem(200, 200, 4)), 160);
    EXPECT_EQ(MoreComboDropDownCount(48), 6);
    EXPECT_EQ(MoreComboDropDownCount(160), 2);
}

} // namespace
} // namespace gs
