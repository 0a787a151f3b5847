#pragma once

#include "core/app/WindowPlacement.h"

#include <string>

class QWidget;

namespace gs {

class TCustomIniFile;

// The class name of a window without namespace ("MainWindow"), the default
// key prefix of its placement.
std::string WindowClassName(const QWidget& window);
// What the placement rules need to know about a Qt window.
TWindowState WindowStateOf(const QWidget& window);

// Stores the window's place in [Windows] under `name` (empty: its class name).
void SaveWindowPlacement(const QWidget& window, TCustomIniFile& settings, const std::string& name = {});
// Gives the window its stored place back, kept reachable on its monitor.
void RestoreWindowPlacement(QWidget& window, const TCustomIniFile& settings, const std::string& name = {});

// A main window's stored place, or on the first start FirstStartBounds of
// its screen's work area unless the window was given a size already.
void RestoreMainWindowPlacement(QWidget& window, const TCustomIniFile& settings);

} // namespace gs
