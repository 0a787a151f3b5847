/*
 * Builds and runs the MDI child window for one open document. A vertical splitter holds an inner
 * QMainWindow, with dock panels around a central tab control, above the Image tab control, and a
 * status bar sits below. The constructor creates every panel and dock, records four of them in
 * FPanels with their hosts, and connects panel signals to the window's commands. PostOpen must
 * follow once the document is listed, to restore the layout, subscribe the panels and fill them.
 * Document events reach subscribed panels through Dispatch, and the window itself redraws its icon
 * and the Image page. The folder watch starts on the first suitable show; the destructor drops it
 * first, then saves the layout and takes the document off the manager's list.
 */
#include "gui/document/DocumentWindow.h"

#include "core/app/AppSettings.h"
#include "core/app/Application.h"
#include "core/app/ApplicationIdentity.h"
#include "core/app/CursorHotspots.h"
#include "core/app/DocumentLayout.h"
#include "core/app/IconFormatList.h"
#include "core/app/PictureImport.h"
#include "core/app/SkinManager.h"
#include "core/app/TemplateSelection.h"
#include "core/base/DebugLog.h"
#include "core/base/FileServices.h"
#include "core/base/LocalStrings.h"
#include "core/base/UserPrompt.h"
#include "core/document/AcceleratedDefinitionFile.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/document/DocumentTypes.h"
#include "core/operations/IconRecolouring.h"
#include "gui/document/ImageTabPage.h"
#include "gui/document/TemplatePanel.h"
#include "gui/icons/DocumentIcon.h"
#include "gui/icons/FormatCommands.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"
#include "gui/imaging/ColoringForm.h"
#include "gui/imaging/ZoomPanel.h"
#include "gui/operations/IconImportCommands.h"
#include "gui/services/DocumentServices.h"
#include "gui/services/ImageCommands.h"
#include "gui/toolkit/WindowTranslation.h"
#include "platform/FolderWatch.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace gs {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Not among the language file's fixed list of texts, so shown in English.
constexpr std::string_view WatchPollingText =
    "Changes that other programs make to the pictures of '%s' cannot be seen at once: the desktop watches "
    "too many folders already. The pictures are looked at every second instead, so an outside edit may take "
    "a moment to show.";

} // namespace

