// The docking hosts of the document window: where its panels go, the layout
// kept in the settings, and the hosts' pop-up menu.

#include "gui/document/DocumentWindow.h"

#include "core/app/AppSettings.h"
#include "core/app/Application.h"
#include "core/app/DocumentLayout.h"
#include "core/document/AcceleratedSkinFile.h"
#include "core/ini/AcceleratedIniFile.h"
#include "gui/icons/FormatsPanel.h"
#include "gui/icons/IconPreview.h"
#include "gui/services/DocumentServices.h"

#include <QActionGroup>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace gs {

namespace {

// Pairs a docking host with the settings key that holds the side of its tabs.
struct HostTabsKey {
    TDockHost Host;
    const char* Key;
};

// The hosts whose tab side is saved and restored; Floating has no entry, so its side is neither
// written nor read.
constexpr HostTabsKey TabsKeys[] = {
    {TDockHost::Left, "LeftTabsPosition"},
    {TDockHost::Central, "CentralTabsPosition"},
    {TDockHost::Right, "RightTabsPosition"},
    {TDockHost::LeftBottom, "LeftBottomTabsPosition"},
};

// Maps the window's tab side to Qt's tab position; Top and any value the switch does not name fall
// through to North, so every input gets a position.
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

// The inverse of TabPositionOf: North and any position the switch does not name give Top.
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

// Only the right host uses Qt's right dock area; Left, LeftBottom, Central and Floating all map to
// the left one, so Floating reads and writes the same tab position as Left.
Qt::DockWidgetArea AreaOf(TDockHost host)
{
    return host == TDockHost::Right ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
}

} // namespace

// Linear search of FPanels by content widget; a widget that belongs to no panel gives null. The
// const overload below reuses this search through const_cast, since the search changes nothing.
DocumentWindow::DockedPanel* DocumentWindow::PanelOf(const QWidget* content)
{
    for (DockedPanel& panel : FPanels)
        if (panel.Content == content)
            return &panel;
    return nullptr;
}

const DocumentWindow::DockedPanel* DocumentWindow::PanelOf(const QWidget* content) const
{
    return const_cast<DocumentWindow*>(this)->PanelOf(content);
}

// Derives the host from where the widget actually sits, not only from the stored Host. A central
// tab, or a widget of no panel, is Central; a floating dock is Floating; the right dock area is
// Right. Otherwise the stored Host decides between LeftBottom and Left, because both live in the
// left dock area.
TDockHost DocumentWindow::PanelHost(const QWidget* content) const
{
    const DockedPanel* panel = PanelOf(content);
    if (panel == nullptr || FCentral->indexOf(panel->Content) >= 0)
        return TDockHost::Central;
    if (panel->Dock->isFloating())
        return TDockHost::Floating;
    if (FInner->dockWidgetArea(panel->Dock) == Qt::RightDockWidgetArea)
        return TDockHost::Right;
    return panel->Host == TDockHost::LeftBottom ? TDockHost::LeftBottom : TDockHost::Left;
}

// A panel among the central tabs counts as shown when its tab is visible, a docked one when its
// dock is not hidden; a widget of no panel counts as not shown.
bool DocumentWindow::PanelShown(const QWidget* content) const
{
    const DockedPanel* panel = PanelOf(content);
    if (panel == nullptr)
        return false;
    const int index = FCentral->indexOf(panel->Content);
    return index >= 0 ? FCentral->isTabVisible(index) : !panel->Dock->isHidden();
}

// Uses the same split as PanelShown, showing or hiding either the central tab or the dock; a
// widget of no panel is ignored.
void DocumentWindow::ShowPanel(QWidget* content, bool shown)
{
    DockedPanel* panel = PanelOf(content);
    if (panel == nullptr)
        return;
    const int index = FCentral->indexOf(panel->Content);
    if (index >= 0)
        FCentral->setTabVisible(index, shown);
    else
        panel->Dock->setVisible(shown);
}

// Place always shows the dock, so the visibility read before the move is put back afterwards; for
// example, a hidden panel moved to Right stays hidden.
void DocumentWindow::MovePanel(QWidget* content, TDockHost host)
{
    if (DockedPanel* panel = PanelOf(content)) {
        const bool shown = PanelShown(content);
        Place(*panel, host);
        ShowPanel(content, shown);
    }
}

