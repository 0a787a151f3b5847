#pragma once

#include "core/app/MainCommands.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;

namespace gs {

class Application;
class UserPrompt;

// The entries of the menus and the tool bar that act outside the frame; the
// program connects them to the objects that carry them out.
struct MainWindowActions {
    QMenu* NewMenu = nullptr;
    QAction* NewIcon = nullptr;
    QAction* NewCursor = nullptr;
    QAction* NewIconFromImage = nullptr;
    QAction* NewIconFromClipboard = nullptr;
    QAction* NewIconLibrary = nullptr;
    QAction* Open = nullptr;
    QAction* Close = nullptr;
    QAction* Save = nullptr;
    QAction* SaveAs = nullptr;
    QAction* Export = nullptr;
    QAction* ExportIconTheme = nullptr;
    QAction* ExportWebIcons = nullptr;
    QAction* OpenTemplateImage = nullptr;
    QAction* PopupOpenTemplateImage = nullptr;
    QAction* ImportWebPackage = nullptr;
    QAction* BatchCreateIcons = nullptr;
    QAction* BatchRecolourFolder = nullptr;
    QAction* BatchRecolourZip = nullptr;
    QAction* BatchSkinIcons = nullptr;
    // The file menu's and the Open button's recent items; index i of one
    // stands for the same entry as index i of the other.
    std::array<QAction*, 10> Recent{};
    std::array<QAction*, 10> PopupRecent{};
    QAction* Preferences = nullptr;
    QAction* Navigator = nullptr;
    QAction* About = nullptr;
    QAction* DebugWindow = nullptr;
    QAction* RecoverDocumentWindow = nullptr;
    QAction* ShowItemsState = nullptr;
};

// The frame of the program: a multiple-document window whose children are the
// document windows, with the menus and the tool bar. It keeps its place on
// the screen and the look of its tool bar in the settings; everything its
// entries do is connected from outside (see ProgramAssembly).
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // `application` has been started; `prompt` tells why a web address cannot be opened.
    MainWindow(Application& application, UserPrompt& prompt, QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return FMdiArea; }
    const MainWindowActions& Actions() const { return FActions; }
    // Enables the entries that need a document.
    void ShowCommandStates(const TCommandStates& states);
    // Applies the settings' look of the tool bar and the menus.
    void UpdateSettings();
    // Shows the active document window's own menus in the menu bar, as a
    // child window's menus join its frame's: a menu named like one of the
    // frame's (Tools) stands in for it, the others come before the frame's
    // Tools menu. They replace the menus shown before; none leaves the
    // frame's own.
    void ShowDocumentMenus(const QList<QMenu*>& menus);
    // Asked when the window is about to close; false keeps it open.
    void SetCloseCheck(std::function<bool()> mayClose);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The menus and the tool bar (MainWindowMenus.cpp).
    QAction* MakeAction(const char* name, const QString& text, const QKeySequence& shortcut = {});
    void CreateMenus();
    void CreateFileMenu();
    void CreateRecentItems(QMenu* file);
    void CreateHelpMenu();
    void CreateDebugMenu();
    void CreateToolBar();
    void CreateToolBarPopup();
    void FillLinkMenu(QMenu* menu, const char* section);
    void FillWindowMenu();
    void ChooseToolbarLook(TToolbarChoice choice);
    void OpenAddress(const std::string& address);

    Application& FApplication;
    UserPrompt& FPrompt;
    QMdiArea* FMdiArea;
    QToolBar* FToolBar = nullptr;
    QMenu* FToolsMenu = nullptr;
    QMenu* FWindowMenu = nullptr;
    // The active document window's menus in the menu bar, and the frame's
    // menus they stand in for.
    QList<QPointer<QMenu>> FDocumentMenus;
    QList<QMenu*> FReplacedMenus;
    // The Open button's drop-down: the recent files and the template picture.
    QMenu* FOpenPopup = nullptr;
    MainWindowActions FActions;
    std::function<bool()> FMayClose;

    // The tool bar's pop-up menu.
    struct ToolbarLook {
        QAction* SmallIcons = nullptr;
        QAction* BigIcons = nullptr;
        QAction* ShowToolbarText = nullptr;
        QAction* BlockDetachment = nullptr;
    } FToolbarLook;
};

} // namespace gs
