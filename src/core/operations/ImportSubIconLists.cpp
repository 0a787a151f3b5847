/*
 * Keeps the import dialog's two format lists and its remembered options in the settings section.
 * Build splits the standard formats between the selected list and "More"; the Add and Remove calls
 * then shift items between the two with MoveItem, which erases from one list and inserts sorted
 * into the other, so both stay in list order. The custom format size and the combo box heights are
 * plain clamps and sums.
 */
#include "core/operations/ImportSubIconLists.h"

#include "core/imaging/ColorDither.h"
#include "core/imaging/ImageProcessingResampling.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>
#include <cstdint>

namespace gs {

namespace {

// A linear search by hash key: the first match's position, or -1 when no item has the key.
int IndexOf(const TSubIconItems& items, const std::string& hashKey)
{
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&hashKey](const TSubIconItem& item) { return item.HashKey() == hashKey; });
    return at == items.end() ? -1 : static_cast<int>(at - items.begin());
}

// Moves entry `index` of `from` into `to`, sorted; returns its new position.
int MoveItem(TSubIconItems& from, int index, TSubIconItems& to)
{
    // The item is moved out before the erase, which would otherwise destroy it; InsertSorted's
    // return is the new position.
    TSubIconItem item = std::move(from[static_cast<std::size_t>(index)]);
    from.erase(from.begin() + index);
    return static_cast<int>(InsertSorted(to, std::move(item)));
}

// A stored index outside 0..count-1 (for example 9 with count 7, or -1) reads as 0, the same as a
// missing key.
int ReadIndex(const TCustomIniFile& settings, const char* key, int count)
{
    const int index = settings.ReadInteger(SubIconSettingsSection, key, 0);
    return index >= 0 && index < count ? index : 0;
}

} // namespace

void ReadImportOptions(const TCustomIniFile& settings, TImportChoices& choices)
{
    choices.FilterIndex = ReadIndex(settings, ResamplingFilterKey, ResampleFilterCount);
    choices.Resample = settings.ReadBool(SubIconSettingsSection, ResamplingEnabledKey, false);
    choices.ConstrainProportions = settings.ReadBool(SubIconSettingsSection, ConstraintProportionsKey, false);
    choices.DitherIndex = ReadIndex(settings, DitheringModeKey, DitherMethodCount);
    choices.Dither = settings.ReadBool(SubIconSettingsSection, DitheringEnabledKey, false);
}

void WriteImportSettings(TCustomIniFile& settings, const TImportChoices& choices)
{
    // Erasing first drops the "1" keys of formats deselected since the last write; without it they
    // would be selected again on the next Build.
    settings.EraseSection(SubIconSettingsSection);
    for (const TSubIconItem& item : choices.Formats)
        settings.WriteString(SubIconSettingsSection, item.HashKey(), "1");
    settings.WriteInteger(SubIconSettingsSection, ResamplingFilterKey, choices.FilterIndex);
    settings.WriteBool(SubIconSettingsSection, ResamplingEnabledKey, choices.Resample);
    settings.WriteBool(SubIconSettingsSection, ConstraintProportionsKey, choices.ConstrainProportions);
    settings.WriteInteger(SubIconSettingsSection, DitheringModeKey, choices.DitherIndex);
    settings.WriteBool(SubIconSettingsSection, DitheringEnabledKey, choices.Dither);
}

void TSubIconLists::Build(const TCustomIniFile& settings, bool useDefaults)
{
    TStrings keys;
    settings.ReadSection(SubIconSettingsSection, keys);
    // A section without keys, as on a first run, brings in the defaults even when they were not
    // asked for.
    const bool defaults = useDefaults || keys.empty();
    FSelected.clear();
    FMore.clear();
    // The standard items come in list order, so appending keeps both sorted.
    for (TSubIconItem& item : StandardSubIconItems()) {
        // Even with defaults in force, a stored true key still selects a format that is not a
        // default one.
        const bool selected = (defaults && IsDefaultSubIconItem(item)) ||
                              settings.ReadBool(SubIconSettingsSection, item.HashKey(), false);
        (selected ? FSelected : FMore).push_back(std::move(item));
    }
}

int TSubIconLists::IndexOfSelected(const std::string& hashKey) const { return IndexOf(FSelected, hashKey); }

int TSubIconLists::IndexOfMore(const std::string& hashKey) const { return IndexOf(FMore, hashKey); }

