#pragma once

#include <QObject>

#include <functional>
#include <string>

class QDockWidget;
class QMainWindow;
class QToolButton;

namespace gs {

class Application;
class FileDialogs;
class IconLibraryWindow;
class TFileReplacer;
class UserPrompt;
class WindowRegistry;

// The left panel of the frame that shows an icon library or program: made
// on first use, folded to its title by the button there and opened again.
// F6 moves the keyboard between its list and the documents.
class LibraryDock : public QObject {
    Q_OBJECT

public:
    struct Services {
        Application& App;
        UserPrompt& Prompt;
        FileDialogs& Dialogs;
        TFileReplacer& Replacer;
        const WindowRegistry& Windows;
        // Opens an icon of the library in the editor.
        std::function<void(const std::string& name)> OpenIcon;
    };

    LibraryDock(QMainWindow& frame, Services services);

    // Shows an icon library or program (an empty path starts a new library).
    // False when the library's save question was cancelled, or when a named
    // file holds no icons: the panel is then hidden and the user told.
    bool ShowIconLibrary(const std::string& path);
    // False when the library shown has changes the user does not let go.
    bool MayClose() const;
    // An icon was saved to `file`, which may be a slot of the library shown.
    void DocumentSaved(const std::string& file);

    // The library window, nullptr until first used; and the panel holding it.
    IconLibraryWindow* Library() const { return FLibrary; }
    QDockWidget* Panel() const { return FPanel; }

private:
    void CreatePanel();
    // Collapses the panel to its title or opens it again.
    void TogglePanel();
    // Into the library's list, or from it back to the active document.
    void MoveFocus();

    QMainWindow& FFrame;
    Services FServices;
    IconLibraryWindow* FLibrary = nullptr;
    QDockWidget* FPanel = nullptr;
    QToolButton* FResize = nullptr;
    int FPanelWidth = 0;
};

} // namespace gs
