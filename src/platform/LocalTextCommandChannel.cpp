/*
 * Carries text commands between processes of the same user over a Unix local socket. The server
 * accepts only connections whose peer runs under this process's user id. It splits each
 * connection's bytes into frames with a reader per connection, queues the frames in arrival order
 * and hands them one at a time to the handler, answering each with an empty frame once it is done.
 * The client writes one frame and collects frames until that empty one arrives or one overall
 * deadline passes. Both ends find the socket through InstanceSocketPath.
 */
#include "platform/LocalTextCommandChannel.h"

#include "core/base/DebugLog.h"
#include "core/base/Exceptions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace gs {

namespace {

constexpr const char* SocketName = "glyphsmith.socket";
// How long a forwarded command may take in the running instance (opening a
// large library converts every icon of it).
constexpr std::chrono::milliseconds ForwardTimeout{30000};
// Bounds both the probe in Listen and every client's Connect.
constexpr std::chrono::milliseconds ConnectTimeout{2000};
// How often commands that wait for a modal dialog look again.
constexpr int PendingRetryMilliseconds = 100;

// A folder of the user's own, made owner-only when it is new; empty when the
// path is taken by anything else (another user's folder, a link).
QString OwnPrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is accepted because the folder may be left from an earlier run; whether it is really
    // usable is decided by the checks below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info {};
    // lstat rather than stat, so a symbolic link standing in for the folder is seen as a link and
    // refused instead of followed; the folder must belong to this user and grant nothing to group
    // or others (bits 0077 clear), so even the user's own folder with mode 0755 is refused.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 0077) != 0)
        return {};
    return path;
}

bool WaitForFrame(QLocalSocket& socket, TTextCommandFrameReader& reader, std::optional<std::string>& frame,
                  QElapsedTimer& clock, std::chrono::milliseconds timeout)
{
    // Frames already buffered in the reader are returned without touching the socket; only when
    // none is complete does it wait for more bytes.
    while (!(frame = reader.Next())) {
        if (reader.Failed())
            return false;
        // The clock is shared by every call within one Execute, so the timeout covers all replies
        // together: with 30000 ms allowed and 29500 ms elapsed, the next wait gets at most 500 ms.
        const qint64 left = timeout.count() - clock.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(static_cast<int>(left)))
            return false;
        const QByteArray bytes = socket.readAll();
        reader.Append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return true;
}

} // namespace

QString InstanceSocketPath()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without a usable runtime folder the socket lives in a per-user folder under the temporary
    // folder, named by the numeric uid; if that folder is refused the path is empty, and both
    // Listen and Connect refuse an empty path.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = OwnPrivateFolder(QDir::tempPath() + "/glyphsmith-" + QString::number(::getuid()));
    return folder.isEmpty() ? QString() : QDir(folder).filePath(SocketName);
}

bool PeerHasUid(int fd, uid_t expected)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    // SO_PEERCRED gives the peer's credentials; a failed or short answer counts as a stranger.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return false;
    return credentials.uid == expected;
}

// --- receiving ---

TextCommandServer::TextCommandServer(QObject* parent) : QObject(parent), FServer(new QLocalServer(this))
{
    // The socket file is made readable and writable by its owner only.
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TextCommandServer::Accept);
}

TextCommandServer::~TextCommandServer()
{
    FServer->close();
}

bool TextCommandServer::Listen(const QString& path)
{
    if (path.isEmpty())
        return false;
    {
        // A successful connection means an instance is serving there, so this one must not take
        // the path over; the probe is scoped so it is closed before removeServer runs.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(static_cast<int>(ConnectTimeout.count())))
            return false;
    }
    // Nobody answers: what is there was left by an instance that ended without closing it.
    QLocalServer::removeServer(path);
    if (!FServer->listen(path)) {
        DebugMessageImportant("Cannot listen for text commands on " + path.toStdString() + ": " +
                              FServer->errorString().toStdString());
        return false;
    }
    return true;
}

QString TextCommandServer::SocketPath() const
{
    return FServer->fullServerName();
}

void TextCommandServer::Accept()
{
    // Takes every queued connection, not only one per signal.
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        if (!PeerHasUid(static_cast<int>(socket->socketDescriptor()), ::getuid())) {
            DebugMessageImportant("Text command connection of another user refused");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Ids count up from 1 and are never reused, so a late Send or signal for a dropped
        // connection finds no entry rather than a newer connection.
        const TTextCommandConnection id = FNextId++;
        FConnections[id].Socket = socket;
        connect(socket, &QLocalSocket::readyRead, this, [this, id] { Read(id); });
        connect(socket, &QLocalSocket::disconnected, this, [this, id] { Drop(id); });
        // Bytes that arrived before readyRead was connected would otherwise wait for the next
        // signal.
        if (socket->bytesAvailable() > 0)
            Read(id);
    }
}

void TextCommandServer::Read(TTextCommandConnection id)
{
    const auto found = FConnections.find(id);
    if (found == FConnections.end())
        return;
    TConnection& connection = found->second;
    const QByteArray bytes = connection.Socket->readAll();
    connection.Reader.Append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Complete frames are queued before the failure check, so commands that came before an
    // oversized message are still handled.
    while (auto text = connection.Reader.Next())
        FPending.push_back({id, std::move(*text)});
    if (connection.Reader.Failed()) {
        DebugMessageImportant("Text command connection sent an oversized message and was closed");
        connection.Socket->abort();
    }
    HandlePending();
}

