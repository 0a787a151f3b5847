#include "gui/shell/MainWindow.h"

#include "core/app/Application.h"
#include "core/app/FileOpening.h"
#include "core/app/FolderTable.h"
#include "core/app/PackageInstallation.h"
#include "core/app/ShellAssociations.h"
#include "core/base/DebugLog.h"
#include "core/base/FilesCopyRoutines.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/app/DocumentTabs.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/Glyphs.h"
#include "gui/toolkit/PanelToolButtons.h"
#include "gui/app/PreferencesDialog.h"
#include "gui/app/ReplaceDialog.h"
#include "gui/toolkit/ShellOpen.h"
#include "gui/services/DocumentServices.h"
#include "gui/document/DocumentWindow.h"
#include "gui/services/ImageCommands.h"
#include "gui/operations/IconLibraryWindow.h"
#include "gui/operations/BatchCommands.h"
#include "gui/operations/IconImportCommands.h"
#include "gui/shell/MainWindowTextCommands.h"
#include "gui/toolkit/QtWindowPlacement.h"
#include "platform/DesktopApplications.h"
#include "platform/EditorLauncher.h"
#include "platform/LibZipArchiver.h"
#include "platform/QtMainThreadPoster.h"
#include "platform/ZipLibraryCheck.h"
#include "gui/toolkit/WindowTranslation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QShowEvent>
#include <QToolButton>
#include <QUrl>

namespace gs {

namespace {

// Dropped file names longer than this are not taken.
constexpr qsizetype MaxDroppedNameLength = 1024;

// What `open` returns, with the wait cursor shown while it runs.
template <typename Open>
bool WithWaitCursor(Open open)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool opened = false;
    try {
        opened = open();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    return opened;
}

} // namespace

MainWindow::MainWindow(Application& application, UserPrompt& prompt, MainWindowSeams seams, QWidget* parent)
    : QMainWindow(parent), FApplication(application), FPrompt(prompt), FMdiArea(new QMdiArea(this))
{
    setObjectName("TGMMainForm");
    SetWindowClass(this, "TTGMMainForm");
    if (seams.Replace == nullptr)
        FOwnReplacePrompt = std::make_unique<DialogReplacePrompt>(this);
    if (seams.Dialogs == nullptr)
        FOwnDialogs = std::make_unique<QtFileDialogs>();
    FReplacePrompt = seams.Replace ? seams.Replace : FOwnReplacePrompt.get();
    FDialogs = seams.Dialogs ? seams.Dialogs : FOwnDialogs.get();
    FReplacer = std::make_unique<TFileReplacer>(*FReplacePrompt, prompt);
    FTextCommands = std::make_unique<MainWindowTextCommands>(*this, application.Identity().Version());
    FManager = std::make_unique<TSkinManager>(application.Settings(), application.Folders(), prompt, *this, this, this);
    FManager->SetTextMessageSender([this](const std::string& text) { SendTextMessage(text); });
    FOpener = std::make_unique<TFileOpener>(*FManager, prompt);
    FZip = std::make_unique<LibZipArchiver>(prompt);
    FInstaller = std::make_unique<TPackageInstaller>(application.Settings(), application.Folders(), *FZip,
                                                     *FReplacer, prompt);
    FInstaller->SetAddressOpener([this](const std::string& address) { ShellOpen(address, FPrompt); });
    FOpener->SetPackageInstaller(FInstaller.get());
    FImports = std::make_unique<IconImportCommands>(
        application, prompt, *FDialogs, [this](const TSkinFile& document) { return WindowOf(document); },
        [this](TSkinFile& document) { CloseDocumentWindow(document); });
    FOpener->SetPictureImportHost(FImports.get());
    FOpener->SetLibraryShower([this](const std::string& path) { return ShowIconLibrary(path); });
    FBatches = std::make_unique<BatchCommands>(application, prompt, *FDialogs, *FReplacer, *FZip, this);
    if (seams.Launcher == nullptr)
        FOwnLauncher = std::make_unique<DesktopEditorLauncher>();
    if (seams.Poster == nullptr)
        FOwnPoster = std::make_unique<QtMainThreadPoster>();
    FImages = std::make_unique<ImageCommands>(application, prompt, seams.Launcher ? *seams.Launcher : *FOwnLauncher,
                                              [this](TPreferencesPage page) { ShowPreferences(page); });
    FServices = std::make_unique<DocumentServices>(
        DocumentServices{application, *FManager, prompt, *FReplacer, *FDialogs, *FImports, FImages.get(),
                         seams.Poster ? seams.Poster : FOwnPoster.get(), [this] { ShowPreferences(); }});

    // The glyphs and the program's icon come with the program's data.
    SetGlyphFolder(application.Folders().Path(Folder::TGM));
    QApplication::setWindowIcon(ProgramIcon());
    FMdiArea->setObjectName("MdiArea");
    FMdiArea->setAccessibleName("Documents");
    setCentralWidget(FMdiArea);
    setWindowTitle(QString::fromStdString(application.Identity().Title()));
    setAccessibleName(windowTitle());
    setAcceptDrops(true);
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, &MainWindow::SubWindowActivated);
    FTabs = new DocumentTabs(*FManager, this);
    addToolBar(Qt::BottomToolBarArea, FTabs);
    connect(FTabs, &DocumentTabs::TabChosen, this, &MainWindow::TabChosen);
    connect(FTabs, &DocumentTabs::SaveRequested, this, &MainWindow::FileSave);
    connect(FTabs, &DocumentTabs::SaveAllRequested, this, [this] { FManager->SaveAll(); });
    connect(FTabs, &DocumentTabs::CloseRequested, this, &MainWindow::FileClose);
    connect(FTabs, &DocumentTabs::CloseAllRequested, this, [this] { FManager->CloseAll(); });
    CreateMenus();
    CreateToolBar();
    NameOverflowButtons(*this);
    if (seams.Harvest)
        return;
    // Every window of the program is translated when it first shows; English
    // needs no translation, so its events are not filtered at all.
    if (!application.Translation().IsEnglish()) {
        qApp->installEventFilter(new WindowTranslationFilter(application.Translation(), this));
        InstallToolkitTranslation(application.Translation(), this);
    }
    FormCreate(prompt);
}

