#include "gui/document/DocumentWindow.h"

#include "core/app/AppSettings.h"
#include "core/app/Application.h"
#include "core/app/DocumentLayout.h"
#include "core/app/SkinManager.h"
#include "core/base/DebugLog.h"
#include "core/base/LocalStrings.h"
#include "core/document/AcceleratedDefinitionFile.h"
#include "core/document/AcceleratedSkinFile.h"
#include "gui/document/DocumentServices.h"
#include "gui/document/ImageCommands.h"
#include "gui/document/ImageTabPage.h"
#include "gui/icons/FormatCommands.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"
#include "platform/FolderWatch.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace gs {

namespace {

constexpr const char* LeftTabsKey = "LeftTabsPosition";

QTabWidget::TabPosition TabPositionOf(TTabSide side)
{
    switch (side) {
    case TTabSide::Bottom: return QTabWidget::South;
    case TTabSide::Left: return QTabWidget::West;
    case TTabSide::Right: return QTabWidget::East;
    case TTabSide::Top: break;
    }
    return QTabWidget::North;
}

TTabSide SideOf(QTabWidget::TabPosition position)
{
    switch (position) {
    case QTabWidget::South: return TTabSide::Bottom;
    case QTabWidget::West: return TTabSide::Left;
    case QTabWidget::East: return TTabSide::Right;
    case QTabWidget::North: break;
    }
    return TTabSide::Top;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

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
      FFormatsDock(new QDockWidget("Formats")),
      FFormats(new FormatsPanel(document, services)),
      FPreview(new IconPreview(document, services)),
      FImagePage(new ImageTabPage(document))
{
    setObjectName("IntegratorForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Text(document.GetTitle(TitleCaption)));
    setAccessibleName(windowTitle());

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
    FInner->setWindowFlags(Qt::Widget);
    FInner->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    FCentral->setObjectName("CentralDockPageControl");
    FCentral->setAccessibleName("Previews");
    FCentral->addTab(FPreview, "Previews");
    FInner->setCentralWidget(FCentral);
    FFormatsDock->setObjectName("FormatsDock");
    FFormatsDock->setAccessibleName("Formats");
    FFormatsDock->setWidget(FFormats);
    FFormatsDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                              QDockWidget::DockWidgetClosable);
    FInner->addDockWidget(Qt::LeftDockWidgetArea, FFormatsDock);

    FBottom->setObjectName("PageControlCentralBottom");
    FBottom->setAccessibleName("Editor");
    FBottom->addTab(FImagePage, "Image");
    FSplitter->setObjectName("CentralSplitter");
    FSplitter->addWidget(FInner);
    FSplitter->addWidget(FBottom);
    FSplitter->setChildrenCollapsible(false);
    setWidget(frame);

    FSplitter->installEventFilter(this);
    connect(FSplitter, &QSplitter::splitterMoved, this, [this] { FSavedTopHeight = FSplitter->sizes().value(0); });
    connect(FFormats, &FormatsPanel::FormatSelected, this,
            [this](const QString& section) { SelectAttribute(section.toStdString(), "Image"); });
    if (services.Images != nullptr)
        services.Images->AttachEditButton(FImagePage->EditButton(), [this](int number) {
            FServices.Images->RunOnSelection(FDocument, number);
        });
}

DocumentWindow::~DocumentWindow()
{
    // No change may reach the window from here on, not even one already queued.
    FWatch.reset();
    SaveLayout();
    UnsubscribeAll(this);
    // The panels refer to the document, which goes with the list entry.
    delete widget();
    if (FServices.Manager.Contains(&FDocument))
        FServices.Manager.Remove(FDocument);
}

std::string DocumentWindow::CurrentCaption() const { return windowTitle().toStdString(); }

void DocumentWindow::PostOpen()
{
    RestoreLayout();
    SubscribeEventDispatchers();
    for (TIntegrable* panel : std::initializer_list<TIntegrable*>{FFormats, FPreview})
        panel->SubscribeEventDispatchers();
    FStatus->showMessage(Text(LocalText(GeneralText::zqMainOpenFileSuccess)));
    Dispatch(veRefreshAll);
    FFormats->FillFromDocument();
    FDocument.UpdateFile();
}

void DocumentWindow::SubscribeEventDispatchers()
{
    for (int event : {veRefreshAll, veImagesChanged, veRecolouringChanged, veRedrawPreviews})
        Subscribe(this, event);
}

void DocumentWindow::EventDispatcher(int event)
{
    if (event != veRefreshAll)
        FImagePage->Refresh();
}

void DocumentWindow::RestoreLayout()
{
    const TCustomIniFile& settings = FServices.App.Settings();
    const std::string prefix = SettingsPrefixFor(FDocument.DocumentType());
    const TDocumentSizes sizes = ReadDocumentSizes(settings, prefix);
    FSavedLeftWidth = sizes.LeftWidth;
    FSavedTopHeight = sizes.TopHeight;
    FInner->setTabPosition(Qt::LeftDockWidgetArea, TabPositionOf(ReadTabSide(settings, LeftTabsKey)));

    const std::string name = FFormats->GetName();
    if (ReadPanelHost(settings, name, TDockHost::Left, FDocument.DocumentType()) == TDockHost::Floating) {
        FFormatsDock->setFloating(true);
        const QRect bounds = FFormatsDock->geometry();
        FFormatsDock->setGeometry(settings.ReadInteger(WindowsSection, name + "LEFT", bounds.x()),
                                  settings.ReadInteger(WindowsSection, name + "TOP", bounds.y()),
                                  settings.ReadInteger(WindowsSection, name + "WIDTH", bounds.width()),
                                  settings.ReadInteger(WindowsSection, name + "HEIGHT", bounds.height()));
    }
    FFormatsDock->setVisible(ReadPanelVisible(settings, name, FFormats->DefaultVisibility()));
}

void DocumentWindow::ApplySizes()
{
    // The room the two areas share, without the splitter's handle.
    const int height = FSplitter->height() - FSplitter->handleWidth();
    if (height <= 0 || FSavedTopHeight <= 0)
        return;
    // The top area keeps the stored height within the limits of every new
    // window height, until the user moves the splitter.
    const int top = TopAreaHeight(FSavedTopHeight, height);
    const QSignalBlocker quiet(FSplitter);
    FSplitter->setSizes({top, std::max(0, height - top)});
    if (!FSizesApplied)
        FInner->resizeDocks({FFormatsDock}, {FSavedLeftWidth}, Qt::Horizontal);
    FSizesApplied = true;
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FSplitter && event->type() == QEvent::Resize)
        ApplySizes();
    return QMdiSubWindow::eventFilter(watched, event);
}

void DocumentWindow::SaveLayout()
{
    if (!FServices.App.SettingsOpen())
        return;
    TCustomIniFile& settings = FServices.App.Settings();
    const std::string name = FFormats->GetName();
    if (FSizesApplied) {
        const QList<int> heights = FSplitter->sizes();
        WriteDocumentSizes(settings, SettingsPrefixFor(FDocument.DocumentType()),
                           {FFormatsDock->isFloating() ? FSavedLeftWidth : FFormatsDock->width(), heights.value(0)});
    }
    WritePanelVisible(settings, name, !FFormatsDock->isHidden());
    WritePanelHost(settings, name, FFormatsDock->isFloating() ? TDockHost::Floating : TDockHost::Left);
    if (FFormatsDock->isFloating()) {
        const QRect bounds = FFormatsDock->geometry();
        settings.WriteInteger(WindowsSection, name + "LEFT", bounds.x());
        settings.WriteInteger(WindowsSection, name + "TOP", bounds.y());
        settings.WriteInteger(WindowsSection, name + "WIDTH", bounds.width());
        settings.WriteInteger(WindowsSection, name + "HEIGHT", bounds.height());
    }
    WriteTabSide(settings, LeftTabsKey, SideOf(FInner->tabPosition(Qt::LeftDockWidgetArea)));
}

bool DocumentWindow::QueryClose() { return FServices.Manager.QueryClose(FDocument); }

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void DocumentWindow::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    if (FWatch || FServices.Poster == nullptr || FDocument.ImageCache() == nullptr)
        return;
    FWatch = std::make_unique<FolderWatch>(FDocument.ImageFolder(), *FServices.Poster, [this] { FolderChanged(); });
    if (!FWatch->Watching())
        FWatch.reset();
}

