#pragma once

#include "core/operations/SubIconItem.h"

#include <string>
#include <string_view>
#include <vector>

// Sets of icon sizes chosen for one desktop or the web, for making an icon
// from a picture without naming every format.
namespace gs {

struct TFormatPreset {
    // The name the command line takes ("windows").
    const char* Name;
    // What the sizes are for, for help texts.
    const char* Purpose;
    // The sides, smallest first.
    std::vector<int> Sides;
};

// The presets: windows, macos, linux and web.
const std::vector<TFormatPreset>& FormatPresets();
// The preset of that name (case ignored); nullptr when none has it.
const TFormatPreset* FindFormatPreset(std::string_view name);
// "windows, macos, linux, web".
std::string FormatPresetNames();

// The formats a preset gives a container whose formats are at most
// `largestSide` pixels: each of its sides up to that in "Windows XP" colours,
// in list order. The sides above it are given in `leftOut` when asked for.
TSubIconItems PresetFormats(const TFormatPreset& preset, int largestSide, std::vector<int>* leftOut = nullptr);

} // namespace gs
