/*
 * Builds and wires the whole program around the main window. The constructor creates the window,
 * then the shared services (CreateServices), then the command roles (CreateRoles), lists the
 * program's windows, connects menu actions and document events, and finally runs Start unless the
 * seams ask only for harvesting. Each seam left null is replaced by an object the assembly owns,
 * and the raw pointers used elsewhere point at either one. Later objects take references to
 * earlier ones, so the construction order is load-bearing. Objects built before something they
 * need get it afterwards through setters such as Attach, SetPackageInstaller and SetLibraryShower.
 */
#include "gui/shell/ProgramAssembly.h"

#include "core/app/AppSettings.h"
#include "core/app/Application.h"
#include "core/app/FileOpening.h"
#include "core/app/FolderTable.h"
#include "core/app/MainCommands.h"
#include "core/app/PackageInstallation.h"
#include "core/app/ShellAssociations.h"
#include "core/app/SkinManager.h"
#include "core/base/DebugLog.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/app/DocumentTabs.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/Glyphs.h"
#include "gui/app/ReplaceDialog.h"
#include "gui/toolkit/ShellOpen.h"
#include "gui/toolkit/WindowTranslation.h"
#include "gui/services/DocumentServices.h"
#include "gui/services/ImageCommands.h"
#include "gui/operations/BatchCommands.h"
#include "gui/document/DocumentWindow.h"
#include "gui/operations/IconImportCommands.h"
#include "gui/shell/AboutAndDebugWindows.h"
#include "gui/shell/DocumentWindows.h"
#include "gui/shell/FileCommands.h"
#include "gui/shell/FileDropTarget.h"
#include "gui/shell/IconThemeNavigator.h"
#include "gui/shell/LanguageChange.h"
#include "gui/shell/LibraryDock.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/PreferencesRunner.h"
#include "gui/shell/ProgramWindows.h"
#include "gui/shell/RecentFilesMenu.h"
#include "gui/shell/SaveAsQuestion.h"
#include "gui/shell/TextCommandHost.h"
#include "gui/shell/WindowRegistry.h"
#include "platform/EditorLauncher.h"
#include "platform/LibZipArchiver.h"
#include "platform/QtMainThreadPoster.h"
#include "platform/ZipLibraryCheck.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>