// The dock widgets are parented to FInner, which is declared and therefore built before them; the
// panels are created without a parent here and are re-parented when put into a dock or a tab.
DocumentWindow::DocumentWindow(TSkinFile& document, DocumentServices& services, QWidget* parent)
    : QMdiSubWindow(parent),
      TIntegratorCore(&document),
      FDocument(document),
      FServices(services),
      FInner(new QMainWindow),
      FSplitter(new QSplitter(Qt::Vertical)),
      FCentral(new QTabWidget),
      FBottom(new QTabWidget),
      FStatus(new QStatusBar),
      FFormatsDock(new QDockWidget("Formats", FInner)),
      FPreviewsDock(new QDockWidget("Previews", FInner)),
      FFormats(new FormatsPanel(document, services)),
      FPreview(new IconPreview(document, services)),
      FImagePage(new ImageTabPage(document)),
      FTemplateDock(new QDockWidget("Template", FInner)),
      FTemplate(new TemplatePanel(document, services)),
      FColoringDock(new QDockWidget("Coloring", FInner)),
      FColoring(new TColoringForm(&document, nullptr, &services.App)),
      FZoomDock(new QDockWidget("Zoom", FInner)),
      FZoom(new ZoomPanel(this))
{
    setObjectName("IntegratorForm");
    SetWindowClass(this, "TIntegratorForm");
    // Closing, once QueryClose agrees, deletes the window, and the destructor then removes the
    // document from the list.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Text(document.GetTitle(TitleCaption)));
    setAccessibleName(windowTitle());
    // Recorded so that NameChanged can tell when a rename turns the document into a cursor or
    // back.
    FShowsCursor = IsCursorDocument(document);

    auto* frame = new QWidget;
    frame->setObjectName("DocumentFrame");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FSplitter, 1);
    layout->addWidget(FStatus);
    FStatus->setObjectName("StatusBar");
    FStatus->setAccessibleName("Status");

    FInner->setObjectName("CentralTopPanel");
    // Qt::Widget embeds the QMainWindow as an ordinary child rather than a top-level window, so
    // its docks stay inside this document window.
    FInner->setWindowFlags(Qt::Widget);
    FInner->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks |
                           QMainWindow::AllowNestedDocks);
    FInner->setContextMenuPolicy(Qt::CustomContextMenu);
    FCentral->setObjectName("CentralDockPageControl");
    FCentral->setAccessibleName("Central panels");
    FCentral->tabBar()->setAccessibleName("Central panel pages");
    FCentral->setContextMenuPolicy(Qt::CustomContextMenu);
    FInner->setCentralWidget(FCentral);
    // The right host is hidden in icon windows.
    const Qt::DockWidgetAreas areas = document.DocumentType() == IconDocumentType
                                          ? Qt::LeftDockWidgetArea
                                          : Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
    // Each entry holds the settings name, caption, menu text, content, dock, default host and
    // current host. The template's settings name carries the document-type prefix. The coloring
    // panel defaults to the right host but starts on the central page control, matching where the
    // lines below first put it.
    FPanels = {DockedPanel{FFormats->GetName(), "Formats", "Show &formats", FFormats, FFormatsDock, TDockHost::Left,
                           TDockHost::Left},
               DockedPanel{"Previews", "Previews", "Show pre&views", FPreview, FPreviewsDock, TDockHost::Central,
                           TDockHost::Central},
               DockedPanel{SettingsPrefixFor(document.DocumentType()) + "Template", "Template", "Show &template",
                           FTemplate, FTemplateDock, TDockHost::Central, TDockHost::Central},
               DockedPanel{"ColoringForm", "Coloring", "Show colorization tool", FColoring, FColoringDock,
                           TDockHost::Right, TDockHost::Central}};
    for (DockedPanel& panel : FPanels) {
        // Dock object names come from the captions, e.g. "Formats" gives "FormatsDock".
        panel.Dock->setObjectName(panel.Caption + "Dock");
        panel.Dock->setAccessibleName(panel.Caption);
        panel.Dock->setAllowedAreas(areas);
        panel.Dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                                QDockWidget::DockWidgetClosable);
    }
    // Only the formats panel starts in a dock; previews, template and coloring start as central
    // tabs with their docks hidden, which agrees with the Host values in FPanels.
    FFormatsDock->setWidget(FFormats);
    FInner->addDockWidget(Qt::LeftDockWidgetArea, FFormatsDock);
    FPreviewsDock->hide();
    FCentral->addTab(FPreview, "Previews");
    FTemplateDock->hide();
    FCentral->addTab(FTemplate, "Template");
    FColoringDock->hide();
    FCentral->addTab(FColoring, "Coloring");
    // The zoom panel belongs below the formats; icon windows keep it hidden and stopped.
    FZoomDock->setObjectName("ZoomDock");
    FZoomDock->setAccessibleName("Zoom");
    FZoomDock->setWidget(FZoom);
    FInner->addDockWidget(Qt::LeftDockWidgetArea, FZoomDock);
    // The vertical split places the zoom dock below the formats dock in the left area.
    FInner->splitDockWidget(FFormatsDock, FZoomDock, Qt::Vertical);
    FZoomDock->hide();
    FZoom->DeactivateZoom();

    FBottom->setObjectName("PageControlCentralBottom");
    FBottom->setAccessibleName("Editor");
    FBottom->tabBar()->setAccessibleName("Editor pages");
    FBottom->addTab(FImagePage, "Image");
    FSplitter->setObjectName("CentralSplitter");
    FSplitter->addWidget(FInner);
    FSplitter->addWidget(FBottom);
    // Neither the dock area nor the Image tabs can be dragged down to zero height.
    FSplitter->setChildrenCollapsible(false);
    setWidget(frame);

    // Resizes of the splitter are caught here so that ApplySizes can set the stored sizes.
    FSplitter->installEventFilter(this);
    // Each drag stores the new top height, the value SaveLayout keeps; value(0) gives 0 if the
    // splitter has no parts.
    connect(FSplitter, &QSplitter::splitterMoved, this, [this] { FSizes.TopHeight = FSplitter->sizes().value(0); });
    // On the dock area, HostAt picks the host under the pointer; on the central tab control, the
    // menu is always the central host's.
    connect(FInner, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        HostMenu(HostAt(position))->popup(FInner->mapToGlobal(position));
    });
    connect(FCentral, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        HostMenu(TDockHost::Central)->popup(FCentral->mapToGlobal(position));
    });
    CreateMenus();
    connect(FFormats, &FormatsPanel::FormatSelected, this,
            [this](const QString& section) { SelectAttribute(section.toStdString(), "Image"); });
    connect(FFormats, &FormatsPanel::ImageCommandRequested, this, &DocumentWindow::ImageCommand);
    FPreview->ShareFormatCommands(FFormats);
    connect(FImagePage, &ImageTabPage::ImageCommandRequested, this, &DocumentWindow::ImageCommand);
    connect(FImagePage, &ImageTabPage::ColoringRequested, this, &DocumentWindow::ShowColoring);
    connect(FImagePage, &ImageTabPage::PictureFileChanged, this, &DocumentWindow::ImageImported);
    connect(FImagePage, &ImageTabPage::RemoveAlphaRequested, this, &DocumentWindow::RemoveAlpha);
    // The Remove Alpha button shows only when the Debug setting is on.
    FImagePage->RemoveAlphaButton()->setVisible(services.App.AppSettings().Debug);
    connect(FFormats, &FormatsPanel::ColoringRequested, this, &DocumentWindow::ShowColoring);
    // The panel's settings are the document's live colouring; the views draw
    // it once the panel's timer says the settings have settled.
    connect(FColoring, &TColoringForm::ColorizationChanged, this, [this] { Dispatch(veRecolouringChanged); });
    connect(FColoring, &TColoringForm::ApplyRequested, this, &DocumentWindow::ApplyColoring);
    // The image-command service is optional; without it the Edit button is left unconnected. The
    // number it sends is passed on with this document.
    if (services.Images != nullptr) {
        services.Images->AttachEditButton(FImagePage->EditButton(), [this](int number) {
            FServices.Images->RunOnSelection(FDocument, number);
        });
    }
}

