#pragma once

#include "core/operations/ImportSubIcon.h"
#include "core/operations/SubIconItem.h"

#include <functional>
#include <string>
#include <vector>

namespace gs {

class TCustomIniFile;

// The logic of the import dialog without its widgets: the list of selected
// formats and the list of further standard formats, the custom format, and
// the settings that remember the choices between imports.

inline constexpr const char* SubIconSettingsSection = "SubIconCreatorSettings";
inline constexpr const char* ResamplingFilterKey = "ResamplingFilter";
inline constexpr const char* ResamplingEnabledKey = "ResamplingEnabled";
inline constexpr const char* ConstraintProportionsKey = "ConstraintProportions";
inline constexpr const char* DitheringModeKey = "DitheringMode";
inline constexpr const char* DitheringEnabledKey = "DitheringEnabled";

// Reads the five options of the settings section into `choices` (the
// formats stay): filter index 0, dither index 0 and every switch off by
// default. An index outside 0..6 reads as 0.
void ReadImportOptions(const TCustomIniFile& settings, TImportChoices& choices);
// Replaces the settings section with "1" under the hash key of every format
// of `choices` and the five options.
void WriteImportSettings(TCustomIniFile& settings, const TImportChoices& choices);

// The two format lists of the dialog, both kept in list order (see
// IsSmallerItem). Every position is an index into one list; -1 means none.
class TSubIconLists {
public:
    // Fills the lists from the settings section: each standard format is
    // selected when its hash key is set to true there, or when the defaults
    // are in force (`useDefaults`, or a section without keys) and it is a
    // default format; the rest go to "More". Earlier contents are dropped.
    void Build(const TCustomIniFile& settings, bool useDefaults);

    const TSubIconItems& Selected() const { return FSelected; }
    const TSubIconItems& More() const { return FMore; }
    int IndexOfSelected(const std::string& hashKey) const;
    int IndexOfMore(const std::string& hashKey) const;

    // Moves entry `moreIndex` of "More" into the selected list and returns its
    // position there. `moreIndex` becomes the "More" entry to select next:
    // the same position, or the last entry (-1 when "More" is empty). An
    // index outside "More" changes nothing and returns -1.
    int AddFromMore(int& moreIndex);
    // Adds a custom format and returns its position in the selected list: an
    // item already selected (same hash key) is only found, one among "More"
    // is moved over, any other is inserted.
    int AddCustom(const TSubIconItem& item);
    // Selects every item of a group (see WindowsSubIconItems) as AddCustom
    // does and returns the position of the group's first item in the
    // selected list (-1 for an empty group).
    int AddGroup(const TSubIconItems& group);
    // Moves the selected entries at `indices` (any order; duplicates and
    // positions outside the list are ignored) back into "More". Returns the
    // entry to select next: the lowest removed position, or the last entry
    // when that is past the end (-1 when the list is empty or nothing moved).
    int RemoveSelected(std::vector<int> indices);
    // Moves every selected format for which `exists` is true back into
    // "More" (the "Not existing" button, `exists` telling whether the icon
    // already has that format).
    void RemoveExisting(const std::function<bool(const TSubIconItem&)>& exists);

private:
    TSubIconItems FSelected;
    TSubIconItems FMore;
};

// The options and selected formats as the settings remember them: the
// selection Build gives without forced defaults, and ReadImportOptions.
TImportChoices ReadImportChoices(const TCustomIniFile& settings);

// The size of the custom format the dialog adds, each side kept in 4..255.
// While Proportional is set, the side just edited is copied into the other.
class TCustomFormatSize {
public:
    static constexpr int MinSide = 4;
    static constexpr int MaxSide = 255;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Proportional() const { return FProportional; }
    // Index into the colour names; the last ("Windows XP") at first.
    int ColourCode() const { return FColourCode; }

    void SetWidth(int width);
    void SetHeight(int height);
    // Setting it copies the width into the height.
    void SetProportional(bool proportional);
    // Keeps the code when it is outside 0..4.
    void SetColourCode(int code);

    TSubIconItem Item() const;

private:
    int FWidth = 32;
    int FHeight = 32;
    bool FProportional = true;
    int FColourCode = ccWindowsXP;
};

// The side kept inside 4..255.
int ClampCustomSide(int side);

// Height of an entry showing the format's preview and caption: the format's
// height + 22, at most 128 in the "More" combo box and 255 in the list.
int SubIconItemHeight(const TSubIconItem& item, bool inComboBox);
// The "More" combo box's item height while `selected` is chosen:
// min(128, its height) + 32.
int MoreComboItemHeight(const TSubIconItem& selected);
// The number of entries its drop-down shows: max(2, 300 / item height).
int MoreComboDropDownCount(int itemHeight);

} // namespace gs