namespace gs {

ProgramAssembly::ProgramAssembly(Application& application, UserPrompt& prompt, ProgramSeams seams, QWidget* parent)
    : FApplication(application)
{
    // The glyphs and the program's icon come with the program's data; the
    // frame's menus need them.
    SetGlyphFolder(application.Folders().Path(Folder::TGM));
    QApplication::setWindowIcon(ProgramIcon());
    // The window comes before every service, since many of them take the window, its MDI area or
    // its actions.
    FWindow = std::make_unique<MainWindow>(application, prompt, parent);
    CreateServices(application, prompt, seams);
    CreateRoles(application, prompt);
    // This listing needs the replace prompt, dialogs and replacer from CreateServices and the
    // splash picture from CreateRoles, so it has to follow both.
    ListProgramWindows(*FWindows,
                       {application, prompt, *FReplacePrompt, *FDialogs, *FReplacer, FAboutAndDebug->SplashPicture()});
    ConnectMenus();
    ConnectDocumentEvents();
    // With Harvest set, everything is built and wired, but Start never runs: no translation
    // filter, zip check, associations, recent list or command states.
    if (seams.Harvest)
        return;
    Start(application, prompt);
}

ProgramAssembly::~ProgramAssembly()
{
    // The document windows refer to the list of open documents: they go
    // first. The frame and its widgets follow while everything connected to
    // them still exists.
    FManager->DiscardAll();
    FWindow.reset();
}

void ProgramAssembly::CreateServices(Application& application, UserPrompt& prompt, const ProgramSeams& seams)
{
    FWindows = std::make_unique<WindowRegistry>();
    // Each null seam gets an owned default kept in an FOwn member; the launcher and poster are
    // chosen at their point of use below instead of through a stored pointer.
    if (seams.Replace == nullptr)
        FOwnReplacePrompt = std::make_unique<DialogReplacePrompt>(FWindow.get(), &application.Translation());
    if (seams.Dialogs == nullptr)
        FOwnDialogs = std::make_unique<QtFileDialogs>();
    if (seams.Launcher == nullptr)
        FOwnLauncher = std::make_unique<DesktopEditorLauncher>();
    if (seams.Poster == nullptr)
        FOwnPoster = std::make_unique<QtMainThreadPoster>();
    FReplacePrompt = seams.Replace ? seams.Replace : FOwnReplacePrompt.get();
    FDialogs = seams.Dialogs ? seams.Dialogs : FOwnDialogs.get();
    FReplacer = std::make_unique<TFileReplacer>(*FReplacePrompt, prompt);
    FSaveAs = std::make_unique<SaveAsQuestion>(application, *FDialogs, *FReplacer, *FWindow);

    // DocumentWindows is built on the window's MDI area before the manager, which takes it once by
    // reference and twice by pointer.
    FDocuments = std::make_unique<DocumentWindows>(*FWindow->MdiArea(), *FSaveAs);
    FManager = std::make_unique<TSkinManager>(application.Settings(), application.Folders(), prompt, *FDocuments,
                                              FDocuments.get(), FDocuments.get());
    // The opener is built before the installer, the import commands and the library dock, so each
    // reaches it later through a setter.
    FOpener = std::make_unique<TFileOpener>(*FManager, prompt);
    FZip = std::make_unique<LibZipArchiver>(prompt);
    FInstaller = std::make_unique<TPackageInstaller>(application.Settings(), application.Folders(), *FZip,
                                                     *FReplacer, prompt);
    FInstaller->SetAddressOpener([&prompt](const std::string& address) { ShellOpen(address, prompt); });
    FOpener->SetPackageInstaller(FInstaller.get());
    // Both lambdas look the document's window up in FDocuments at call time, not at construction.
    FImports = std::make_unique<IconImportCommands>(
        application, prompt, *FDialogs, [this](const TSkinFile& document) -> ImportTargetWindow* { return FDocuments->WindowOf(document); },
        [this](TSkinFile& document) { FDocuments->CloseDocumentWindow(document); });
    FOpener->SetPictureImportHost(FImports.get());
    FBatches = std::make_unique<BatchCommands>(application, prompt, *FDialogs, *FReplacer, *FZip, FWindow.get());

    FLanguages = std::make_unique<LanguageChange>(*FWindows, *FWindow);
    // The runner has to exist before FImages and FServices, whose callbacks show the Preferences
    // through FPreferences.
    FPreferences = std::make_unique<PreferencesRunner>(
        PreferencesRunner::Services{application, prompt, *FDialogs, *FManager, *FWindows, *FLanguages, *FWindow});
    FImages = std::make_unique<ImageCommands>(application, prompt, seams.Launcher ? *seams.Launcher : *FOwnLauncher,
                                              [this](TPreferencesPage page) { FPreferences->Show(page); });
    FServices = std::make_unique<DocumentServices>(
        DocumentServices{application, *FManager, prompt, *FReplacer, *FDialogs, *FImports, FImages.get(),
                         seams.Poster ? seams.Poster : FOwnPoster.get(), [this] { FPreferences->Show(); },
                         seams.WatchMethod});
    // Attach closes the loop: DocumentWindows was built before the manager and services that need
    // it, so they are handed to it afterwards.
    FDocuments->Attach(*FManager, *FServices);
}

void ProgramAssembly::CreateRoles(Application& application, UserPrompt& prompt)
{
    FFiles = std::make_unique<FileCommands>(FileCommands::Services{
        application, prompt, *FDialogs, *FManager, *FOpener, *FImports, *FDocuments, *FSaveAs, *FWindow});
    // openFile serves the recent-files menu, the library dock and file drops; openFromNavigator
    // also returns the path OpenFile writes through its third argument, or an empty string if it
    // writes none.
    const auto openFile = [this](const std::string& file) { FFiles->OpenFile(file, true); };
    const auto openFromNavigator = [this](const std::string& file) {
        std::string installed;
        FFiles->OpenFile(file, true, &installed);
        return installed;
    };
    FNavigator =
        std::make_unique<IconThemeNavigator>(application, prompt, *FDialogs, *FWindows, *FWindow, openFromNavigator);
    FRecent = std::make_unique<RecentFilesMenu>(application, FWindow->Actions().Recent, FWindow->Actions().PopupRecent,
                                                openFile);
    FLibrary = std::make_unique<LibraryDock>(
        *FWindow, LibraryDock::Services{application, prompt, *FDialogs, *FReplacer, *FWindows, openFile});
    // The library dock is built after the opener, so it is handed to the opener here.
    FOpener->SetLibraryShower([this](const std::string& path) { return FLibrary->ShowIconLibrary(path); });
    FTextCommands = std::make_unique<TextCommandHost>(*FWindow, *FManager, *FDocuments, *FFiles, *FPreferences,
                                                      application.Identity().Version());
    // Text messages from the manager go out through the text-command dispatcher, which exists only
    // from the line above on.
    FManager->SetTextMessageSender(
        [this](const std::string& text) { FTextCommands->Dispatcher().SendTextMessage(text); });
    FAboutAndDebug = std::make_unique<AboutAndDebugWindows>(application, *FWindows, *FDocuments, *FWindow);
    new FileDropTarget(*FWindow, openFile);

    FTabs = new DocumentTabs(*FManager, FWindow.get());
    FWindow->addToolBar(Qt::BottomToolBarArea, FTabs);
    // Closing the main window asks MayClose first.
    FWindow->SetCloseCheck([this] { return MayClose(); });
}

void ProgramAssembly::ConnectMenus()
{
    const MainWindowActions& actions = FWindow->Actions();
    QMainWindow* window = FWindow.get();
    // Each connection uses the window as context, so it ends when the window is destroyed.
    const auto on = [window](QAction* action, auto command) { QObject::connect(action, &QAction::triggered, window, command); };
    FileCommands& files = *FFiles;
    on(actions.NewIcon, [&files] { files.NewIcon(); });
    on(actions.NewCursor, [&files] { files.NewCursor(); });
    on(actions.NewIconFromImage, [&files] { files.NewIconFromImage(); });
    on(actions.NewIconFromClipboard, [&files] { files.NewIconFromClipboard(); });
    // The clipboard entry is re-checked each time the New menu is about to show, since the
    // clipboard can change between openings.
    QObject::connect(actions.NewMenu, &QMenu::aboutToShow, window, [&files, &actions] {
        actions.NewIconFromClipboard->setEnabled(files.ClipboardOffersPicture());
    });
    on(actions.NewIconLibrary, [this] { FLibrary->ShowIconLibrary({}); });
    // Open goes to the icon-theme navigator whenever it takes over opening, and to the plain open
    // command otherwise.
    on(actions.Open, [this] {
        if (FNavigator->TakesOverOpen())
            FNavigator->Show();
        else
            FFiles->Open();
    });
    on(actions.Close, [&files] { files.Close(); });
    on(actions.Save, [&files] { files.Save(); });
    on(actions.SaveAs, [&files] { files.SaveAs(); });
    on(actions.Export, [&files] { files.Export(); });
    on(actions.ExportIconTheme, [&files] { files.ExportIconTheme(); });
    on(actions.ExportWebIcons, [&files] { files.ExportWebIcons(); });
    on(actions.OpenTemplateImage, [&files] { files.OpenTemplateImage(); });
    on(actions.PopupOpenTemplateImage, [&files] { files.OpenTemplateImage(); });
    on(actions.ImportWebPackage, [&files] { files.OpenWebPackage(); });
    BatchCommands& batches = *FBatches;
    on(actions.BatchCreateIcons, [&batches] { batches.CreateIconsFromImagesInFolder(); });
    on(actions.BatchRecolourFolder, [&batches] { batches.RecolourFilesInFolder(); });
    on(actions.BatchRecolourZip, [&batches] { batches.RecolourFilesInZip(); });
    on(actions.BatchSkinIcons, [&batches] { batches.SkinIconsInFolder(); });
    on(actions.Preferences, [this] { FPreferences->Show(); });
    on(actions.Navigator, [this] { FNavigator->Click(); });
    on(actions.About, [this] { FAboutAndDebug->ShowAbout(); });
    on(actions.DebugWindow, [this] { FAboutAndDebug->ShowDebugWindow(); });
    on(actions.RecoverDocumentWindow, [this] { FDocuments->RestoreActiveWindow(); });
    on(actions.ShowItemsState, [this] { FAboutAndDebug->ShowItemsState(); });

    QObject::connect(FTabs, &DocumentTabs::TabChosen, window, [this](int index) {
        // An index with no document gives null and is ignored.
        if (TSkinFile* document = FManager->Item(index))
            FDocuments->BringToFront(*document);
    });
    QObject::connect(FTabs, &DocumentTabs::SaveRequested, window, [&files] { files.Save(); });
    QObject::connect(FTabs, &DocumentTabs::SaveAllRequested, window, [this] { FManager->SaveAll(); });
    QObject::connect(FTabs, &DocumentTabs::CloseRequested, window, [&files] { files.Close(); });
    QObject::connect(FTabs, &DocumentTabs::CloseAllRequested, window, [this] { FManager->CloseAll(); });
    // New settings reach every window already open, as they reach a new one.
    QObject::connect(FPreferences.get(), &PreferencesRunner::Applied, window, [this] {
        FWindow->UpdateSettings();
        // The tab bar is rebuilt with the possibly changed AggressivePopups setting.
        FTabs->Rebuild(FApplication.AppSettings().AggressivePopups);
        FDocuments->SettingsChanged();
        FRecent->Load();
    });
}

void ProgramAssembly::ConnectDocumentEvents()
{
    DocumentWindows* documents = FDocuments.get();
    // A modified document only changes command states; a changed list also rebuilds the menus,
    // tabs and recent files below.
    QObject::connect(documents, &DocumentWindows::DocumentModified, documents, [this] { ShowCommandStates(); });
    QObject::connect(documents, &DocumentWindows::ListChanged, documents, [this] {
        ShowCommandStates();
        const DocumentWindow* active = FDocuments->ActiveDocumentWindow();
        // With no active document window an empty list is passed, so no document menus remain.
        FWindow->ShowDocumentMenus(active ? active->Menus() : QList<QMenu*>());
        FTabs->Rebuild(FApplication.AppSettings().AggressivePopups);
        FRecent->Load();
    });
    QObject::connect(documents, &DocumentWindows::DocumentSaved, documents,
                     [this](const std::string& file) { FLibrary->DocumentSaved(file); });
}

void ProgramAssembly::Start(Application& application, UserPrompt& prompt)
{
    // Every window of the program is translated when it first shows; English
    // needs no translation, so its events are not filtered at all.
    if (!application.Translation().IsEnglish()) {
        // The filter is installed on the application, so it sees events of every object, and it is
        // parented to the window, which deletes it.
        qApp->installEventFilter(new WindowTranslationFilter(application.Translation(), FWindow.get()));
        InstallToolkitTranslation(application.Translation(), FWindow.get());
    }
    // Archives cannot be opened or written without the zip library.
    if (!CheckZipLibrary(prompt)) {
        // Without the zip library, termination is requested and the rest of Start is skipped: no
        // debug window, associations, recent files, settings or command states.
        FTerminateRequested = true;
        return;
    }
    FAboutAndDebug->ShowDebugWindowIfDebugging();
    const TCustomIniFile& settings = application.Settings();
    // Associations are guarded before the shell verbs are registered.
    GuardAssociations(application.Shell(), settings);
    RegisterShellVerbsIfEnabled(application.Shell(), settings);
    FRecent->Load();
    FWindow->UpdateSettings();
    ShowCommandStates();
}

void ProgramAssembly::ShowCommandStates() { FWindow->ShowCommandStates(CommandStates(*FManager)); }

void ProgramAssembly::ShowSplash()
{
    // FinishStartup is the splash's continuation, so startup documents open only once the splash
    // is done.
    FAboutAndDebug->ShowSplash([this] { FinishStartup(); });
}

void ProgramAssembly::FinishStartup()
{
    FFiles->OpenStartupDocuments();
    // This runs after the startup documents open, so the Preferences see them in their
    // DocumentsOpen count.
    FPreferences->ShowAfterUpdate();
}

bool ProgramAssembly::MayClose()
{
    // A failure in CloseAll is logged, not passed on; whether closing goes ahead then depends only
    // on the counts below.
    try {
        FManager->CloseAll();
    } catch (const std::exception& error) {
        DebugMessageImportant(std::string("Closing the documents: ") + error.what());
    }
    // Any document still open, for example one of three that refused to close, denies closing; the
    // library dock is asked only when no document is left.
    return FManager->Count() == 0 && FLibrary->MayClose();
}

} // namespace gs
