// The frame's menus and tool bar as the user reaches them, and how the
// document windows' menus and settings meet the frame.

#include "EditorTestSupport.h"
#include "core/document/DocumentViews.h"
#include "gui/app/DocumentTabs.h"
#include "gui/document/DocumentWindow.h"

#include <QAccessible>
#include <QCheckBox>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <string>
#include <vector>

namespace gs {
namespace {

class FrameMenusTest : public test::EditorTest {
protected:
    DocumentWindow* OpenIcon(const char* name, std::initializer_list<std::pair<int, int>> formats)
    {
        test::WriteSolidIcon(FDir.File(name), formats, {40, 80, 160, 255});
        EXPECT_TRUE(FProgram->Files().OpenFile(FDir.File(name), true));
        return FProgram->Documents().ActiveDocumentWindow();
    }
    // Menu searches every descendant of FWindow by object name, not only direct children, and
    // returns null when none matches.
    QMenu* Menu(const char* name) const { return FWindow->findChild<QMenu*>(name); }
    // Chooses `item` in the open `menu` with the keyboard, as a user walking the menu would.
    static void ChooseWithKeyboard(QMenu* menu, QAction* item)
    {
        menu->popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
        QApplication::processEvents();
    }
};

// Both ways into File > Open raise the file dialog. Only the tool button carries the drop-down
// holding the recent files and the template item.
TEST_F(FrameMenusTest, FileOpenAsksForFilesAndOnlyTheButtonDropsDownTheRecentList)
{
    Start();
    // From the File menu, with the keyboard: the dialog, not a sub-menu.
    FDialogs.Answers.push_back({});
    // The empty answer is queued first so that the file dialog raised by the item finds a reply.
    // The test then checks only the request that was recorded.
    ChooseWithKeyboard(Menu("FileMenu"), Action("FileOpenItem"));
    ASSERT_EQ(FDialogs.Requests.size(), 1u) << "File > Open did not ask for files";
    EXPECT_EQ(FDialogs.Requests[0].Caption, "Open");
    // A null menu() means the menu item has no sub-menu attached; the recent list lives only on
    // the tool button below.
    EXPECT_EQ(Action("FileOpenItem")->menu(), nullptr);

    // The tool button opens the dialog on a click and drops down the recent list.
    auto* button = FWindow->findChild<QToolButton*>("FileOpenItemButton");
    ASSERT_NE(button, nullptr);
    // MenuButtonPopup splits the button: a click on its face triggers the action, which is the
    // second dialog request counted below, and its arrow drops down the attached menu.
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    ASSERT_NE(button->menu(), nullptr);
    EXPECT_EQ(button->menu()->objectName(), "OpenPopupMenu");
    EXPECT_TRUE(button->menu()->actions().contains(Action("PopupRecent0")));
    EXPECT_TRUE(button->menu()->actions().contains(Action("PopupOpenTemplateImageItem")));
    // A second reply is queued because the click raises the dialog again.
    FDialogs.Answers.push_back({});
    button->click();
    EXPECT_EQ(FDialogs.Requests.size(), 2u);

    // The Internet button keeps its drop-down too.
    auto* internet = FWindow->findChild<QToolButton*>("InternetToolButtonButton");
    ASSERT_NE(internet, nullptr);
    EXPECT_EQ(internet->menu(), Menu("InternetMenu"));
}

// A view that only records the events its window sends it.
struct EventProbe final : TIntegrable {
    std::vector<int> Events;
    std::string GetName() override { return "Probe"; }
    std::string GetID() const override { return "EventProbe"; }
    bool DefaultVisibility() const override { return false; }
    void EventDispatcher(int event) override { Events.push_back(event); }
    void SubscribeEventDispatchers() override {}
    void UnsubscribeEventDispatchers() override {}
};

TEST_F(FrameMenusTest, PreferencesReachEveryWindowAlreadyOpen)
{
    // Both settings start off, so the toolbar checks below can only pass if the Preferences dialog
    // turned them on.
    Start("BigIcons=0\nShowToolbarText=0\n");
    DocumentWindow* first = OpenIcon("a.ico", {{16, 32}});
    DocumentWindow* second = OpenIcon("b.ico", {{32, 32}});
    // Each open window gets its own probe subscribed to veRefreshAll, so the test can tell that
    // every window already open heard the change, not just the active one.
    EventProbe probes[2];
    first->Subscribe(&probes[0], veRefreshAll);
    second->Subscribe(&probes[1], veRefreshAll);

    // The user ticks big buttons and captions and presses OK.
    bool shown = false;
    // The Preferences dialog is modal, so Trigger does not return until it closes. The zero-delay
    // timer therefore fires inside the dialog's own event loop, ticks the three boxes and presses
    // OK. An ASSERT inside the lambda only leaves the lambda, so `shown` stays false and the
    // ASSERT after Trigger catches it.
    QTimer::singleShot(0, [&shown] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        shown = true;
        for (const char* name : {"BigIconsCheckBox", "ShowToolbarTextCheckBox", "AggressivePopupsCheckBox"})
            dialog->findChild<QCheckBox*>(name)->setChecked(true);
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    Trigger("PreferencesItem");
    ASSERT_TRUE(shown);

    auto* bar = FWindow->findChild<QToolBar*>("ToolBarStandard");
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // The minimum height of the Save button must reach at least 27 once big buttons are on.
    EXPECT_GE(bar->widgetForAction(Action("FileSaveItem"))->minimumHeight(), 27);
    EXPECT_TRUE(Action("BigIconsItem")->isChecked());
    // Each probe must hold exactly one veRefreshAll. A missing refresh or a repeated one both
    // fail.
    for (const EventProbe& probe : probes)
        EXPECT_EQ(probe.Events, std::vector<int>{veRefreshAll}) << "the open document did not refresh";
    // The probes live in this stack frame, so they are taken off both windows before the test
    // returns.
    first->UnsubscribeAll(&probes[0]);
    second->UnsubscribeAll(&probes[1]);
}

TEST_F(FrameMenusTest, ClosingAMaximisedIconWindowLeavesTheNextOneMaximised)
{
    Start();
    for (const char* name : {"a.ico", "b.ico", "c.ico"})
        OpenIcon(name, {{16, 32}});
    // The active window is looked up afresh on each use, because every close changes which window
    // is active.
    const auto active = [this] { return FProgram->Documents().ActiveDocumentWindow(); };
    // Through File > Close, and through the window's own close.
    Trigger("FileCloseItem");
    ASSERT_NE(active(), nullptr);
    EXPECT_TRUE(active()->isMaximized());
    active()->close();
    // Posted deferred deletes are delivered here so that a window closed this way is gone before
    // the manager's count is read.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_EQ(FProgram->Manager().Count(), 1) << "the window's own close did not close it";
    DocumentWindow* last = active();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isMaximized());

    // A window the user restored to its normal size is followed by normal ones.
    OpenIcon("d.ico", {{16, 32}});
    // The newest window is restored to normal size before it is closed. The window left active,
    // `last`, must then not be maximised.
    active()->showNormal();
    Trigger("FileCloseItem");
    ASSERT_EQ(active(), last);
    EXPECT_FALSE(last->isMaximized());
}

TEST_F(FrameMenusTest, TheActiveIconWindowsMenusJoinTheMenuBar)
{
    // titles lists the menu-bar entries a user can see, in order and with their & mnemonics.
    // Entries that are hidden are left out.
    const auto titles = [this] {
        std::vector<std::string> shown;
        for (QAction* menu : FWindow->menuBar()->actions())
            if (menu->isVisible())
                shown.push_back(menu->text().toStdString());
        return shown;
    };
    Start();
    const std::vector<std::string> frameOnly{"&File", "&Tools", "&Window", "&Help"};
    EXPECT_EQ(titles(), frameOnly);

    DocumentWindow* first = OpenIcon("a.ico", {{16, 32}});
    // With an icon window active, its View and Insert menus sit between the frame's File and Tools
    // menus.
    EXPECT_EQ(titles(), (std::vector<std::string>{"&File", "&View", "&Insert", "&Tools", "&Window", "&Help"}));
    EXPECT_TRUE(first->findChildren<QMenuBar*>().isEmpty()) << "no second menu bar in the icon window";
    QMenu* tools = nullptr;
    // menu->menu() is used without a null check, so this loop relies on every visible menu-bar
    // entry carrying a menu.
    for (QAction* menu : FWindow->menuBar()->actions())
        if (menu->isVisible() && menu->menu()->objectName() == "ToolsMenu")
            tools = menu->menu();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->parent(), first) << "the icon window's Tools menu stands in for the frame's";