MainWindow::~MainWindow()
{
    // The document windows refer to the list of open documents: they go first.
    FManager->DiscardAll();
}

void MainWindow::FormCreate(UserPrompt& prompt)
{
    // Archives cannot be opened or written without the zip library.
    if (!CheckZipLibrary(prompt)) {
        FTerminateRequested = true;
        return;
    }
    CreateShellWindows();
    const TCustomIniFile& settings = FApplication.Settings();
    GuardAssociations(FApplication.Shell(), settings);
    RegisterShellVerbsIfEnabled(FApplication.Shell(), settings);
    if (FApplication.Mode() == RunMode::Converter)
        setWindowFlag(Qt::FramelessWindowHint);
    LoadRecentList();
    UpdateSettings();
    GrayoutToolbars();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous() || !FApplication.SettingsOpen())
        return;
    if (FApplication.Mode() == RunMode::Converter)
        resize(0, 0);
    else
        RestoreWindowPlacement(*this, FApplication.Settings());
    UpdateSettings();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    // A window still shown when the settings were written back has nothing to store them in.
    if (!event->spontaneous() && FApplication.SettingsOpen())
        SaveWindowPlacement(*this, FApplication.Settings());
    QMainWindow::hideEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every document is closed first; each may ask about its changes. The
    // window stays while any document is still open.
    try {
        FManager->CloseAll();
    } catch (const std::exception& error) {
        DebugMessageImportant(std::string("Closing the documents: ") + error.what());
    }
    if (FManager->Count() > 0 || (FLibrary != nullptr && !FLibrary->CanCloseLibrary())) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    for (const QUrl& url : urls) {
        const QString file = url.toLocalFile();
        if (!file.isEmpty() && file.size() <= MaxDroppedNameLength)
            OpenFile(file.toStdString(), true);
    }
}

bool MainWindow::OpenFile(const std::string& path, bool mustExist)
{
    return WithWaitCursor([&] { return FOpener->OpenFile(path, mustExist); });
}

bool MainWindow::OpenNamedFile(const std::string& path)
{
    return WithWaitCursor([&] { return FOpener->OpenNamedFile(path); });
}

void MainWindow::OpenStartupDocuments()
{
    gs::OpenStartupDocuments(*FOpener, FApplication.Arguments(), FApplication.Settings(), FPrompt);
}

void MainWindow::ShowPreferencesAfterUpdate()
{
    if (TakeFirstStartAfterUpdate(FApplication.Settings(), FApplication.Identity().VersionText()))
        ShowPreferences(std::nullopt, true);
}

