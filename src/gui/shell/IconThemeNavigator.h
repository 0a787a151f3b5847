#pragma once

#include <functional>
#include <string>

class QWidget;

namespace gs {

class Application;
class FileDialogs;
class UserPrompt;
class WindowRegistry;

// The way into the navigator of installed icon themes: the tool button shows
// it, or offers the icon-theme product when that is not installed; File >
// Open shows it unless the classic dialog is chosen.
class IconThemeNavigator {
public:
    // Opens a file as the main window's OpenFile does; returns where a
    // package's document was installed, empty for other files.
    using FileOpener = std::function<std::string(const std::string& file)>;

    IconThemeNavigator(Application& application, UserPrompt& prompt, FileDialogs& dialogs,
                       const WindowRegistry& windows, QWidget& parent, FileOpener openFile);

    // True when File > Open shows the navigator instead of the open dialog.
    bool TakesOverOpen() const;
    // The tool button.
    void Click();
    // Shows the navigator and opens the file chosen in it.
    void Show();

private:
    bool IconThemesInstalled() const;
    void OpenAddress(const std::string& address);

    Application& FApplication;
    UserPrompt& FPrompt;
    FileDialogs& FDialogs;
    const WindowRegistry& FWindows;
    QWidget& FParent;
    FileOpener FOpenFile;
};

} // namespace gs