void DocumentWindow::SelectAttribute(const std::string& section, const std::string& key)
{
    Dispatch(veFormatPicked);
    FDocument.Selection().SetCurrentSection(section);
    FDocument.Selection().SetCurrentAttribute(key);
    DebugMessage(LocalText(GeneralText::tgExplorerStatusSelectedSection) + section);
    const TSkinDefinition* definition = FDocument.Definition();
    if (definition != nullptr)
        FStatus->showMessage(Text(definition->ReadString(section + "," + key, "Description", {})));
    FImagePage->ShowAttribute(section, key);
    Dispatch(veSectionChanged);
}

void DocumentWindow::ExportSelectedFormat()
{
    const std::string& section = FDocument.Selection().CurrentSection();
    if (!section.empty())
        ExportFormatAsImage(this, FDocument, section, FServices);
}

void DocumentWindow::FolderChanged()
{
    TImageCache* cache = FDocument.ImageCache();
    if (cache == nullptr || cache->IgnoreFolderChanges())
        return;
    DebugMessage("Skin's directory contents changed. Image cache dirty!");
    cache->MarkStale();
    Dispatch(veImagesChanged);
    // The panels have read the pictures again; a changed one is a change of
    // the icon that the next save writes.
    if (cache->TakeReplacedImages())
        FDocument.SetModified();
}

void DocumentWindow::RefreshFormats() { FFormats->FillFromDocument(); }

void DocumentWindow::ReloadPreviews() { FPreview->ConstructPreview(); }

} // namespace gs