void MainWindow::ShowPreferences(std::optional<TPreferencesPage> page, bool firstStart)
{
    PreferencesOptions options;
    if (firstStart)
        options.Pages = FirstStartPreferencePages();
    options.ActivePage = page;
    options.FirstStart = firstStart;
    options.DocumentsOpen = FManager->Count() > 0;
    options.Installed = InstalledApplications(ApplicationFolders());
    options.Prompt = &FPrompt;
    options.HarvestedWindows = [this] { return HarvestedWindows(); };
    options.Restart = [this] { RequestRestart(); };
    PreferencesDialog dialog(FApplication, *FDialogs, std::move(options), [this] {
        UpdateSettings();
        LoadRecentList();
    }, this);
    dialog.exec();
}

DocumentWindow* MainWindow::WindowOf(const TSkinFile& document) const
{
    return dynamic_cast<DocumentWindow*>(document.BoundWindow());
}

DocumentWindow* MainWindow::ActiveDocumentWindow() const
{
    const TSkinFile* active = FManager->Active();
    return active ? WindowOf(*active) : nullptr;
}

// --- what the documents report and ask for ---

void MainWindow::NotifyModification(TSkinFile& /*document*/) { GrayoutToolbars(); }

void MainWindow::SendTextMessage(const std::string& text)
{
    FTextCommands->Dispatcher().SendTextMessage(text);
}

bool MainWindow::ListenForTextCommands(const QString& socketPath)
{
    return FTextCommands->Listen(socketPath);
}

bool MainWindow::SaveDocumentAs(TSkinFile& document)
{
    const std::string name = AskIconSaveName(document);
    return !name.empty() && FManager->WriteUnderNewName(document, name);
}

void MainWindow::SaveBegins(TSkinFile& /*document*/) {}

void MainWindow::SaveEnded(TSkinFile& document, const std::string& caption)
{
    if (DocumentWindow* window = WindowOf(document))
        window->setWindowTitle(QString::fromStdString(caption));
    DocumentsChanged();
    // An icon saved into a slot of the library shown in the left panel.
    if (FLibrary != nullptr)
        FLibrary->DocumentSaved(document.SourceFileName());
}

void MainWindow::RefreshSectionEntry(TSkinFile& document, const std::string& /*section*/)
{
    if (DocumentWindow* window = WindowOf(document))
        window->RefreshFormats();
}

void MainWindow::ReloadPreviews(TSkinFile& document)
{
    if (DocumentWindow* window = WindowOf(document))
        window->ReloadPreviews();
}

// --- the document windows ---

void MainWindow::CreateDocumentWindow(TSkinFile& document)
{
    auto* window = new DocumentWindow(document, *FServices);
    FMdiArea->addSubWindow(window);
}

void MainWindow::FinishDocumentWindow(TSkinFile& document)
{
    DocumentWindow* window = WindowOf(document);
    window->PostOpen();
    window->showMaximized();
    FMdiArea->setActiveSubWindow(window);
}

bool MainWindow::CloseDocumentWindow(TSkinFile& document)
{
    DocumentWindow* window = WindowOf(document);
    if (window == nullptr || !window->QueryClose())
        return false;
    delete window;
    return true;
}

void MainWindow::DiscardDocumentWindow(TSkinFile& document) { delete WindowOf(document); }

void MainWindow::BringToFront(TSkinFile& document)
{
    DocumentWindow* window = WindowOf(document);
    if (window == nullptr)
        return;
    if (window->isMinimized())
        window->showMaximized();
    FMdiArea->setActiveSubWindow(window);
}

void MainWindow::DocumentsChanged()
{
    for (int index = 0; index < FManager->Count(); ++index)
        if (DocumentWindow* window = WindowOf(*FManager->Item(index)))
            window->NameChanged();
    GrayoutToolbars();
    RebuildTabs();
    LoadRecentList();
}

void MainWindow::SubWindowActivated(QMdiSubWindow* window)
{
    // The area reports no window while a dialog has the focus; the active
    // document only becomes none when the last window is gone.
    if (auto* document = dynamic_cast<DocumentWindow*>(window))
        FManager->SetActive(&document->Skin());
    else if (FMdiArea->subWindowList().isEmpty())
        FManager->SetActive(nullptr);
}

void MainWindow::TabChosen(int index)
{
    if (TSkinFile* document = FManager->Item(index))
        BringToFront(*document);
}

} // namespace gs
