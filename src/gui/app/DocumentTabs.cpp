/*
 * Shows the documents of a TSkinManager as a tab strip, below its contents, inside a fixed tool
 * bar, with a context menu for Save, Save all, Close and Close all. Rebuild recreates every tab
 * from the manager while the bar's signals are blocked, so that only a tab the user chooses emits
 * TabChosen. Each menu item emits its own signal, and the items are enabled from TabMenuStates
 * just before the menu opens. With aggressive popups, an event filter shows a tab's hint at once
 * as the mouse moves over it.
 */
#include "gui/app/DocumentTabs.h"

#include "core/app/MainCommands.h"
#include "core/app/SkinManager.h"
#include "core/document/AcceleratedSkinFile.h"
#include "gui/icons/DocumentIcon.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>
#include <QToolTip>

namespace gs {

namespace {

// Tabs of the strip are 20 pixels high.
constexpr int TabHeight = 20;

} // namespace

DocumentTabs::DocumentTabs(const TSkinManager& manager, QWidget* parent)
    : QToolBar(parent), FManager(manager), FBar(new QTabBar(this)), FMenu(new QMenu(this))
{
    setObjectName("TabPanel");
    setAccessibleName("Open documents");
    setWindowTitle("Open documents");
    setMovable(false);
    setFloatable(false);
    // Keeps this bar out of the lists of tool bars that the main window can show or hide.
    toggleViewAction()->setVisible(false);
    FBar->setObjectName("TabControl");
    FBar->setAccessibleName("Open documents");
    FBar->setShape(QTabBar::RoundedSouth);
    FBar->setFocusPolicy(Qt::StrongFocus);
    FBar->setExpanding(false);
    FBar->setUsesScrollButtons(true);
    FBar->setStyleSheet(QString("QTabBar::tab { height: %1px; }").arg(TabHeight));
    FBar->setContextMenuPolicy(Qt::CustomContextMenu);
    FBar->installEventFilter(this);
    FBar->setMouseTracking(true);
    // The bar's tooltip at construction, shown when the cursor is over no tab; if it is empty, the
    // hint is hidden there instead.
    FRememberedHint = FBar->toolTip();
    addWidget(FBar);
    // The tool bar's own button for what does not fit is named for screen
    // readers too.
    if (auto* more = findChild<QToolButton*>("qt_toolbar_ext_button"))
        more->setAccessibleName("More documents");
    connect(FBar, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar reports -1 once no tab is left, and that is not passed on.
        if (index >= 0)
            emit TabChosen(index);
    });
    connect(FBar, &QTabBar::customContextMenuRequested, this, &DocumentTabs::ShowMenu);

    FMenu->setObjectName("TabsPopupMenu");
    FSave = AddMenuItem("TabsSaveItem", "Save", 1, &DocumentTabs::SaveRequested);
    FSaveAll = AddMenuItem("TabsSaveAllItem", "Save all", 2, &DocumentTabs::SaveAllRequested);
    FClose = AddMenuItem("TabsCloseItem", "Close", 3, &DocumentTabs::CloseRequested);
    FCloseAll = AddMenuItem("TabsCloseAllItem", "Close all", 4, &DocumentTabs::CloseAllRequested);
    connect(FMenu, &QMenu::aboutToShow, this, &DocumentTabs::EnableMenuItems);
    // Stays hidden until Rebuild decides from the document count whether to show it.
    hide();
}

QAction* DocumentTabs::AddMenuItem(const char* name, const QString& text, int tag, void (DocumentTabs::*signal)())
{
    QAction* action = FMenu->addAction(text);
    action->setObjectName(name);
    // The tag, from 1 to 4, is kept in the action's data.
    action->setData(tag);
    // The member-signal pointer is emitted on this object each time the item is triggered.
    connect(action, &QAction::triggered, this, [this, signal] { emit(this->*signal)(); });
    return action;
}

void DocumentTabs::Rebuild(bool aggressivePopups)
{
    FAggressivePopups = aggressivePopups;
    // Keeps currentChanged silent while tabs are removed, added and made current, so that a
    // rebuild emits no TabChosen; the bar is unblocked when the blocker leaves scope.
    const QSignalBlocker quiet(FBar);
    while (FBar->count() > 0)
        FBar->removeTab(0);
    for (int index = 0; index < FManager.Count(); ++index) {
        TSkinFile& document = *FManager.Item(index);
        FBar->addTab(DocumentIcon(document), QString::fromStdString(TabTitle(document)));
        FBar->setTabToolTip(index, QString::fromStdString(TabHint(document)));
        // When no document is active, the first tab stays current, as QTabBar makes the first
        // added tab current.
        if (&document == FManager.Active())
            FBar->setCurrentIndex(index);
    }
    setVisible(TabStripVisible(FManager.Count()));
}

void DocumentTabs::EnableMenuItems()
{
    // Computed each time the menu opens, so that the enabled items follow the manager's state at
    // that moment.
    const TTabMenuStates states = TabMenuStates(FManager);
    FSave->setEnabled(states.Save);
    FSaveAll->setEnabled(states.SaveAll);
    FClose->setEnabled(states.Close);
    FCloseAll->setEnabled(states.CloseAll);
}

// The position comes in the bar's coordinates and is mapped to global ones for popup.
void DocumentTabs::ShowMenu(const QPoint& position) { FMenu->popup(FBar->mapToGlobal(position)); }

bool DocumentTabs::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse tracking on the bar delivers these moves even when no button is held.
    if (watched == FBar && FAggressivePopups && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const int index = FBar->tabAt(move->position().toPoint());
        const QString hint = index >= 0 ? FBar->tabToolTip(index) : FRememberedHint;
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(move->globalPosition().toPoint(), hint, FBar);
    }
    // The filter never consumes the event, so the tab bar still gets every move.
    return QToolBar::eventFilter(watched, event);
}

} // namespace gs