// Moves the content widget between the central tab widget and the panel's dock, then adds the dock
// to its host's area. Floating panels are docked first and then floated with their stored bounds.
void DocumentWindow::Place(DockedPanel& panel, TDockHost host)
{
    // The right host does not exist in icon windows; a panel made or stored
    // for it goes to the central one.
    if (host == TDockHost::Right && !panel.Dock->isAreaAllowed(Qt::RightDockWidgetArea))
        host = TDockHost::Central;
    // The host is stored after the fallback, so later code sees Central for a panel whose right
    // host was refused.
    panel.Host = host;
    const int index = FCentral->indexOf(panel.Content);
    if (host == TDockHost::Central) {
        // A panel that is already a central tab is left alone, so repeated calls never add the
        // page twice.
        if (index >= 0)
            return;
        // The content is taken out of the dock, and the dock out of the inner window, before the
        // content becomes a tab.
        panel.Dock->setWidget(nullptr);
        FInner->removeDockWidget(panel.Dock);
        FCentral->addTab(panel.Content, panel.Caption);
        return;
    }
    // Leaving the central tabs: removeTab only drops the page, so the content is handed back to
    // the dock and shown again.
    if (index >= 0) {
        FCentral->removeTab(index);
        panel.Dock->setWidget(panel.Content);
        panel.Content->show();
    }
    // Even a floating host is first docked into its area, so the dock belongs to the inner window
    // before it is floated below.
    panel.Dock->setFloating(false);
    FInner->addDockWidget(AreaOf(host), panel.Dock);
    // The dock is split below each docked, non-floating panel whose stored host is Left; with no
    // such panel it simply joins the left area.
    if (host == TDockHost::LeftBottom) {
        // Below the panels of the left host.
        for (const DockedPanel& other : FPanels)
            if (&other != &panel && FCentral->indexOf(other.Content) < 0 && !other.Dock->isFloating() &&
                other.Host == TDockHost::Left)
                FInner->splitDockWidget(other.Dock, panel.Dock, Qt::Vertical);
    }
    // The bounds are read from WindowsSection under the panel's Name plus LEFT, TOP, WIDTH and
    // HEIGHT, as SaveLayout writes them; a missing key keeps the dock's current value.
    if (host == TDockHost::Floating) {
        panel.Dock->setFloating(true);
        const TCustomIniFile& settings = FServices.App.Settings();
        const QRect bounds = panel.Dock->geometry();
        panel.Dock->setGeometry(settings.ReadInteger(WindowsSection, panel.Name + "LEFT", bounds.x()),
                                settings.ReadInteger(WindowsSection, panel.Name + "TOP", bounds.y()),
                                settings.ReadInteger(WindowsSection, panel.Name + "WIDTH", bounds.width()),
                                settings.ReadInteger(WindowsSection, panel.Name + "HEIGHT", bounds.height()));
    }
    // The dock is shown even for a panel that was hidden; MovePanel and RestoreLayout set the
    // wanted visibility afterwards.
    panel.Dock->show();
}

// The central host reads its tab widget, the left-bottom host only a stored value, and the other
// hosts the tab position of their dock area, so Floating reports the left area's side.
TTabSide DocumentWindow::TabSide(TDockHost host) const
{
    switch (host) {
    case TDockHost::Central: return SideOf(FCentral->tabPosition());
    case TDockHost::LeftBottom: return FLeftBottomTabSide;
    case TDockHost::Left:
    case TDockHost::Right:
    case TDockHost::Floating: break;
    }
    return SideOf(FInner->tabPosition(AreaOf(host)));
}

// Mirrors TabSide; the left-bottom side is only kept in FLeftBottomTabSide and is not given to any
// widget here.
void DocumentWindow::SetTabSide(TDockHost host, TTabSide side)
{
    switch (host) {
    case TDockHost::Central: FCentral->setTabPosition(TabPositionOf(side)); return;
    case TDockHost::LeftBottom: FLeftBottomTabSide = side; return;
    case TDockHost::Left:
    case TDockHost::Right:
    case TDockHost::Floating: break;
    }
    FInner->setTabPosition(AreaOf(host), TabPositionOf(side));
}

