/*
 * Tests how the main window handles text commands, both handed straight to the dispatcher and sent
 * by a client over the local socket. SendLater runs a client on its own thread so the test thread
 * can keep the Qt event loop turning, and WaitFor polls a condition while doing so. The
 * ShowMessage case depends on order: a timer watches for the message box, sends a second command
 * while the box is open, and clicks Yes only 300 ms later. That shows the second command is held
 * back until the box closes.
 */
#include "gui/shell/TextCommandHost.h"

#include "gui/EditorTestSupport.h"
#include "platform/LocalTextCommandChannel.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QTest>

#include <future>

// The main window's side of the text commands, reached through its socket.
namespace gs {
namespace {

using namespace std::chrono_literals;

class MainWindowTextCommandsTest : public test::EditorTest {
protected:
    QString SocketPath() const { return QString::fromStdString(FDir.File("glyphsmith.socket")); }

    static std::future<std::optional<std::vector<std::string>>> SendLater(const QString& path, std::string text)
    {
        // The path and text are captured by value, because the thread can outlive the caller's
        // arguments.
        return std::async(std::launch::async, [path, text] {
            TextCommandClient client(path);
            // Connecting may take up to 2 s and the command up to 20 s; a failed connection yields
            // nullopt, the same as a failed command.
            return client.Connect(2s) ? client.Execute(text, 20s) : std::nullopt;
        });
    }

    template <typename Condition>
    static bool WaitFor(Condition condition)
    {
        // At most 400 polls of 25 ms each, which is about 10 s, and events are handled between
        // polls; the last check decides the result.
        for (int i = 0; i < 400 && !condition(); ++i)
            QTest::qWait(25);
        return condition();
    }
};

TEST_F(MainWindowTextCommandsTest, SetWindowBoundsPlacesTheMainWindow)
{
    ProgramAssembly& program = Start();
    MainWindow& window = program.Window();
    // A comma, a tab and spaces all separate the numbers, and the expected result is x 10, y 20,
    // width 300, height 400.
    program.TextCommands().Dispatcher().Receive("<SetWindowBounds><10, 20\t300 400>", 0);
    EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 400));
}

TEST_F(MainWindowTextCommandsTest, PreferencesOpensThePreferencesWindowOverTheFrame)
{
    ProgramAssembly& program = Start();
    QString opened;
    QWidget* owner = nullptr;
    // Queued before the command so that it runs inside the event loop of the modal window the
    // command opens; closing that window lets Receive return.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            owner = modal->parentWidget();
            modal->close();
        }
    });
    program.TextCommands().Dispatcher().Receive("<Preferences>", 0);
    EXPECT_EQ(opened, "PreferencesForm");
    EXPECT_EQ(owner, &program.Window());
}

TEST_F(MainWindowTextCommandsTest, ShowMessageRepliesTheButtonAndOtherCommandsWaitForIt)
{
    ProgramAssembly& program = Start();
    MainWindow& window = program.Window();
    ASSERT_TRUE(program.TextCommands().Listen(SocketPath()));
    window.setGeometry(50, 60, 700, 500);
    const QRect before = window.geometry();

    // The box runs its own event loop inside the command's handling; what the
    // user does there happens from a timer.
    QString text, title;
    QWidget* owner = nullptr;
    QRect whileOpen;
    std::future<std::optional<std::vector<std::string>>> bounds;
    QTimer user;
    user.setInterval(25);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        user.stop();
        text = box->text();
        title = box->windowTitle();
        owner = box->parentWidget();
        // Sent while the box is still open; if it were handled at once, the geometry read 300 ms
        // later would differ from before.
        bounds = SendLater(SocketPath(), "<SetWindowBounds><1 2 300 400>");
        QTimer::singleShot(300, box, [&, box] {
            whileOpen = window.geometry();
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
    });
    user.start();
    // Style 4: Yes and No.
    auto message = SendLater(SocketPath(), "<ShowMessage><4><Question>Go on?");
    ASSERT_TRUE(WaitFor([&] { return message.wait_for(0ms) == std::future_status::ready; }));
    EXPECT_EQ(message.get(), std::vector<std::string>{"<MessageResult><6>"});
    EXPECT_EQ(text, "Go on?");
    EXPECT_EQ(title, "Question");
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(whileOpen, before);
    ASSERT_TRUE(bounds.valid());
    ASSERT_TRUE(WaitFor([&] { return bounds.wait_for(0ms) == std::future_status::ready; }));
    // The bounds command produces no reply lines.
    EXPECT_EQ(bounds.get(), std::vector<std::string>{});
    // The offscreen platform may nudge the position; the command took effect.
    EXPECT_NE(window.geometry(), before);
    EXPECT_EQ(window.size(), QSize(300, 400));
}

} // namespace
} // namespace gs
