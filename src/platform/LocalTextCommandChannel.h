#pragma once

#include "core/app/InstanceChannel.h"
#include "core/app/TextCommands.h"

#include <QObject>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace gs {

// The socket on which the running instance of this user listens:
// "glyphsmith.socket" in $XDG_RUNTIME_DIR, or, without one, in a folder of
// the user's own under the temporary folder.
QString InstanceSocketPath();

// Whether the process at the other end of the connected Unix socket `fd`
// runs as `expected`; false when that cannot be told.
bool PeerHasUid(int fd, uid_t expected);

// The receiving end of the text commands: a local server on the instance
// socket that only the user's own processes may reach. Each complete frame
// is handed to the handler on the main thread; after the handler, an empty
// frame tells the sender that its command was handled. Commands wait while
// `CanHandleNow` says no (a modal dialog is open) and are handled in arrival order.
class TextCommandServer final : public QObject, public TTextCommandTransport {
    Q_OBJECT

public:
    using THandler = std::function<void(const std::string& text, TTextCommandConnection sender)>;

    explicit TextCommandServer(QObject* parent = nullptr);
    ~TextCommandServer() override;

    // Listens on `path`. A socket left by an instance that no longer runs
    // is replaced; false when another instance answers there or the socket
    // cannot be made.
    bool Listen(const QString& path = InstanceSocketPath());
    void SetHandler(THandler handler) { FHandler = std::move(handler); }
    void SetClosedHandler(std::function<void(TTextCommandConnection)> closed) { FClosed = std::move(closed); }
    void SetReadyCheck(std::function<bool()> canHandleNow) { FCanHandleNow = std::move(canHandleNow); }
    bool Send(TTextCommandConnection connection, const std::string& text) override;
    QString SocketPath() const;

private:
    struct TConnection {
        QLocalSocket* Socket = nullptr;
        TTextCommandFrameReader Reader;
    };
    struct TPending {
        TTextCommandConnection Sender;
        std::string Text;
    };

    void Accept();
    void Read(TTextCommandConnection id);
    void HandlePending();
    void Drop(TTextCommandConnection id);

    QLocalServer* FServer;
    std::map<TTextCommandConnection, TConnection> FConnections;
    std::vector<TPending> FPending;
    TTextCommandConnection FNextId = 1;
    bool FHandling = false;
    THandler FHandler;
    std::function<void(TTextCommandConnection)> FClosed;
    std::function<bool()> FCanHandleNow;
};

// A connection to the running instance that sends text commands and waits
// until each has been handled.
class TextCommandClient {
public:
    explicit TextCommandClient(QString path = InstanceSocketPath());
    ~TextCommandClient();
    TextCommandClient(const TextCommandClient&) = delete;
    TextCommandClient& operator=(const TextCommandClient&) = delete;

    // False when no instance listens.
    bool Connect(std::chrono::milliseconds timeout);
    // Sends one text command and waits until the instance has handled it; the
    // texts it sent back meanwhile (replies, notifications), in order. Nothing
    // when the connection broke or `timeout` passed.
    std::optional<std::vector<std::string>> Execute(const std::string& text, std::chrono::milliseconds timeout);

private:
    QString FPath;
    std::unique_ptr<QLocalSocket> FSocket;
    TTextCommandFrameReader FReader;
};

// Hands a command line to the running instance through its socket.
class ForwardToRunningInstanceChannel final : public InstanceChannel {
public:
    explicit ForwardToRunningInstanceChannel(QString path = InstanceSocketPath()) : FPath(std::move(path)) {}
    bool ForwardToRunningInstance(const std::string& command, const std::string& argument) override;

private:
    QString FPath;
};

// `glyphsmith --send TEXT...`: sends each text to the running instance and
// prints the texts it sends back, one a line, on `out`. Returns the exit
// code: 0, or 1 with "glyphsmith: no running instance" (or the failure) on `err`.
int SendTextCommands(const std::vector<std::string>& texts, std::FILE* out, std::FILE* err,
                     const QString& path = InstanceSocketPath());

} // namespace gs
