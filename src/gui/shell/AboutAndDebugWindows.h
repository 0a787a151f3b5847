#pragma once

#include "core/imaging/Bitmap.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace gs {

class AboutBox;
class Application;
class DebugWindow;
class DocumentWindows;
class WindowRegistry;

// The splash at start-up, the about window and, in debug mode, the debug
// window with its report of the active document's panels.
class AboutAndDebugWindows : public QObject {
    Q_OBJECT

public:
    // Reads the splash picture from the program's data.
    AboutAndDebugWindows(Application& application, const WindowRegistry& windows, DocumentWindows& documents,
                         QWidget& parent);

    const TBitmap& SplashPicture() const { return FSplashPicture; }
    // Shows the splash; once its time is up, frees it and calls `finished`.
    void ShowSplash(std::function<void()> finished);
    AboutBox* Splash() const;
    // Help > About: the about window with the credits, modal.
    void ShowAbout();
    // In debug mode, shows the debug window and logs the program's folders.
    void ShowDebugWindowIfDebugging();
    // Debug > Window: shows the debug window, making it when needed.
    DebugWindow* ShowDebugWindow();
    DebugWindow* DebugLogWindow() const;
    // Logs the panels of the active document's window.
    void ShowItemsState();

private:
    void MakeDebugWindow(bool atStart);

    Application& FApplication;
    const WindowRegistry& FWindows;
    DocumentWindows& FDocuments;
    QWidget& FParent;
    TBitmap FSplashPicture;
    QPointer<AboutBox> FSplash;
    QPointer<DebugWindow> FDebugWindow;
};

} // namespace gs