    // The menus follow the active window.
    DocumentWindow* second = OpenIcon("b.ico", {{16, 32}});
    QMenu* view = second->findChild<QMenu*>("ViewMenu");
    EXPECT_TRUE(FWindow->menuBar()->actions().contains(view->menuAction()));
    EXPECT_FALSE(FWindow->menuBar()->actions().contains(first->findChild<QMenu*>("ViewMenu")->menuAction()));
    // Bringing the first window to the front swaps its View menu back in place of the second
    // window's.
    FProgram->Documents().BringToFront(first->Skin());
    EXPECT_TRUE(FWindow->menuBar()->actions().contains(first->findChild<QMenu*>("ViewMenu")->menuAction()));
    EXPECT_FALSE(FWindow->menuBar()->actions().contains(view->menuAction()));

    // Alt+V opens the icon window's View menu from the keyboard.
    QApplication::setActiveWindow(FWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow));
    QTest::keyClick(FWindow, Qt::Key_V, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), first->findChild<QMenu*>("ViewMenu"));
    // Escape closes the open View menu so that the Close triggers below are not caught by a popup.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);

    // Two closes shut both icon windows, and the frame's own menus must be all that remain.
    Trigger("FileCloseItem");
    Trigger("FileCloseItem");
    EXPECT_EQ(titles(), frameOnly) << "the frame's own menus come back";
}

