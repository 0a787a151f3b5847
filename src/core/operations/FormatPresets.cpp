/*
 * Holds the fixed table of size presets, built once on first use, and turns a preset into the icon
 * formats that fit a container.
 */
#include "core/operations/FormatPresets.h"

#include "core/base/TextCase.h"
#include "core/operations/IconThemeExport.h"

#include <algorithm>
#include <cstdint>

namespace gs {

namespace {

std::vector<int> WindowsPresetSides()
{
    // The sizes every Windows before 10 asks for, and those of 10 and 11.
    std::vector<int> sides = {16, 32, 48};
    for (const std::uint16_t side : WindowsFormatSizes)
        sides.push_back(side);
    // Sorting and then erasing adjacent duplicates merges the classic sizes with
    // WindowsFormatSizes into one ascending list, so a side such as 16 or 48 found in both appears
    // once.
    std::sort(sides.begin(), sides.end());
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    return sides;
}

} // namespace

const std::vector<TFormatPreset>& FormatPresets()
{
    // A function-local static is built once, on the first call, so the references and pointers
    // that FindFormatPreset hands out stay valid.
    static const std::vector<TFormatPreset> presets = {
        {"windows", "the sizes Windows shows icons at, from XP to 11", WindowsPresetSides()},
        {"macos", "the sizes of a macOS application icon", {16, 32, 64, 128, 256, 512, 1024}},
        {"linux", "the sizes of the hicolor icon theme", HicolorSides()},
        {"web", "the sizes of a favicon.ico", {16, 32, 48}},
    };
    return presets;
}

const TFormatPreset* FindFormatPreset(std::string_view name)
{
    for (const TFormatPreset& preset : FormatPresets())
        if (SameText(name, preset.Name))
            return &preset;
    return nullptr;
}

std::string FormatPresetNames()
{
    std::string names;
    for (const TFormatPreset& preset : FormatPresets())
        names += (names.empty() ? "" : ", ") + std::string(preset.Name);
    return names;
}

TSubIconItems PresetFormats(const TFormatPreset& preset, int largestSide, std::vector<int>* leftOut)
{
    TSubIconItems formats;
    for (const int side : preset.Sides) {
        // Sides above largestSide are skipped and, only when leftOut is given, reported there;
        // each kept side becomes a square item.
        if (side <= largestSide)
            InsertSorted(formats, TSubIconItem(static_cast<std::uint16_t>(side), static_cast<std::uint16_t>(side),
                                               ccWindowsXP));
        else if (leftOut)
            leftOut->push_back(side);
    }
    return formats;
}

} // namespace gs
