/*
 * Connects Qt windows to the core's placement rules. WindowStateOf describes a window, and the
 * save and restore functions store and reapply that state under a key prefix built from the given
 * name or the window's class name. RestoreMainWindowPlacement adds a first-start size taken from
 * the screen's work area.
 */
#include "gui/toolkit/QtWindowPlacement.h"

#include <QDockWidget>
#include <QScreen>
#include <QWidget>

namespace gs {

namespace {

TScreenRect ToScreenRect(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

std::string PrefixOf(const QWidget& window, const std::string& name)
{
    return PlacementPrefix(name, WindowClassName(window));
}

} // namespace

std::string WindowClassName(const QWidget& window)
{
    const std::string qualified = window.metaObject()->className();
    // For example, "gs::MainWindow" gives "MainWindow". A name without "::" is kept whole.
    const auto colons = qualified.rfind("::");
    return colons == std::string::npos ? qualified : qualified.substr(colons + 2);
}

TWindowState WindowStateOf(const QWidget& window)
{
    TWindowState state;
    const auto* dock = qobject_cast<const QDockWidget*>(&window);
    // A dock widget counts as floating only when it is undocked. Any other widget counts as
    // floating when it is a top-level window.
    state.Floating = dock ? dock->isFloating() : window.isWindow();
    state.Maximised = window.isMaximized();
    // A window whose minimum and maximum sizes are equal cannot be resized.
    state.Sizeable = window.minimumSize() != window.maximumSize();
    // Position and size as Qt moves and resizes a window, so a restored
    // window does not grow by its frame at every start.
    state.Bounds = {window.x(), window.y(), window.width(), window.height()};
    // Without a screen, Monitor keeps TWindowState's default.
    if (const QScreen* screen = window.screen())
        state.Monitor = ToScreenRect(screen->geometry());
    return state;
}

void SaveWindowPlacement(const QWidget& window, TCustomIniFile& settings, const std::string& name)
{
    // A minimised window is not stored, so the settings keep whatever was stored before.
    if (window.isMinimized())
        return;
    SaveWindowPlacement(settings, PrefixOf(window, name), WindowStateOf(window));
}

void RestoreWindowPlacement(QWidget& window, const TCustomIniFile& settings, const std::string& name)
{
    // The window's current state goes to the core together with the stored values, and the bounds
    // it returns are applied as a move and a resize.
    const TScreenRect bounds = RestoreWindowPlacement(settings, PrefixOf(window, name), WindowStateOf(window));
    window.move(bounds.Left, bounds.Top);
    window.resize(bounds.Width, bounds.Height);
}

void RestoreMainWindowPlacement(QWidget& window, const TCustomIniFile& settings)
{
    const QScreen* screen = window.screen();
    // A window its program has sized already keeps that size as its default.
    if (HasStoredPlacement(settings, PrefixOf(window, {})) || window.testAttribute(Qt::WA_Resized) ||
        screen == nullptr) {
        RestoreWindowPlacement(window, settings);
        return;
    }
    const TScreenRect bounds = FirstStartBounds(ToScreenRect(screen->availableGeometry()));
    window.move(bounds.Left, bounds.Top);
    window.resize(bounds.Width, bounds.Height);
}

} // namespace gs