// Returns the host of the first visible, docked, non-floating panel in FPanels whose dock geometry
// contains the point, so the point must be in the coordinates of the docks' parent. Any other
// point gives Central.
TDockHost DocumentWindow::HostAt(const QPoint& position) const
{
    for (const DockedPanel& panel : FPanels)
        if (FCentral->indexOf(panel.Content) < 0 && panel.Dock->isVisible() && !panel.Dock->isFloating() &&
            panel.Dock->geometry().contains(position))
            return PanelHost(panel.Content);
    return TDockHost::Central;
}

// Builds a pop-up that deletes itself when closed: four mutually exclusive tab-side items for the
// host, a separator, then one show-or-hide item per panel.
QMenu* DocumentWindow::HostMenu(TDockHost host)
{
    auto* menu = new QMenu(this);
    menu->setObjectName("PageControlPopupMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* sides = new QActionGroup(menu);
    const std::pair<const char*, TTabSide> sideItems[] = {
        {"Top", TTabSide::Top}, {"Bottom", TTabSide::Bottom}, {"Left", TTabSide::Left}, {"Right", TTabSide::Right}};
    for (const auto& [caption, side] : sideItems) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString("Tabs%1Item").arg(caption));
        item->setCheckable(true);
        item->setChecked(TabSide(host) == side);
        // A floating panel has no tabs.
        item->setEnabled(host != TDockHost::Floating);
        sides->addAction(item);
        // The loop's side is copied into the lambda by an init-capture, so each item sets its own
        // side on this host.
        connect(item, &QAction::triggered, this, [this, host, side = side] { SetTabSide(host, side); });
    }
    menu->addSeparator();
    for (const DockedPanel& panel : FPanels) {
        QAction* item = AddShowPanelItem(menu, panel);
        // The blocker keeps setChecked from emitting toggled, which would call ShowPanel with the
        // state just read.
        const QSignalBlocker quiet(item);
        item->setChecked(PanelShown(panel.Content));
    }
    return menu;
}

// The object name "Show" + Caption + "Item" is what the View menu looks up before it opens, to set
// the check marks again; toggling the item shows or hides the panel.
QAction* DocumentWindow::AddShowPanelItem(QMenu* menu, const DockedPanel& panel)
{
    QAction* item = menu->addAction(panel.ShowCaption);
    item->setObjectName("Show" + panel.Caption + "Item");
    item->setCheckable(true);
    connect(item, &QAction::toggled, this,
            [this, content = panel.Content](bool shown) { ShowPanel(content, shown); });
    return item;
}

// Reads the sizes for the document type and the tab side for each TabsKeys entry. It then places
// every panel at its stored host, or its default host, and applies the stored visibility, shown by
// default. Finally it makes the first central tab current. The sizes take effect later, in
// ApplySizes.
void DocumentWindow::RestoreLayout()
{
    const TCustomIniFile& settings = FServices.App.Settings();
    const std::string prefix = SettingsPrefixFor(FDocument.DocumentType());
    FSizes = ReadDocumentSizes(settings, prefix);
    for (const HostTabsKey& key : TabsKeys)
        SetTabSide(key.Host, ReadTabSide(settings, key.Key));

    // The left host's panels first, so that the left-bottom ones go below them.
    std::array<TDockHost, std::tuple_size_v<decltype(FPanels)>> hosts{};
    for (std::size_t index = 0; index < FPanels.size(); ++index)
        hosts[index] =
            ReadPanelHost(settings, FPanels[index].Name, FPanels[index].DefaultHost, FDocument.DocumentType());
    // Two passes: first every host but LeftBottom, then LeftBottom. For panels A Left, B
    // LeftBottom and C Left, the order is A, C, B, so B splits below both A and C.
    for (bool leftBottom : {false, true})
        for (std::size_t index = 0; index < FPanels.size(); ++index)
            if ((hosts[index] == TDockHost::LeftBottom) == leftBottom)
                Place(FPanels[index], hosts[index]);
    // Visibility comes last because Place always shows the dock.
    for (DockedPanel& panel : FPanels)
        ShowPanel(panel.Content, ReadPanelVisible(settings, panel.Name, true));
    FCentral->setCurrentIndex(0);
}

