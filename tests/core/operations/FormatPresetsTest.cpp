/*
 * Tests named format presets. FindFormatPreset looks a name up ignoring case and returns null for
 * names it does not know. PresetFormats lists a preset's square 32-bit sides largest first, up to
 * the largest side the container holds. Sides above that limit are left out and reported, smallest
 * first.
 */
#include "core/operations/FormatPresets.h"

#include <gtest/gtest.h>

#include <vector>

namespace gs {
namespace {

// Checks that every format is square and 32-bit, then returns the widths in the order given.
std::vector<int> Sides(const TSubIconItems& formats)
{
    std::vector<int> sides;
    for (const TSubIconItem& item : formats) {
        EXPECT_EQ(item.Width(), item.Height());
        EXPECT_EQ(item.Bits(), 32) << item.Caption();
        sides.push_back(item.Width());
    }
    return sides;
}

TEST(FormatPresetsTest, EachPresetGivesItsSidesUpToWhatTheContainerHolds)
{
    const struct {
        const char* Name;
        int LargestSide;
        std::vector<int> Sides;
        std::vector<int> LeftOut;
    } cases[] = {
        {"windows", 256, {256, 96, 80, 72, 64, 60, 48, 40, 36, 32, 30, 24, 20, 16}, {}},
        {"macos", 256, {256, 128, 64, 32, 16}, {512, 1024}},
        {"macos", 1024, {1024, 512, 256, 128, 64, 32, 16}, {}},
        {"linux", 256, {256, 192, 128, 96, 72, 64, 48, 36, 32, 24, 22, 16}, {512}},
        {"web", 256, {48, 32, 16}, {}},
        {"WEB", 32, {32, 16}, {48}},
    };
    for (const auto& c : cases) {
        const TFormatPreset* preset = FindFormatPreset(c.Name);
        ASSERT_NE(preset, nullptr) << c.Name;
        std::vector<int> leftOut;
        EXPECT_EQ(Sides(PresetFormats(*preset, c.LargestSide, &leftOut)), c.Sides) << c.Name << " " << c.LargestSide;
        EXPECT_EQ(leftOut, c.LeftOut) << c.Name << " " << c.LargestSide;
    }
}

TEST(FormatPresetsTest, UnknownNamesFindNothing)
{
    EXPECT_EQ(FindFormatPreset("android"), nullptr);
    EXPECT_EQ(FindFormatPreset(""), nullptr);
    // A prefix of a known name is not a match.
    EXPECT_EQ(FindFormatPreset("window"), nullptr);
}

} // namespace
} // namespace gs
