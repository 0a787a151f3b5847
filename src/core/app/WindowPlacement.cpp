/*
 * Stores and restores a floating window's position, and for a sizeable window its size, as
 * [Windows] keys named by a prefix plus Left, Top, Height or Width. PlacementPrefix gives the
 * prefix and SaveWindowPlacement writes the keys. HasStoredPlacement looks for them, and
 * RestoreWindowPlacement reads them back with the current bounds as defaults, then passes the
 * result through KeepReachable.
 */
#include "core/app/WindowPlacement.h"

#include "core/app/AppSettings.h"
#include "core/ini/AcceleratedIniFile.h"

#include <algorithm>

namespace gs {

namespace {

// How much of a window must stay on its monitor for the user to grab it.
constexpr int ReachableMargin = 30;

// Save and restore both test this, so a docked or maximised window neither writes nor reads any
// key.
bool Placeable(const TWindowState& window) { return window.Floating && !window.Maximised; }

} // namespace

std::string PlacementPrefix(const std::string& name, const std::string& className)
{
    return name.empty() ? className : name;
}

void SaveWindowPlacement(TCustomIniFile& settings, const std::string& prefix, const TWindowState& window)
{
    if (!Placeable(window))
        return;
    settings.WriteInteger(WindowsSection, prefix + "Left", window.Bounds.Left);
    settings.WriteInteger(WindowsSection, prefix + "Top", window.Bounds.Top);
    if (window.Sizeable) {
        settings.WriteInteger(WindowsSection, prefix + "Height", window.Bounds.Height);
        settings.WriteInteger(WindowsSection, prefix + "Width", window.Bounds.Width);
    }
}

TScreenRect RestoreWindowPlacement(const TCustomIniFile& settings, const std::string& prefix,
                                   const TWindowState& window)
{
    if (!Placeable(window) || !ReadWindowsSizeRestore(settings))
        return window.Bounds;
    TScreenRect bounds = window.Bounds;
    bounds.Left = settings.ReadInteger(WindowsSection, prefix + "Left", bounds.Left);
    bounds.Top = settings.ReadInteger(WindowsSection, prefix + "Top", bounds.Top);
    if (window.Sizeable) {
        bounds.Height = settings.ReadInteger(WindowsSection, prefix + "Height", bounds.Height);
        bounds.Width = settings.ReadInteger(WindowsSection, prefix + "Width", bounds.Width);
    }
    return KeepReachable(bounds, window.Monitor);
}

bool HasStoredPlacement(const TCustomIniFile& settings, const std::string& prefix)
{
    // Left stands for the whole placement because every save writes it, while Height and Width are
    // written only for sizeable windows.
    return settings.ValueExists(WindowsSection, prefix + "Left");
}

TScreenRect FirstStartBounds(const TScreenRect& workArea)
{
    // Example: a 1920 by 1080 work area at 0,0 gives 1536 by 864 at 192,108; the integer division
    // truncates.
    const int width = workArea.Width * 4 / 5;
    const int height = workArea.Height * 4 / 5;
    return {workArea.Left + (workArea.Width - width) / 2, workArea.Top + (workArea.Height - height) / 2, width, height};
}

TScreenRect KeepReachable(TScreenRect bounds, const TScreenRect& monitor)
{
    // Only Left and Top move and the size stays. On a monitor at 0 with width 1920, Left 2500
    // becomes 1890 and Left -200 becomes 0.
    bounds.Left = std::max(std::min(bounds.Left, monitor.Left + monitor.Width - ReachableMargin), monitor.Left);
    bounds.Top = std::max(std::min(bounds.Top, monitor.Top + monitor.Height - ReachableMargin), monitor.Top);
    return bounds;
}

} // namespace gs
