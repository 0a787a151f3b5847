#pragma once

#include "platform/FolderWatch.h"

#include <memory>

class QWidget;

namespace gs {

class AboutAndDebugWindows;
class Application;
class BatchCommands;
class DocumentTabs;
class DocumentWindows;
class EditorLauncher;
class FileCommands;
class FileDialogs;
class IconImportCommands;
class IconThemeNavigator;
class ImageCommands;
class LanguageChange;
class LibraryDock;
class MainWindow;
class PreferencesRunner;
class RecentFilesMenu;
class ReplacePrompt;
class SaveAsQuestion;
class TFileOpener;
class TFileReplacer;
class TMainThreadPoster;
class TPackageInstaller;
class TSkinManager;
class TextCommandHost;
class UserPrompt;
class WindowRegistry;
class ZipArchiver;
struct DocumentServices;

// The services of the program that tests replace; nullptr stands for Qt's
// dialogs, the desktop's launcher and the Qt application's event queue.
struct ProgramSeams {
    ReplacePrompt* Replace = nullptr;
    FileDialogs* Dialogs = nullptr;
    EditorLauncher* Launcher = nullptr;
    TMainThreadPoster* Poster = nullptr;
    // A program made only to collect the texts of its windows for a new
    // language: it runs no start-up checks or registrations and translates
    // no other windows.
    bool Harvest = false;
    // How document windows watch their work folders.
    FolderWatch::Method WatchMethod = FolderWatch::Method::Notify;
};

// The program put together: the list of open documents and the services
// around it, the frame and the objects that carry out what its menus, tool
// bar, tab strip and panels ask for, all connected here. Creation runs the
// support-library check and the shell registrations; the settings are
// written back by the Application, not here.
class ProgramAssembly {
public:
    // `application` has been started; `prompt` asks and tells the user.
    ProgramAssembly(Application& application, UserPrompt& prompt, ProgramSeams seams = {}, QWidget* parent = nullptr);
    // Frees the documents still open without asking (see TSkinManager::DiscardAll), then the frame.
    ~ProgramAssembly();
    ProgramAssembly(const ProgramAssembly&) = delete;
    ProgramAssembly& operator=(const ProgramAssembly&) = delete;

    // True when a start-up check failed: the window must not be shown and the
    // program ends.
    bool TerminateRequested() const { return FTerminateRequested; }
    // Shows the splash and, once its time is up, finishes the start-up.
    void ShowSplash();
    // Opens the start-up documents, then shows the Preferences after an update.
    void FinishStartup();

    MainWindow& Window() { return *FWindow; }
    TSkinManager& Manager() { return *FManager; }
    DocumentWindows& Documents() { return *FDocuments; }
    FileCommands& Files() { return *FFiles; }
    DocumentTabs* Tabs() const { return FTabs; }
    LibraryDock& Library() { return *FLibrary; }
    TextCommandHost& TextCommands() { return *FTextCommands; }
    AboutAndDebugWindows& AboutAndDebug() { return *FAboutAndDebug; }
    PreferencesRunner& Preferences() { return *FPreferences; }
    LanguageChange& Languages() { return *FLanguages; }
    IconImportCommands& Imports() { return *FImports; }
    BatchCommands& Batches() { return *FBatches; }

private:
    void CreateServices(Application& application, UserPrompt& prompt, const ProgramSeams& seams);
    void CreateRoles(Application& application, UserPrompt& prompt);
    void ConnectMenus();
    void ConnectDocumentEvents();
    // Start-up checks and registrations, and the first state of the menus.
    void Start(Application& application, UserPrompt& prompt);
    void ShowCommandStates();
    // Every document is closed first; each may ask about its changes. The
    // program stays while any document is still open or the library keeps it.
    bool MayClose();

    Application& FApplication;
    std::unique_ptr<MainWindow> FWindow;
    std::unique_ptr<WindowRegistry> FWindows;
    std::unique_ptr<ReplacePrompt> FOwnReplacePrompt;
    std::unique_ptr<FileDialogs> FOwnDialogs;
    std::unique_ptr<EditorLauncher> FOwnLauncher;
    std::unique_ptr<TMainThreadPoster> FOwnPoster;
    // The seams in use: the ones given or the program's own.
    ReplacePrompt* FReplacePrompt = nullptr;
    FileDialogs* FDialogs = nullptr;
    std::unique_ptr<TFileReplacer> FReplacer;
    std::unique_ptr<SaveAsQuestion> FSaveAs;
    std::unique_ptr<DocumentWindows> FDocuments;
    std::unique_ptr<TSkinManager> FManager;
    std::unique_ptr<TFileOpener> FOpener;
    std::unique_ptr<ZipArchiver> FZip;
    std::unique_ptr<TPackageInstaller> FInstaller;
    std::unique_ptr<IconImportCommands> FImports;
    std::unique_ptr<BatchCommands> FBatches;
    std::unique_ptr<LanguageChange> FLanguages;
    std::unique_ptr<PreferencesRunner> FPreferences;
    std::unique_ptr<ImageCommands> FImages;
    std::unique_ptr<DocumentServices> FServices;
    std::unique_ptr<FileCommands> FFiles;
    std::unique_ptr<IconThemeNavigator> FNavigator;
    std::unique_ptr<RecentFilesMenu> FRecent;
    std::unique_ptr<LibraryDock> FLibrary;
    std::unique_ptr<TextCommandHost> FTextCommands;
    std::unique_ptr<AboutAndDebugWindows> FAboutAndDebug;
    DocumentTabs* FTabs = nullptr;
    bool FTerminateRequested = false;
};

} // namespace gs