DocumentWindow::~DocumentWindow()
{
    // No change may reach the window from here on, not even one already queued.
    FWatch.reset();
    // Saved while the docks and panels still exist, before widget() is deleted below.
    SaveLayout();
    // Unsubscribing comes before the panels are freed, so no dispatch reaches a half-destroyed
    // window.
    UnsubscribeAll(this);
    // The panels refer to the document, which goes with the list entry.
    delete widget();
    // The document is removed only while still listed, so one already taken off the list is not
    // removed a second time.
    if (FServices.Manager.Contains(&FDocument))
        FServices.Manager.Remove(FDocument);
}

std::string DocumentWindow::CurrentCaption() const { return windowTitle().toStdString(); }

void DocumentWindow::PostOpen()
{
    // The layout is restored before any subscription, and veRefreshAll is dispatched only after
    // the window, the formats panel and the preview have subscribed, so all three receive it.
    RestoreLayout();
    SubscribeEventDispatchers();
    for (TIntegrable* panel : std::initializer_list<TIntegrable*>{FFormats, FPreview})
        panel->SubscribeEventDispatchers();
    FStatus->showMessage(Text(LocalText(GeneralText::zqMainOpenFileSuccess)));
    Dispatch(veRefreshAll);
    FFormats->FillFromDocument();
    // The template picture path is read from the document; an empty value is passed through when
    // the key is absent.
    FTemplate->LoadImage(FDocument.ReadString(TemplateImageSection, TemplateImageKey, {}));
    FDocument.UpdateFile();
}

