// The about window, the splash and the debug window of the main window.

#include "EditorTestSupport.h"
#include "core/app/ApplicationIdentity.h"
#include "gui/shell/AboutAndDebugWindows.h"
#include "gui/app/AboutBox.h"
#include "gui/app/DebugWindow.h"
#include "gui/shell/PreferencesRunner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace gs {
namespace {

namespace fs = std::filesystem;

// Fixture over EditorTest that adds a start with the splash picture in place, and a helper that
// splits a memo's text into its non-empty lines.
class ShellWindowsTest : public test::EditorTest {
protected:
    // Starts with the program's splash picture in the application folder
    // and this version as the last one run, so no first-start window shows.
    ProgramAssembly& StartWithSplash(const std::string& settings = {}, const std::vector<std::string>& arguments = {})
    {
        fs::create_directories(FDir.File("app"));
        fs::copy_file(test::DataPath("gsmsplsh.dat"), FDir.File("app/gsmsplsh.dat"));
        // LastBuild goes first in the settings text and the caller's keys follow it, so a caller
        // can add settings without bringing back the first-start window.
        return Start("LastBuild=" + VersionText(BuildVersionInfo()) + "\n" + settings, arguments);
    }
    static std::vector<std::string> MemoLines(const QPlainTextEdit& memo)
    {
        std::vector<std::string> lines;
        // SkipEmptyParts drops blank lines, so an empty memo gives an empty vector and a trailing
        // newline adds no line.
        for (const QString& line : memo.toPlainText().split('\n', Qt::SkipEmptyParts))
            lines.push_back(line.toStdString());
        return lines;
    }
};

TEST_F(ShellWindowsTest, HelpAboutShowsTheVersionAndOnlyOKClosesIt)
{
    StartWithSplash();
    const TVersionInfo version = BuildVersionInfo();
    // Builds the exact line the label must hold: version 1.2.3 with build 45 gives "Version:
    // 1.2.3,  Build 45", with two spaces after the comma.
    const QString versionLine = QString("Version: %1.%2.%3,  Build %4")
                                    .arg(version.Major)
                                    .arg(version.Minor)
                                    .arg(version.Release)
                                    .arg(version.Build);
    bool checked = false;
    // The about window is modal, so Trigger below blocks; the checks run from a zero-delay timer
    // inside its event loop. QPointer becomes null if the window is freed, so the cleanup at the
    // end never touches a deleted object.
    QTimer::singleShot(0, [&] {
        QPointer<AboutBox> about = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr) << "the about window is not showing";
        EXPECT_EQ(about->windowTitle(), "About...");
        EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(about->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(about->size(), QSize(500, 320)) << "the window is the picture";
        auto* label = about->findChild<QLabel*>("LabelVersion");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->text().startsWith("Harrowgate Glyphsmith\n" + versionLine + "\n")) << label->text().toStdString();
        EXPECT_TRUE(about->findChild<QLabel*>("LabelCredits")->isVisible());
        auto* ok = about->findChild<QAbstractButton*>("sbOK");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->accessibleName(), "OK");
        EXPECT_EQ(about->focusWidget(), ok) << "Enter reaches OK at once";

        // Escape, the window manager's close and a click on the picture leave it open.
        QTest::keyClick(about, Qt::Key_Escape);
        about->close();
        QTest::mouseClick(about->findChild<QLabel*>("ImageSplash"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(about->isVisible());
        // OK closes it from the keyboard.
        QTest::keyClick(ok, Qt::Key_Return);
        // checked proves the timer ran. If Return did not close the window, done(Rejected) ends
        // it, so Trigger returns and the failure shows in the checks below instead of as a hang.
        checked = true;
        if (about && about->isVisible())
            about->done(QDialog::Rejected);
    });
    Trigger("AboutItem");
    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ShellWindowsTest, SplashShowsOnlyThePictureAndTheDocumentsOpenWhenItGoes)
{
    const std::string icon = CopyOf("icons/png_colour_types.ico", "start.ico");
    // The icon is passed as a start-up argument, so a document is due to open at start, but the
    // splash holds it back.
    StartWithSplash({}, {icon});
    FProgram->ShowSplash();
    QPointer<AboutBox> splash = FProgram->AboutAndDebug().Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->IsSplash());
    EXPECT_FALSE(splash->findChild<QLabel*>("LabelVersion")->isVisible());
    EXPECT_FALSE(splash->findChild<QAbstractButton*>("sbOK")->isVisible());
    QTest::keyClick(splash, Qt::Key_Escape);
    EXPECT_TRUE(splash->isVisible()) << "the user cannot close the splash";
    EXPECT_EQ(FProgram->Manager().Count(), 0) << "the start-up document waits for the splash";
    // QTRY keeps the event loop running for up to ten seconds while the splash closes on its own
    // and is freed; only then does the start-up document open.
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 10000);
    EXPECT_EQ(FProgram->Manager().Count(), 1);
}