int TSubIconLists::AddFromMore(int& moreIndex)
{
    // A stale or -1 index leaves both lists and `moreIndex` untouched.
    if (moreIndex < 0 || moreIndex >= static_cast<int>(FMore.size()))
        return -1;
    const int position = MoveItem(FMore, moreIndex, FSelected);
    // For example, moving entry 2 of three leaves two, so `moreIndex` becomes 1; moving the only
    // entry makes it -1.
    moreIndex = std::min(moreIndex, static_cast<int>(FMore.size()) - 1);
    return position;
}

int TSubIconLists::AddCustom(const TSubIconItem& item)
{
    // Checking the selected list first means adding the same format twice never duplicates it.
    if (const int selected = IndexOfSelected(item.HashKey()); selected >= 0)
        return selected;
    if (const int more = IndexOfMore(item.HashKey()); more >= 0)
        return MoveItem(FMore, more, FSelected);
    return static_cast<int>(InsertSorted(FSelected, item));
}

int TSubIconLists::AddGroup(const TSubIconItems& group)
{
    for (const TSubIconItem& item : group)
        AddCustom(item);
    // The first item's position is looked up after every insert, because later inserts can shift
    // it.
    return group.empty() ? -1 : IndexOfSelected(group.front().HashKey());
}

int TSubIconLists::RemoveSelected(std::vector<int> indices)
{
    const int count = static_cast<int>(FSelected.size());
    // Out-of-range positions are dropped before sorting so that MoveItem only sees valid ones.
    std::erase_if(indices, [count](int index) { return index < 0 || index >= count; });
    if (indices.empty())
        return -1;
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // From the last to the first, so that the remaining positions stay valid.
    for (auto index = indices.rbegin(); index != indices.rend(); ++index)
        MoveItem(FSelected, *index, FMore);
    // For example, with five selected, removing {3, 4} leaves three, so min(3, 2) gives 2;
    // removing every entry gives min(0, -1) = -1.
    return std::min(indices.front(), static_cast<int>(FSelected.size()) - 1);
}

void TSubIconLists::RemoveExisting(const std::function<bool(const TSubIconItem&)>& exists)
{
    // Walking from the end keeps the lower positions valid while entries are erased.
    for (int index = static_cast<int>(FSelected.size()) - 1; index >= 0; --index)
        if (exists(FSelected[static_cast<std::size_t>(index)]))
            MoveItem(FSelected, index, FMore);
}

TImportChoices ReadImportChoices(const TCustomIniFile& settings)
{
    TSubIconLists lists;
    // Defaults are not forced, but an empty section still yields them through Build.
    lists.Build(settings, false);
    TImportChoices choices;
    choices.Formats = lists.Selected();
    ReadImportOptions(settings, choices);
    return choices;
}

int ClampCustomSide(int side) { return std::clamp(side, TCustomFormatSize::MinSide, TCustomFormatSize::MaxSide); }

void TCustomFormatSize::SetWidth(int width)
{
    FWidth = ClampCustomSide(width);
    if (FProportional)
        FHeight = FWidth;
}

void TCustomFormatSize::SetHeight(int height)
{
    FHeight = ClampCustomSide(height);
    if (FProportional)
        FWidth = FHeight;
}

void TCustomFormatSize::SetProportional(bool proportional)
{
    FProportional = proportional;
    if (FProportional)
        FHeight = FWidth;
}

void TCustomFormatSize::SetColourCode(int code)
{
    if (code >= 0 && code < ColourCodeCount)
        FColourCode = code;
}

TSubIconItem TCustomFormatSize::Item() const
{
    // The sides are already clamped to 4..255 and the colour code guarded by SetColourCode, so the
    // narrowing casts keep their values.
    return TSubIconItem(static_cast<std::uint16_t>(FWidth), static_cast<std::uint16_t>(FHeight),
                        static_cast<std::uint8_t>(FColourCode));
}

int SubIconItemHeight(const TSubIconItem& item, bool inComboBox)
{
    // For example, a 48-pixel-high format gives 70; a 128-pixel one gives 150 in the list but 128
    // in the combo box.
    return std::min(item.Height() + 22, inComboBox ? 128 : 255);
}

int MoreComboItemHeight(const TSubIconItem& selected) { return std::min<int>(128, selected.Height()) + 32; }

// For example, an item height of 48 shows 6 entries, and 160 gives 1, which is raised to 2; a
// non-positive height avoids the division and gives 2.
int MoreComboDropDownCount(int itemHeight) { return itemHeight > 0 ? std::max(2, 300 / itemHeight) : 2; }

} // namespace gs
