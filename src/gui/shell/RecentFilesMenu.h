#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <string>

class QAction;

namespace gs {

class Application;

// The recent files in the file menu and under the Open button: the entries
// show the settings' list, and choosing one opens its file.
class RecentFilesMenu : public QObject {
    Q_OBJECT

public:
    using Entries = std::array<QAction*, 10>;
    using FileOpener = std::function<void(const std::string& file)>;

    // Index i of `fileMenu` and of `popup` stand for the same entry.
    RecentFilesMenu(Application& application, const Entries& fileMenu, const Entries& popup, FileOpener openFile);

    // Shows the list as the settings hold it now.
    void Load();

private:
    void Choose(int index);

    Application& FApplication;
    Entries FFileMenu;
    Entries FPopup;
    FileOpener FOpenFile;
};

} // namespace gs
