/*
 * Tests a local-socket command channel: a server that passes each text command to a handler and
 * can reply on the sender's connection, and clients that execute commands or forward them to a
 * running instance. It also tests a check of the peer's user id and a command-line sender. The
 * server runs on this thread's Qt event loop, so client work runs on another thread through
 * WhileServing or std::async while the test keeps processing events.
 */
#include "platform/LocalTextCommandChannel.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <thread>

namespace gs {
namespace {

using namespace std::chrono_literals;

// Runs `work` on another thread while this one serves the events of the
// server, as the program's main thread would; the work's result.
template <typename Work>
auto WhileServing(Work work)
{
    // std::launch::async forces a real thread; running the blocking client here would starve the
    // server of events.
    auto result = std::async(std::launch::async, std::move(work));
    // Serves events in 20 ms slices until the work is done.
    while (result.wait_for(0ms) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result.get();
}

class LocalTextCommandChannelTest : public ::testing::Test {
protected:
    QString SocketPath() const { return QString::fromStdString(FFolder.File("glyphsmith.socket")); }
    test::TempDir FFolder;
};

TEST_F(LocalTextCommandChannelTest, CommandsAreHandledInOrderAndRepliesComeBackOnTheSendersConnection)
{
    TextCommandServer server;
    std::vector<std::pair<std::string, TTextCommandConnection>> handled;
    // The handler replies only to "<Ask>", so "<Tell>" gets no reply lines.
    server.SetHandler([&](const std::string& text, TTextCommandConnection sender) {
        handled.emplace_back(text, sender);
        if (text == "<Ask>")
            server.Send(sender, "answer \xc3\xa9");
    });
    ASSERT_TRUE(server.Listen(SocketPath()));
    // Owner-only socket.
    EXPECT_EQ(QFile::permissions(SocketPath()) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                  QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    const auto replies = WhileServing([path = SocketPath()] {
        TextCommandClient client(path);
        std::vector<std::optional<std::vector<std::string>>> all;
        // If the connection fails, an empty list is returned, and the size assertion below fails.
        if (!client.Connect(2s))
            return all;
        all.push_back(client.Execute("<Tell>", 5s));
        all.push_back(client.Execute("<Ask>", 5s));
        return all;
    });
    ASSERT_EQ(replies.size(), 2u);
    // A command with no reply yields an empty list rather than nullopt.
    EXPECT_EQ(replies[0], std::vector<std::string>{});
    EXPECT_EQ(replies[1], std::vector<std::string>{"answer \xc3\xa9"});
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[0].first, "<Tell>");
    EXPECT_EQ(handled[1].first, "<Ask>");
    // Both commands arrived with the same connection value, since one client sent them.
    EXPECT_EQ(handled[0].second, handled[1].second);
}

TEST_F(LocalTextCommandChannelTest, CommandsWaitWhileTheWindowsAreBusy)
{
    TextCommandServer server;
    bool busy = true;
    int handled = 0;
    // While the check returns false, the server holds commands back instead of passing them to the
    // handler.
    server.SetReadyCheck([&] { return !busy; });
    server.SetHandler([&](const std::string&, TTextCommandConnection) { ++handled; });
    ASSERT_TRUE(server.Listen(SocketPath()));
    auto sent = std::async(std::launch::async, [path = SocketPath()] {
        ForwardToRunningInstanceChannel channel(path);
        return channel.ForwardToRunningInstance("BringToFront", {});
    });
    // Runs events for 400 ms while busy; nothing may be handled in that time.
    QTest::qWait(400);
    EXPECT_EQ(handled, 0);
    busy = false;
    while (sent.wait_for(0ms) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(sent.get());
    EXPECT_EQ(handled, 1);
}

TEST_F(LocalTextCommandChannelTest, AStaleSocketIsReplacedAndALiveOneIsNot)
{
    // The socket file of an instance that crashed: bound, then nobody listens.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(SocketPath());
    // address was zero-initialised, so the copied path stays terminated.
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(SocketPath()));
    // Forwarding must fail against a socket file that nobody accepts on.
    EXPECT_FALSE(ForwardToRunningInstanceChannel(SocketPath()).ForwardToRunningInstance("BringToFront", {}));

    TextCommandServer first;
    // The first server takes over the stale path; a second server must not replace a live one.
    ASSERT_TRUE(first.Listen(SocketPath()));
    TextCommandServer second;
    EXPECT_FALSE(second.Listen(SocketPath()));
}

TEST_F(LocalTextCommandChannelTest, AnOversizedLengthClosesTheConnectionUnhandled)
{
    TextCommandServer server;
    int handled = 0;
    server.SetHandler([&](const std::string&, TTextCommandConnection) { ++handled; });
    ASSERT_TRUE(server.Listen(SocketPath()));
    const bool closed = WhileServing([path = SocketPath()] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(2000))
            return false;
        // Writes 16 bytes: the leading length the test's name calls oversized, followed by a
        // command.
        socket.write(QByteArray("\x7f\xff\xff\xff<GetVersion>", 16));
        socket.waitForBytesWritten(2000);
        // A disconnect within five seconds or a socket already unconnected both count as closed.
        return socket.waitForDisconnected(5000) || socket.state() == QLocalSocket::UnconnectedState;
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(handled, 0);
}

TEST(PeerCredentialsTest, OnlyTheSameUserIsAccepted)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of the pair belong to this process, so the peer's uid is getuid(); any other uid
    // is refused.
    EXPECT_TRUE(PeerHasUid(pair[0], ::getuid()));
    EXPECT_FALSE(PeerHasUid(pair[0], ::getuid() + 1));
    ::close(pair[0]);
    ::close(pair[1]);
    // Not a socket at all.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // A pipe is not a socket, so no peer uid can be read and the check fails.
    EXPECT_FALSE(PeerHasUid(pipeEnds[0], ::getuid()));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST(SendTextCommandsTest, NoRunningInstance)
{
    test::TempDir folder;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // With no socket at the given path the sender returns 1 and reports on err.
    EXPECT_EQ(SendTextCommands({"<GetVersion>"}, out, err, QString::fromStdString(folder.File("none.socket"))), 1);
    std::rewind(err);
    char text[100] = {};
    EXPECT_STREQ(std::fgets(text, sizeof text, err), "glyphsmith: no running instance\n");
    // A position of 0 in out means nothing was written there.
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
    std::fclose(err);
}

} // namespace
} // namespace gs