TEST_F(ShellWindowsTest, DebugLinesFromAWorkerArriveInOrderAndNoneAfterTheWindowCloses)
{
    // Debug=1 in the settings makes the debug window appear during start.
    Start("Debug=1\n");
    QPointer<DebugWindow> window = FProgram->AboutAndDebug().DebugLogWindow();
    ASSERT_NE(window, nullptr) << "debug mode makes the debug window at start";
    EXPECT_TRUE(window->isVisible());
    auto* pages = window->findChild<QTabWidget*>("PageControl");
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Write Log");
    QPlainTextEdit* memo = window->MessagesMemo();
    const std::vector<std::string> folders = MemoLines(*memo);
    ASSERT_FALSE(folders.empty());
    // The first memo line names this run's app folder, followed by a slash, so the window already
    // holds lines written before it opened.
    EXPECT_EQ(folders[0], "TGM :  " + FDir.File("app") + "/");

    QTest::mouseClick(window->findChild<QToolBar*>()->widgetForAction(window->findChild<QAction*>("ClearButton")),
                      Qt::LeftButton);
    // With line numbers on, each line reads index, colon, space, text, as in "9: important 9".
    window->findChild<QAction*>("LineNumbersButton")->setChecked(true);
    // Every tenth message (i = 9, 19, 29, 39, 49) goes through DebugMessageImportant, so five of
    // the fifty lines are marked important.
    std::thread worker([] {
        for (int i = 0; i < 50; ++i) {
            if (i % 10 == 9)
                DebugMessageImportant("important " + std::to_string(i));
            else
                DebugMessage("line " + std::to_string(i));
        }
    });
    worker.join();
    // Lines from another thread reach the window through the main thread's events, so the memo
    // stays empty after join until those events are processed.
    EXPECT_TRUE(memo->toPlainText().isEmpty()) << "lines of a worker wait for the main thread";
    QApplication::processEvents();
    const std::vector<std::string> lines = MemoLines(*memo);
    ASSERT_EQ(lines.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)],
                  std::to_string(i) + ": " + (i % 10 == 9 ? "important " : "line ") + std::to_string(i));
    // Index 9 holds the first important line, "important 9".
    EXPECT_TRUE(window->Log().Lines()[9].Important);

    // Lines still queued when the window closes go nowhere, and nothing else stops.
    int changes = 0;
    // Counts every change to the old memo, so any late line that still arrives shows up as a
    // nonzero count.
    QObject::connect(memo, &QPlainTextEdit::textChanged, [&changes] { ++changes; });
    std::thread late([] {
        for (int i = 0; i < 20; ++i)
            DebugMessageImportant("late " + std::to_string(i));
    });
    late.join();
    window->close();
    QApplication::processEvents();
    // Deferred deletes are sent explicitly, so the closed window is really freed before the last
    // round of events delivers the queued late lines.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(window.isNull()) << "closing the window frees it";
    EXPECT_EQ(FProgram->AboutAndDebug().DebugLogWindow(), nullptr);
    EXPECT_TRUE(FWindow->isVisible());

    // Debug > Window makes a new one, on the first page, which gets the log again.
    Trigger("DebugWindowItem");
    DebugWindow* again = FProgram->AboutAndDebug().DebugLogWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    pages = again->findChild<QTabWidget*>("PageControl");
    // A new window opens on its first page, "Messages log", not on the "Write Log" page that a
    // debug-mode start shows.
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Messages log");
    DebugMessage("after");
    // Sent from the main thread, the line appears without processing any events, and without a
    // number, because the new window has line numbers off.
    EXPECT_EQ(MemoLines(*again->MessagesMemo()), std::vector<std::string>{"after"});
}

TEST_F(ShellWindowsTest, DebugWindowPlacementIsRestoredAndWrittenBack)
{
    // The debug window takes its starting position and size from the Windows section of the
    // settings.
    Start("Debug=1\n[Windows]\nDebugFormLeft=40\nDebugFormTop=50\nDebugFormWidth=420\nDebugFormHeight=300\n");
    DebugWindow* window = FProgram->AboutAndDebug().DebugLogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pos(), QPoint(40, 50));
    EXPECT_EQ(window->size(), QSize(420, 300));
    window->move(70, 80);
    window->resize(450, 310);
    // Closing the window writes its moved and resized placement back to the settings, with no
    // separate save call.
    window->close();
    const TCustomIniFile& settings = FApplication->Settings();
    EXPECT_EQ(settings.ReadInteger("Windows", "DebugFormLeft", 0), 70);
    EXPECT_EQ(settings.ReadInteger("Windows", "DebugFormTop", 0), 80);
    EXPECT_EQ(settings.ReadInteger("Windows", "DebugFormWidth", 0), 450);
    EXPECT_EQ(settings.ReadInteger("Windows", "DebugFormHeight", 0), 310);
}

TEST_F(ShellWindowsTest, DebugWindowIconPagesAreFilledWhenShownWithNumberedCaptions)
{
    Start();
    // ShowDebugWindow makes and shows the window even without debug mode; each icon list is filled
    // only when its page is first shown.
    DebugWindow* window = FProgram->AboutAndDebug().ShowDebugWindow();
    auto* toolbarIcons = window->findChild<QListWidget*>("ToolbarIconsList");
    EXPECT_EQ(toolbarIcons->count(), 0) << "not filled before it is shown";
    // Showing page 2 fills the toolbar icon list, with two-digit captions that start at "00".
    window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(2);
    ASSERT_GT(toolbarIcons->count(), 10);
    EXPECT_EQ(toolbarIcons->item(0)->text(), "00");
    EXPECT_EQ(toolbarIcons->item(0)->data(Qt::AccessibleTextRole).toString(), "00");
    EXPECT_EQ(toolbarIcons->iconSize(), QSize(16, 16));
    window->findChild<QAction*>("BigIconsButton")->setChecked(true);
    // BigIconsButton switches the toolbar icon list from 16 to 20 pixel icons.
    EXPECT_EQ(toolbarIcons->iconSize(), QSize(20, 20));
    window->findChild<QTabWidget*>("PageControl")->setCurrentIndex(1);
    // The list on page 1 numbers its items without padding, so item 3 reads "3".
    EXPECT_EQ(window->findChild<QListWidget*>("AvailableIconsList")->item(3)->text(), "3");
    EXPECT_FALSE(window->findChild<QAction*>("MessengerButton")->isEnabled()) << "a skin-editing feature";
}

} // namespace
} // namespace gs
