/*
 * Tests for window placement: the default first-start bounds, the stored-placement check, clamping
 * onto a monitor, the key prefix, and saving and restoring through a `[Windows]` ini section. Save
 * and restore use keys made of the prefix plus `Left`, `Top`, `Height` and `Width`. Restore
 * changes nothing for maximised or docked windows, or when `[GENERAL] WindowsSizeRestore` is 0.
 * Where something is applied, every restored rectangle goes through the same clamping that
 * `KeepReachable` is tested with.
 */
#include "core/app/WindowPlacement.h"

#include "core/ini/AcceleratedIniFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace gs {
namespace {

// Builds an ini file in memory from `text`, so each test states its stored values inline and
// touches no file on disk.
std::unique_ptr<TAcceleratedIniFile> IniFromText(const std::string& text)
{
    std::istringstream stream(text);
    return std::make_unique<TAcceleratedIniFile>(stream, false, false);
}

// Only the bounds and a 1920x1080 monitor at the origin are set. The restore tests depend on the
// other fields' defaults: a window made here gets its stored size applied, so it is sizeable, and
// only clearing `Floating` or setting `Maximised` blocks the restore.
TWindowState Window(TScreenRect bounds)
{
    TWindowState window;
    window.Bounds = bounds;
    window.Monitor = {0, 0, 1920, 1080};
    return window;
}

TEST(WindowPlacementTest, AFirstStartFillsMostOfTheWorkAreaInItsMiddle)
{
    // The window takes 80% of the work area with a 10% margin on each side: 1920 * 0.1 = 192 and
    // 1920 * 0.8 = 1536; 1080 * 0.1 = 108 and 1080 * 0.8 = 864.
    EXPECT_EQ(FirstStartBounds({0, 0, 1920, 1080}), (TScreenRect{192, 108, 1536, 864}));
    // Fractions are dropped and the offsets are relative to the area's own origin: 992 * 0.1 =
    // 99.2 gives 99, and 992 * 0.8 = 793.6 gives 793.
    EXPECT_EQ(FirstStartBounds({1920, 32, 1280, 992}), (TScreenRect{1920 + 128, 32 + 99, 1024, 793}));
    EXPECT_FALSE(HasStoredPlacement(*IniFromText("[Windows]\nOtherLeft=5\n"), "TTGMMainForm"));
    EXPECT_TRUE(HasStoredPlacement(*IniFromText("[Windows]\nTTGMMainFormLeft=0\n"), "TTGMMainForm"));
}

TEST(WindowPlacementTest, KeepReachableClampsEdgesOntoTheMonitor)
{
    struct Case {
        const char* Name;
        TScreenRect Monitor;
        TScreenRect Bounds;
        int Left;
        int Top;
    };
    // Left and top are clamped to the range from the monitor's origin to 30 pixels short of its
    // far edge. For example, 1920 - 30 = 1890 and 1080 - 30 = 1050, and on the second monitor 1920
    // + 1280 - 30 = 3170. The size never changes, so a window can still hang far past the edge.
    const Case cases[] = {
        {"inside stays", {0, 0, 1920, 1080}, {100, 200, 640, 480}, 100, 200},
        {"beyond the right edge", {0, 0, 1920, 1080}, {5000, 10, 640, 480}, 1890, 10},
        {"beyond the bottom edge", {0, 0, 1920, 1080}, {10, 2000, 640, 480}, 10, 1050},
        {"exactly at the limit", {0, 0, 1920, 1080}, {1890, 1050, 640, 480}, 1890, 1050},
        {"negative", {0, 0, 1920, 1080}, {-40, -1, 640, 480}, 0, 0},
        {"second monitor to the right", {1920, 0, 1280, 1024}, {3500, 100, 640, 480}, 3170, 100},
        {"second monitor, left of it", {1920, 0, 1280, 1024}, {100, 100, 640, 480}, 1920, 100},
    };
    for (const auto& c : cases) {
        const TScreenRect result = KeepReachable(c.Bounds, c.Monitor);
        EXPECT_EQ(result.Left, c.Left) << c.Name;
        EXPECT_EQ(result.Top, c.Top) << c.Name;
        EXPECT_EQ(result.Width, c.Bounds.Width) << c.Name;
        EXPECT_EQ(result.Height, c.Bounds.Height) << c.Name;
    }
}

TEST(WindowPlacementTest, PrefixIsTheNameOrTheClassName)
{
    EXPECT_EQ(PlacementPrefix("", "MainWindow"), "MainWindow");
    EXPECT_EQ(PlacementPrefix("Zoom", "MainWindow"), "Zoom");
}

TEST(WindowPlacementTest, SaveWritesFloatingNormalWindowsAndSizesOfSizeableOnes)
{
    struct Case {
        const char* Name;
        bool Floating;
        bool Maximised;
        bool Sizeable;
        std::vector<std::string> Lines;
    };
    // The keys appear in the order Left, Top, Height, Width. The expected lines compare that order
    // as well as the values.
    const Case cases[] = {
        {"sizeable", true, false, true, {"WLeft=10", "WTop=20", "WHeight=400", "WWidth=300"}},
        {"fixed size", true, false, false, {"WLeft=10", "WTop=20"}},
        {"maximised", true, true, true, {}},
        {"docked", false, false, true, {}},
    };
    for (const auto& c : cases) {
        auto ini = IniFromText("");
        TWindowState window = Window({10, 20, 300, 400});
        window.Floating = c.Floating;
        window.Maximised = c.Maximised;
        window.Sizeable = c.Sizeable;
        SaveWindowPlacement(*ini, "W", window);
        TStrings lines;
        ini->ReadSectionValues("Windows", lines);
        EXPECT_EQ(lines, c.Lines) << c.Name;
    }
}

TEST(WindowPlacementTest, RestoreReadsTheStoredPlaceAndKeepsItReachable)
{
    const auto ini = IniFromText("[Windows]\nWLeft=4000\nWTop=-5\nWHeight=500\nWWidth=700\n");
    // Stored left 4000 is clamped to 1920 - 30 = 1890 and top -5 is raised to 0, using the monitor
    // of the window state. The stored 700x500 replaces the current 3x4.
    EXPECT_EQ(RestoreWindowPlacement(*ini, "W", Window({1, 2, 3, 4})), (TScreenRect{1890, 0, 700, 500}));

    TWindowState fixed = Window({1, 2, 3, 4});
    fixed.Sizeable = false;
    // Without `Sizeable`, the stored width and height are ignored, but the stored position is
    // still applied and clamped.
    EXPECT_EQ(RestoreWindowPlacement(*ini, "W", fixed), (TScreenRect{1890, 0, 3, 4}));
}

TEST(WindowPlacementTest, RestoreKeepsTheCurrentPlaceWhereNothingIsStored)
{
    const auto ini = IniFromText("[Windows]\nWLeft=50\n");
    // Each key is read on its own. A missing key keeps the current value, so only `Left` changes,
    // and a prefix with no keys at all leaves the bounds as they are.
    EXPECT_EQ(RestoreWindowPlacement(*ini, "W", Window({1, 2, 3, 4})), (TScreenRect{50, 2, 3, 4}));
    EXPECT_EQ(RestoreWindowPlacement(*ini, "Other", Window({1, 2, 3, 4})), (TScreenRect{1, 2, 3, 4}));
}

TEST(WindowPlacementTest, RestoreLeavesMaximisedDockedOrUnwantedWindowsAlone)
{
    const std::string stored = "[Windows]\nWLeft=50\nWTop=60\n";
    TWindowState maximised = Window({1, 2, 3, 4});
    maximised.Maximised = true;
    EXPECT_EQ(RestoreWindowPlacement(*IniFromText(stored), "W", maximised), (TScreenRect{1, 2, 3, 4}));

    TWindowState docked = Window({1, 2, 3, 4});
    docked.Floating = false;
    EXPECT_EQ(RestoreWindowPlacement(*IniFromText(stored), "W", docked), (TScreenRect{1, 2, 3, 4}));

    // The switch sits in a different section from the placements and turns off restoring even
    // though `WLeft` and `WTop` are stored.
    const auto switchedOff = IniFromText(stored + "[GENERAL]\nWindowsSizeRestore=0\n");
    EXPECT_EQ(RestoreWindowPlacement(*switchedOff, "W", Window({1, 2, 3, 4})), (TScreenRect{1, 2, 3, 4}));
}

} // namespace
} // namespace gs
