#pragma once

#include "core/app/MainCommands.h"
#include "core/app/Preferences.h"
#include "core/app/SkinManager.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/imaging/Bitmap.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace gs {

class AboutBox;
class Application;
class BatchCommands;
class DebugWindow;
class DocumentTabs;
class DocumentWindow;
class EditorLauncher;
class ImageCommands;
class TMainThreadPoster;
class FileDialogs;
class IconImportCommands;
class IconLibraryWindow;
class MainWindowTextCommands;
class ReplacePrompt;
class TFileOpener;
class TFileReplacer;
class TPackageInstaller;
class ZipArchiver;
class UserPrompt;
struct DocumentServices;

// The seams of the main window that tests replace; nullptr stands for Qt's dialogs.
struct MainWindowSeams {
    ReplacePrompt* Replace = nullptr;
    FileDialogs* Dialogs = nullptr;
    // nullptr: the desktop's launcher and the Qt application's event queue.
    EditorLauncher* Launcher = nullptr;
    TMainThreadPoster* Poster = nullptr;
    // A window made only to collect its texts for a new language: it runs no
    // start-up checks or registrations and translates no other windows.
    bool Harvest = false;
};

// The frame of the program: a multiple-document window whose children are the
// document windows, with the menus, the tool bar and, from two documents on,
// the tab strip of the open documents. It turns commands, dropped files and
// the start-up arguments into calls on the list of open documents, makes the
// document windows for it, and listens to every document and runs its dialogs. Creation runs
// the support-library check and the shell registrations; the settings are
// written back by the Application, not here.
class MainWindow : public QMainWindow,
                   public TDocumentListener,
                   public TDocumentDialogs,
                   public TDocumentWindowFactory {
    Q_OBJECT

public:
    // `application` has been started; `prompt` asks and tells the user.
    MainWindow(Application& application, UserPrompt& prompt, MainWindowSeams seams = {},
               QWidget* parent = nullptr);
    // Frees the documents still open without asking (see TSkinManager::DiscardAll).
    ~MainWindow() override;

    // True when a start-up check failed: the window must not be shown and the
    // program ends.
    bool TerminateRequested() const { return FTerminateRequested; }
    // True after a change of language asked for a new instance of the
    // program: it is started once this one has ended and written its settings.
    bool RestartRequested() const { return FRestartRequested; }
    // Asks for the restart and closes the window.
    void RequestRestart();
    // The windows whose texts a new language collects (MainWindowLanguage.cpp).
    std::vector<std::function<std::unique_ptr<QWidget>(QWidget*)>> HarvestedWindows();
    QMdiArea* MdiArea() const { return FMdiArea; }
    TSkinManager& Manager() { return *FManager; }
    DocumentTabs* Tabs() const { return FTabs; }
    IconImportCommands& Imports() { return *FImports; }
    BatchCommands& Batches() { return *FBatches; }

    // Opens a file by its kind (see TFileOpener::OpenFile) with the wait cursor.
    bool OpenFile(const std::string& path, bool mustExist);
    // Opens a file another program named (see TFileOpener::OpenNamedFile) with the wait cursor.
    bool OpenNamedFile(const std::string& path);
    // Opens the file of the command line or the most recent one.
    void OpenStartupDocuments();
    // Shows the splash and, once its time is up, frees it and finishes the start-up.
    void ShowSplash();
    // Opens the start-up documents, then shows the Preferences after an update.
    void FinishStartup();
    AboutBox* Splash() const;
    // Help > About: the about window with the credits, modal.
    void ShowAbout();
    // Debug > Window: shows the debug window, making it when needed.
    DebugWindow* ShowDebugWindow();
    DebugWindow* DebugLogWindow() const;
    // The first start after an update ([GENERAL] LastBuild differs from the
    // version): shows the Preferences with "Image editors" and "File Types"
    // and no Cancel, and remembers the version.
    void ShowPreferencesAfterUpdate();
    // The modal Preferences window: with a page, opened on it; `firstStart`
    // shows the first-start pages without Cancel.
    void ShowPreferences(std::optional<TPreferencesPage> page = std::nullopt, bool firstStart = false);
    ImageCommands& Images() { return *FImages; }
    DocumentWindow* WindowOf(const TSkinFile& document) const;
    DocumentWindow* ActiveDocumentWindow() const;
    // Starts taking text commands from other programs on the socket; false
    // when another instance listens there.
    bool ListenForTextCommands(const QString& socketPath);
    MainWindowTextCommands& TextCommands() { return *FTextCommands; }
    // Shows an icon library or program in the library window of the left
    // panel (an empty path starts a new library), making the window on first
    // use. False when the library's save question was cancelled, or when a
    // named file holds no icons: the panel is then hidden and the user told.
    bool ShowIconLibrary(const std::string& path);
    // The library window, nullptr until first used; and the panel holding it.
    IconLibraryWindow* Library() const { return FLibrary; }
    QDockWidget* LibraryPanel() const { return FLibraryPanel; }

    // What the documents report and ask for.
    void NotifyModification(TSkinFile& document) override;
    bool SaveDocumentAs(TSkinFile& document) override;
    void SaveBegins(TSkinFile& document) override;
    void SaveEnded(TSkinFile& document, const std::string& caption) override;
    void RefreshSectionEntry(TSkinFile& document, const std::string& section) override;
    void ReloadPreviews(TSkinFile& document) override;

    // The document windows of the list of open documents.
    void CreateDocumentWindow(TSkinFile& document) override;
    void FinishDocumentWindow(TSkinFile& document) override;
    bool CloseDocumentWindow(TSkinFile& document) override;
    void DiscardDocumentWindow(TSkinFile& document) override;
    void BringToFront(TSkinFile& document) override;
    void DocumentsChanged() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class MainWindowTextCommands;

    // Menus and tool bar (MainWindowMenus.cpp).
    QAction* MakeAction(const char* name, const QString& text, const QKeySequence& shortcut = {});
    void CreateMenus();
    void CreateFileMenu();
    void CreateHelpMenu();
    void CreateDebugMenu();
    void CreateToolBar();
    void FillLinkMenu(QMenu* menu, const char* section);
    void FillWindowMenu();
    void UpdateSettings();
    void ChooseToolbarLook(TToolbarChoice choice);

    // Commands (MainWindowCommands.cpp).
    void FormCreate(UserPrompt& prompt);
    // The splash picture and, in debug mode, the debug window (MainWindowShellWindows.cpp).
    void CreateShellWindows();
    void GrayoutToolbars();
    void LoadRecentList();
    void RebuildTabs();
    void FileNewIcon();
    void FileNewCursor();
    void FileNewIconFromImage();
    void FileNewIconFromClipboard();
    void FileOpenTemplateImage();
    // The clipboard entry can run only when the clipboard offers a picture.
    void NewMenuShowing();
    void FileOpen();
    void FileOpenZipped();
    // The navigator of installed icon themes (MainWindowNavigator.cpp): the
    // tool button shows it, or offers the icon-theme product when that is
    // not installed; File > Open shows it unless the classic dialog is chosen.
    bool IconThemesInstalled() const;
    void NavigatorClick();
    void ShowNavigator();
    void FileSave();
    void FileSaveAs();
    void FileExport();
    // File > Export > Icon theme sizes and Web icons: asks for the folder
    // and writes the active icon's set there.
    void FileExportIconTheme();
    void FileExportWebIcons();
    void FileClose();
    void RecentClick(int index);
    void TabChosen(int index);
    void SubWindowActivated(QMdiSubWindow* window);
    // Asks for the name Save As writes; empty when the user cancelled.
    std::string AskIconSaveName(const TSkinFile& document);
    // Where the list of open documents sends its text commands.
    void SendTextMessage(const std::string& text);
    void ShowItemsState();
    // The left panel (MainWindowLibrary.cpp): collapses it to its title
    // or opens it again.
    void ToggleLibraryPanel();

    Application& FApplication;
    UserPrompt& FPrompt;
    std::unique_ptr<ReplacePrompt> FOwnReplacePrompt;
    std::unique_ptr<FileDialogs> FOwnDialogs;
    ReplacePrompt* FReplacePrompt;
    FileDialogs* FDialogs;
    std::unique_ptr<TFileReplacer> FReplacer;
    std::unique_ptr<MainWindowTextCommands> FTextCommands;
    std::unique_ptr<TSkinManager> FManager;
    std::unique_ptr<TFileOpener> FOpener;
    std::unique_ptr<ZipArchiver> FZip;
    std::unique_ptr<TPackageInstaller> FInstaller;
    std::unique_ptr<IconImportCommands> FImports;
    std::unique_ptr<BatchCommands> FBatches;
    std::unique_ptr<EditorLauncher> FOwnLauncher;
    std::unique_ptr<TMainThreadPoster> FOwnPoster;
    std::unique_ptr<ImageCommands> FImages;
    std::unique_ptr<DocumentServices> FServices;
    QMdiArea* FMdiArea;
    DocumentTabs* FTabs = nullptr;
    QToolBar* FToolBar = nullptr;
    QMenu* FWindowMenu = nullptr;
    QMenu* FDebugMenu = nullptr;
    // The picture of the splash and the about window, read at creation.
    TBitmap FSplashPicture;
    QPointer<AboutBox> FSplash;
    QPointer<DebugWindow> FDebugWindow;
    IconLibraryWindow* FLibrary = nullptr;
    QDockWidget* FLibraryPanel = nullptr;
    QToolButton* FLibraryResize = nullptr;
    int FLibraryPanelWidth = 0;

    // The commands whose state changes.
    struct Commands {
        QAction* Save = nullptr;
        QAction* SaveAs = nullptr;
        QAction* Close = nullptr;
        QAction* Export = nullptr;
        QAction* ExportIconTheme = nullptr;
        QAction* ExportWebIcons = nullptr;
        QAction* NewFromClipboard = nullptr;
        QAction* SmallIcons = nullptr;
        QAction* BigIcons = nullptr;
        QAction* ShowToolbarText = nullptr;
        QAction* BlockDetachment = nullptr;
        // The file menu's and the Open button's recent items; index i of one
        // stands for the same entry as index i of the other.
        std::array<QAction*, 10> Recent{};
        std::array<QAction*, 10> PopupRecent{};
    } FCommands;
    bool FTerminateRequested = false;
    bool FRestartRequested = false;
};

} // namespace gs