void TextCommandServer::HandlePending()
{
    // A command that opens a dialog runs an event loop in which more commands
    // arrive; they wait for it, in order.
    if (FHandling)
        return;
    while (!FPending.empty()) {
        // While the check says no, the queue stays whole and is looked at again after
        // PendingRetryMilliseconds.
        if (FCanHandleNow && !FCanHandleNow()) {
            QTimer::singleShot(PendingRetryMilliseconds, this, &TextCommandServer::HandlePending);
            return;
        }
        // The command leaves the queue before the handler runs, so a reentrant call from the
        // handler's event loop cannot handle it a second time, and FHandling keeps that call from
        // starting the next one.
        const TPending command = std::move(FPending.front());
        FPending.erase(FPending.begin());
        FHandling = true;
        try {
            if (FHandler)
                FHandler(command.Text, command.Sender);
        } catch (const std::exception& error) {
            DebugMessageImportant(std::string("Text command failed: ") + error.what());
        }
        FHandling = false;
        // The empty frame is the acknowledgement the client waits for; it is sent even when the
        // handler threw or none is set, and goes nowhere if the sender has gone.
        Send(command.Sender, std::string());
    }
}

bool TextCommandServer::Send(TTextCommandConnection connection, const std::string& text)
{
    const auto found = FConnections.find(connection);
    // A sender that disconnected or was dropped gets nothing, and the caller sees false.
    if (found == FConnections.end() || found->second.Socket->state() != QLocalSocket::ConnectedState)
        return false;
    std::string frame;
    try {
        frame = FrameTextCommand(text);
    } catch (const Exception& error) {
        DebugMessageImportant(error.what());
        return false;
    }
    QLocalSocket* socket = found->second.Socket;
    // A write that does not take the whole frame counts as failure.
    if (socket->write(frame.data(), static_cast<qint64>(frame.size())) != static_cast<qint64>(frame.size()))
        return false;
    socket->flush();
    return true;
}

void TextCommandServer::Drop(TTextCommandConnection id)
{
    const auto found = FConnections.find(id);
    if (found == FConnections.end())
        return;
    // deleteLater, because Drop runs from the socket's own disconnected signal; the entry is
    // erased before FClosed, so Send to this id already returns false inside FClosed.
    found->second.Socket->deleteLater();
    FConnections.erase(found);
    if (FClosed)
        FClosed(id);
}

// --- sending ---

TextCommandClient::TextCommandClient(QString path) : FPath(std::move(path)) {}

TextCommandClient::~TextCommandClient()
{
    // Waits up to one second only when pending output keeps the socket from closing at once.
    if (FSocket && FSocket->state() == QLocalSocket::ConnectedState) {
        FSocket->disconnectFromServer();
        if (FSocket->state() != QLocalSocket::UnconnectedState)
            FSocket->waitForDisconnected(1000);
    }
}

bool TextCommandClient::Connect(std::chrono::milliseconds timeout)
{
    if (FPath.isEmpty())
        return false;
    // Each Connect makes a fresh socket, replacing any earlier one.
    FSocket = std::make_unique<QLocalSocket>();
    FSocket->connectToServer(FPath);
    return FSocket->waitForConnected(static_cast<int>(timeout.count()));
}

std::optional<std::vector<std::string>> TextCommandClient::Execute(const std::string& text,
                                                                   std::chrono::milliseconds timeout)
{
    if (!FSocket || FSocket->state() != QLocalSocket::ConnectedState)
        return std::nullopt;
    const std::string frame = FrameTextCommand(text);
    QElapsedTimer clock;
    clock.start();
    FSocket->write(frame.data(), static_cast<qint64>(frame.size()));
    // Each wait for the write gets the whole timeout, but the clock started before the write, so
    // time spent writing is taken from the replies' share.
    while (FSocket->bytesToWrite() > 0) {
        if (!FSocket->waitForBytesWritten(static_cast<int>(timeout.count())))
            return std::nullopt;
    }
    std::vector<std::string> received;
    std::optional<std::string> next;
    while (WaitForFrame(*FSocket, FReader, next, clock, timeout)) {
        // An empty frame marks the command as handled; every non-empty frame before it is a reply
        // or notification.
        if (next->empty())
            return received;
        received.push_back(std::move(*next));
    }
    // Reached on timeout, a broken connection or a reader failure; replies gathered so far are
    // discarded.
    return std::nullopt;
}

bool ForwardToRunningInstanceChannel::ForwardToRunningInstance(const std::string& command,
                                                               const std::string& argument)
{
    TextCommandClient client(FPath);
    if (!client.Connect(ConnectTimeout))
        return false;
    const std::string text = "<" + command + ">" + argument;
    // Returns true once the connection was made, whether or not the instance answered within
    // ForwardTimeout.
    if (!client.Execute(text, ForwardTimeout))
        DebugMessageImportant("No answer from the running instance to " + text);
    return true;
}

int SendTextCommands(const std::vector<std::string>& texts, std::FILE* out, std::FILE* err, const QString& path)
{
    TextCommandClient client(path);
    if (!client.Connect(ConnectTimeout)) {
        std::fputs("glyphsmith: no running instance\n", err);
        return 1;
    }
    for (const std::string& text : texts) {
        // An over-long text stops the whole run before it is sent; texts before it have already
        // been handled and their replies printed.
        if (text.size() > MaxTextCommandBytes) {
            std::fprintf(err, "glyphsmith: text command longer than %zu bytes\n", MaxTextCommandBytes);
            return 1;
        }
        const auto replies = client.Execute(text, ForwardTimeout);
        if (!replies) {
            std::fprintf(err, "glyphsmith: no answer to %s\n", text.c_str());
            return 1;
        }
        for (const std::string& reply : *replies)
            std::fprintf(out, "%s\n", reply.c_str());
        // Flushed after each command, so its replies are printed before the next command is sent.
        std::fflush(out);
    }
    return 0;
}

} // namespace gs