// Sets the splitter from the stored top height on every call, but sizes the docks only on the
// first call that gets past the early return.
void DocumentWindow::ApplySizes()
{
    // The room the two areas share, without the splitter's handle.
    const int height = FSplitter->height() - FSplitter->handleWidth();
    // Returns before FSizesApplied is set while the splitter has no room yet, so a later call
    // still sizes the docks; with no stored top height, neither the splitter nor the docks are
    // ever sized here.
    if (height <= 0 || FSizes.TopHeight <= 0)
        return;
    // The top area keeps the stored height within the limits of every new
    // window height, until the user moves the splitter.
    const int top = TopAreaHeight(FSizes.TopHeight, height);
    // The blocker keeps this resize from the code out of the splitter's signals.
    const QSignalBlocker quiet(FSplitter);
    FSplitter->setSizes({top, std::max(0, height - top)});
    if (!FSizesApplied) {
        // One panel of each docking host sets the host's size.
        bool left = false;
        bool leftBottom = false;
        bool right = false;
        // std::exchange returns the old flag and sets it, so only the first panel found on each
        // host sizes it. The left width falls back to the dock's size hint when none is stored.
        // The right dock gets the inner width left after the central area's left edge and its
        // stored width: inner width 1000, central x 200 and central width 500 give 300.
        for (const DockedPanel& panel : FPanels) {
            const TDockHost host = PanelHost(panel.Content);
            if (host == TDockHost::Left && !std::exchange(left, true))
                FInner->resizeDocks({panel.Dock}, {FSizes.LeftWidth > 0 ? FSizes.LeftWidth : panel.Dock->sizeHint().width()},
                                    Qt::Horizontal);
            else if (host == TDockHost::LeftBottom && !std::exchange(leftBottom, true))
                FInner->resizeDocks({panel.Dock}, {FSizes.LeftBottomHeight}, Qt::Vertical);
            else if (host == TDockHost::Right && !std::exchange(right, true))
                FInner->resizeDocks({panel.Dock}, {std::max(0, FInner->width() - FCentral->x() - FSizes.CentralWidth)},
                                    Qt::Horizontal);
        }
    }
    FSizesApplied = true;
}

// Writes nothing while the application's settings are not open.
void DocumentWindow::SaveLayout()
{
    if (!FServices.App.SettingsOpen())
        return;
    TCustomIniFile& settings = FServices.App.Settings();
    // A host without a shown panel keeps the size read.
    TDocumentSizes sizes = FSizes;
    // value(0) gives 0 when the splitter holds no widgets.
    sizes.TopHeight = FSplitter->sizes().value(0);
    for (const DockedPanel& panel : FPanels) {
        const TDockHost host = PanelHost(panel.Content);
        const bool shown = PanelShown(panel.Content);
        if (host == TDockHost::Left && sizes.LeftWidth == FSizes.LeftWidth && shown)
            sizes.LeftWidth = panel.Dock->width();
        if (host == TDockHost::LeftBottom && sizes.LeftBottomHeight == FSizes.LeftBottomHeight && shown)
            sizes.LeftBottomHeight = panel.Dock->height();
        if (host == TDockHost::Right && shown)
            sizes.CentralWidth = FCentral->width();
        // Visibility and host are written for every panel, and bounds only for floating ones, in
        // the keys Place reads back.
        WritePanelVisible(settings, panel.Name, PanelShown(panel.Content));
        WritePanelHost(settings, panel.Name, host);
        if (host == TDockHost::Floating) {
            const QRect bounds = panel.Dock->geometry();
            settings.WriteInteger(WindowsSection, panel.Name + "LEFT", bounds.x());
            settings.WriteInteger(WindowsSection, panel.Name + "TOP", bounds.y());
            settings.WriteInteger(WindowsSection, panel.Name + "WIDTH", bounds.width());
            settings.WriteInteger(WindowsSection, panel.Name + "HEIGHT", bounds.height());
        }
    }
    // The sizes are written only after ApplySizes has set them, so a window closed before that
    // keeps the stored sizes.
    if (FSizesApplied)
        WriteDocumentSizes(settings, SettingsPrefixFor(FDocument.DocumentType()), sizes);
    for (const HostTabsKey& key : TabsKeys)
        WriteTabSide(settings, key.Key, TabSide(key.Host));
}

} // namespace gs