TEST_F(FrameMenusTest, AnIconWindowAndItsTabShowTheIconsSmallFormat)
{
    Start();
    DocumentWindow* first = OpenIcon("a.ico", {{48, 32}, {16, 32}, {32, 32}});
    DocumentWindow* second = OpenIcon("b.ico", {{48, 32}, {24, 8}, {256, 32}});
    EXPECT_EQ(first->windowIcon().availableSizes(), QList<QSize>{QSize(16, 16)});
    // The second icon has no 16-pixel format. Of 48, 24 and 256, the size nearest 16 is 24, since
    // it is 8 away against 32 and 240.
    EXPECT_EQ(second->windowIcon().availableSizes(), QList<QSize>{QSize(24, 24)}) << "the nearest without a 16";
    // Each tab shows the same single size as its window, with tabs in the order the icons were
    // opened.
    QTabBar* tabs = FProgram->Tabs()->Bar();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabIcon(0).availableSizes(), QList<QSize>{QSize(16, 16)});
    EXPECT_EQ(tabs->tabIcon(1).availableSizes(), QList<QSize>{QSize(24, 24)});
}

TEST_F(FrameMenusTest, TheFirstExportStartsBesideTheIconAndTheNextWhereTheLastWent)
{
    Start();
    OpenIcon("a.ico", {{16, 32}});
    const std::string elsewhere = FDir.File("pictures");
    std::filesystem::create_directories(elsewhere);
    // The reply picks a file in a different folder, so the next request shows whether that folder
    // was remembered.
    FDialogs.Answers.push_back({{elsewhere + "/a.png"}, 2});
    Trigger("ExportImageItem");
    ASSERT_EQ(FDialogs.Requests.size(), 1u);
    // The first export dialog opens in the icon's own folder. FDir.File("") gives that folder with
    // its trailing separator.
    EXPECT_EQ(FDialogs.Requests[0].Folder, FDir.File(""));
    FDialogs.Answers.push_back({});
    Trigger("ExportImageItem");
    ASSERT_EQ(FDialogs.Requests.size(), 2u);
    // The second export dialog opens where the last export went, again with the trailing slash.
    EXPECT_EQ(FDialogs.Requests[1].Folder, elsewhere + "/");
}

TEST_F(FrameMenusTest, EveryTabStopOfAnIconWindowHasAName)
{
    Start();
    DocumentWindow* window = OpenIcon("a.ico", {{16, 32}, {32, 32}});
    std::vector<std::string> unnamed;
    // Every descendant of the window is walked. Widgets that are hidden within the window, or that
    // take no Tab focus, are skipped. Any remaining one with an empty accessible name is recorded
    // as class plus object name, so a failure lists exactly which widgets are unnamed.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (widget->accessibleName().isEmpty())
            unnamed.push_back(widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString());
    }
    EXPECT_EQ(unnamed, std::vector<std::string>{});
}

} // namespace
} // namespace gs
