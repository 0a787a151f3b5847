#pragma once

#include <string>

namespace gs {

class TCustomIniFile;

// A rectangle of the screen in pixels.
struct TScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TScreenRect&) const = default;
};

// What placement saving and restoring need to know about a window.
struct TWindowState {
    bool Floating = true;  // not docked into another window
    bool Maximised = false;
    bool Sizeable = true;  // its border lets the user change its size
    TScreenRect Bounds;
    TScreenRect Monitor;   // the monitor the window is on
};

// The key prefix of a window: the given name, or the window's class name when it is empty.
std::string PlacementPrefix(const std::string& name, const std::string& className);

// Writes [Windows] <prefix>Left and Top, and for a sizeable window Height and
// Width; only for a floating window that is not maximised.
void SaveWindowPlacement(TCustomIniFile& settings, const std::string& prefix, const TWindowState& window);

// The bounds the window gets back from [Windows], with its current bounds as
// the defaults; unchanged unless the window floats, is not maximised and
// [GENERAL] WindowsSizeRestore is true. Height and Width are read only for a
// sizeable window. The result is kept reachable (KeepReachable).
TScreenRect RestoreWindowPlacement(const TCustomIniFile& settings, const std::string& prefix,
                                   const TWindowState& window);

// Whether [Windows] keeps a place for the window of `prefix`.
bool HasStoredPlacement(const TCustomIniFile& settings, const std::string& prefix);

// Where a main window goes when nothing is kept for it yet: four fifths of
// the work area's width and height, in its middle.
TScreenRect FirstStartBounds(const TScreenRect& workArea);

// Moves a left or top edge that lies beyond the monitor's right or bottom edge
// less 30 pixels back to that place, and one before the monitor's left or top
// edge onto it.
TScreenRect KeepReachable(TScreenRect bounds, const TScreenRect& monitor);

} // namespace gs