void DocumentWindow::SubscribeEventDispatchers()
{
    // The window takes exactly these four events; EventDispatcher tells them apart.
    for (int event : {veRefreshAll, veImagesChanged, veRecolouringChanged, veRedrawPreviews})
        Subscribe(this, event);
}

void DocumentWindow::EventDispatcher(int event)
{
    // The window's own icon is the icon's small format.
    if (event == veRefreshAll || event == veImagesChanged)
        setWindowIcon(DocumentIcon(FDocument));
    if (event != veRefreshAll)
        FImagePage->Refresh();
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed: it is passed on unchanged to the base class.
    if (watched == FSplitter && event->type() == QEvent::Resize)
        ApplySizes();
    return QMdiSubWindow::eventFilter(watched, event);
}

// The manager decides, for instance by asking about a modified document; false keeps the window
// open.
bool DocumentWindow::QueryClose() { return FServices.Manager.QueryClose(FDocument); }

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    if (!QueryClose()) {
        // Ignoring the event keeps the window, and with WA_DeleteOnClose an accepted close goes on
        // to delete it.
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void DocumentWindow::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    // A watch that already runs ends the check at once. A watch is also skipped without a poster
    // or an image cache. A watch that cannot watch is reset below, so FWatch stays null and the
    // next show tries again.
    if (FWatch || FServices.Poster == nullptr || FDocument.ImageCache() == nullptr)
        return;
    FWatch = std::make_unique<FolderWatch>(FDocument.ImageFolder(), *FServices.Poster, [this] { FolderChanged(); },
                                           FServices.WatchMethod);
    if (!FWatch->Watching())
        FWatch.reset();
    else if (FWatch->Polling() && !FServices.ToldOfPolling) {
        FServices.ToldOfPolling = true;
        FServices.Prompt.Tell(FillInText(WatchPollingText, {ExtractFileName(FDocument.SourceFileName())}),
                              FServices.App.Identity().Title(), PromptIcon::Information);
    }
}

// veFormatPicked is dispatched before the selection changes and veSectionChanged after it, so
// listeners can act on both the old and the new selection.
void DocumentWindow::SelectAttribute(const std::string& section, const std::string& key)
{
    Dispatch(veFormatPicked);
    FDocument.Selection().SetCurrentSection(section);
    FDocument.Selection().SetCurrentAttribute(key);
    DebugMessage(LocalText(GeneralText::tgExplorerStatusSelectedSection) + section);
    const TSkinDefinition* definition = FDocument.Definition();
    // The description is read from the definition under "section,key", e.g. section S with key
    // "Image" reads "S,Image"; without a definition the status bar keeps its message.
    if (definition != nullptr)
        FStatus->showMessage(Text(definition->ReadString(section + "," + key, "Description", {})));
    FImagePage->ShowAttribute(section, key);
    Dispatch(veSectionChanged);
}

void DocumentWindow::ExportSelectedFormat()
{
    const std::string& section = FDocument.Selection().CurrentSection();
    // Nothing is exported while no section is selected.
    if (!section.empty())
        ExportFormatAsImage(this, FDocument, section, FServices);
}

void DocumentWindow::FolderChanged()
{
    TImageCache* cache = FDocument.ImageCache();
    // Changes are ignored while the cache says so, as during RemoveAlpha's own write, so the
    // program's writes do not count as outside edits.
    if (cache == nullptr || cache->IgnoreFolderChanges())
        return;
    DebugMessage("Skin's directory contents changed. Image cache dirty!");
    // The cache is marked stale before anything reads from it, so the dispatch below makes the
    // panels reread the files.
    cache->MarkStale();
    // A picture made smaller outside keeps its hot spot inside it.
    SettleHotspots(FDocument);
    Dispatch(veImagesChanged);
    // The panels have read the pictures again; a changed one is a change of
    // the icon that the next save writes.
    if (cache->TakeReplacedImages())
        FDocument.SetModified();
}

void DocumentWindow::NameChanged()
{
    setWindowTitle(Text(FDocument.GetTitle(TitleCaption)));
    if (IsCursorDocument(FDocument) == FShowsCursor)
        return;
    // veRedrawPreviews goes out only when the cursor status flipped; a rename that keeps the kind
    // just changes the title.
    FShowsCursor = !FShowsCursor;
    Dispatch(veRedrawPreviews);
}

void DocumentWindow::RefreshFormats()
{
    FFormats->FillFromDocument();
    setWindowIcon(DocumentIcon(FDocument));
}

void DocumentWindow::ReloadPreviews() { FPreview->ConstructPreview(); }

void DocumentWindow::ImageImported()
{
    if (TImageCache* cache = FDocument.ImageCache())
        cache->AcceptOwnWrites();
    // New formats of a cursor point where the largest one does.
    SettleHotspots(FDocument);
    FFormats->FillFromDocument();
    Dispatch(veImagesChanged);
}

void DocumentWindow::BringForward(QWidget* content)
{
    // A panel on the central page control becomes the current tab, and a docked one has its dock
    // raised. A content with no FPanels entry is only shown.
    ShowPanel(content, true);
    if (FCentral->indexOf(content) >= 0)
        FCentral->setCurrentWidget(content);
    else if (const DockedPanel* panel = PanelOf(content))
        panel->Dock->raise();
}

void DocumentWindow::ShowTemplate(bool openWhenEmpty)
{
    BringForward(FTemplate);
    if (openWhenEmpty && !FTemplate->IsImageLoaded())
        FTemplate->OpenImageInteractive();
}

void DocumentWindow::ShowColoring()
{
    BringForward(FColoring);
    FColoring->setFocus();
}

bool DocumentWindow::ApplyColoring()
{
    try {
        // When writing fails, the error goes to the user and the panel keeps its settings, so
        // Apply can be tried again.
        ApplyDocumentColorization(FDocument, CurrentImageWriteOptions());
    } catch (const std::exception& error) {
        FServices.Prompt.Tell(error.what(), CurrentApplicationIdentity().Title(), PromptIcon::Error);
        return false;
    }
    // The pictures carry the colours now: the panel starts from no change,
    // and the views read the written pictures.
    FColoring->ResetSettings();
    // The panel's timer handler runs at once after the reset instead of waiting for the timer.
    FColoring->PaintTimerTimer();
    ImageImported();
    return true;
}

bool DocumentWindow::RemoveAlpha()
{
    const std::string& section = FDocument.Selection().CurrentSection();
    if (section.empty())
        return false;
    try {
        // The ignore scope covers only the write, so the folder watch does not treat it as an
        // outside change; it ends before SetModified.
        const TIgnoreFolderChangesScope ownWrite(FDocument.ImageCache());
        // False here means RemoveFormatAlpha did nothing, and the document is then left
        // unmodified.
        if (!RemoveFormatAlpha(FDocument, section, CurrentImageWriteOptions()))
            return false;
    } catch (const std::exception& error) {
        FServices.Prompt.Tell(error.what(), CurrentApplicationIdentity().Title(), PromptIcon::Error);
        return false;
    }
    // The picture on disk is what the next save writes.
    FDocument.SetModified();
    ImageImported();
    return true;
}

void DocumentWindow::ImageCommand(int number)
{
    IconImportCommands& imports = FServices.Imports;
    // Numbers other than these four are ignored. icGivenBitmap imports from the section selected
    // in the formats panel.
    switch (number) {
    case icBrowseForFile: imports.ImportFromFile(FDocument, this); break;
    case icShowTemplate: ShowTemplate(true); break;
    case icFromClipboard: imports.ImportFromClipboard(FDocument); break;
    case icGivenBitmap: imports.ImportFromFormat(FDocument, FFormats->SelectedSection()); break;
    default: break;
    }
}

} // namespace gs
