/*
 * Carries frames between processes of one user over local sockets, with linkSend blocking until an
 * answer arrives. Connections sit in one global table under numbers, and code that may have run a
 * handler looks the number up again instead of trusting its pointer. Bytes gather in a buffer from
 * which takeFrame cuts whole frames. Outside a send, the socket's signal drives serveReceived;
 * during one, linkSend's own loop reads and also serves the peer's requests, so both sides can
 * call each other. A failed connection is marked broken first and dropped once no send is using
 * it.
 */
#include "platform/system/local_link.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <chrono>
#include <map>
#include <memory>

#include "platform/qt/window_hosting.h"
#include "platform/windows/message_queue.h"

namespace loom {
namespace {

/// What a frame on the wire is: one that waits for an answer, or that answer.
enum class FrameKind : uint32_t { Send = 1, Answer = 2 };
constexpr size_t kFrameHeaderSize = 20;  // kind, message, wParam, lParam, size
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kOthersAccess = 0077;
// Limits connecting, and also each single wait for bytes to leave in writeFrame.
constexpr int kConnectTimeoutMs = 5000;

struct Connection {
    std::unique_ptr<QLocalSocket> socket;
    LinkHandler handler;
    Bytes received;
    // A count and not a flag, because a handler that runs during a send may send on the same
    // connection again.
    int sending = 0;  ///< Inside `linkSend` on this connection: that loop reads, not the signal.
    bool broken = false;
};

struct LinkState {
    std::unique_ptr<QLocalServer> server;
    LinkHandler serverHandler;
    std::map<LinkPeer, std::unique_ptr<Connection>> connections;
    // Counts up and is not reset by linkShutDown, so a number kept from before does not name a
    // newer connection.
    uint32_t lastPeer = 0;
    std::optional<uint32_t> acceptedUser;
} state;

uint32_t acceptedUser() { return state.acceptedUser.value_or(uint32_t(getuid())); }

// The kernel supplies these credentials for the process at the other end, so they do not depend on
// anything the peer sends.
bool peerIsSameUser(QLocalSocket& socket) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return size == sizeof credentials && credentials.uid == acceptedUser();
}

// The pointer is good until the entry is erased, which a handler can bring about. Look the peer up
// again after running one.
Connection* find(LinkPeer peer) {
    const auto found = state.connections.find(peer);
    return found == state.connections.end() ? nullptr : found->second.get();
}

bool writeFrame(Connection& connection, FrameKind kind, const LinkFrame& frame) {
    ByteWriter out;
    out.u32(uint32_t(kind)).u32(frame.message).u32(frame.wParam).u32(frame.lParam);
    out.u32(uint32_t(frame.data.size())).bytes(frame.data);
    const Bytes bytes = out.take();
    QLocalSocket& socket = *connection.socket;
    if (socket.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
        qint64(bytes.size()))
        return false;
    // Pushes the bytes out here, without relying on a return to the event loop. The time limit
    // starts anew with each wait, so a slow but steady peer may take longer in all.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kConnectTimeoutMs)) return false;
    }
    return true;
}

void takeAvailable(Connection& connection) {
    const QByteArray more = connection.socket->readAll();
    connection.received.insert(connection.received.end(), more.begin(), more.end());
}

struct Incoming {
    FrameKind kind;
    LinkFrame frame;
};

/// The first whole frame received, if there is one. A malformed header breaks the connection.
std::optional<Incoming> takeFrame(Connection& connection) {
    if (connection.received.size() < kFrameHeaderSize) return std::nullopt;
    ByteReader in(connection.received);
    const auto kind = FrameKind(in.u32());
    // Braces evaluate their contents from left to right, so the three reads take message, wParam
    // and lParam in the order of the wire.
    Incoming incoming{kind, {in.u32(), in.u32(), in.u32(), {}}};
    const uint32_t size = in.u32();
    // The size is judged before its data is awaited, so an oversized frame is refused on its
    // header alone.
    if ((kind != FrameKind::Send && kind != FrameKind::Answer) || size > kMaxLinkFrameData) {
        connection.broken = true;
        connection.socket->abort();
        return std::nullopt;
    }
    // Nothing has been taken off yet, so the header is read again next time. A frame with 10 bytes
    // of data needs 30 in all; with 25 received, 5 remain after the header and the frame has to
    // wait.
    if (in.remaining() < size) return std::nullopt;
    const ByteView data = in.bytes(size);
    incoming.frame.data.assign(data.begin(), data.end());
    // Comes after the copy, because the data view points into this buffer.
    connection.received.erase(connection.received.begin(),
                              connection.received.begin() + kFrameHeaderSize + size);
    return incoming;
}

void answer(LinkPeer peer, Connection& connection, const LinkFrame& frame) {
    // The result travels in the wParam field, where linkSend picks it up. Without a handler the
    // answer is 0, so the peer is not left waiting.
    const uint32_t result = connection.handler ? connection.handler(peer, frame) : 0;
    // The handler may have closed the connection.
    if (Connection* still = find(peer); still && !still->broken)
        writeFrame(*still, FrameKind::Answer, {0, result, 0, {}});
}

/// Serves what has come in, outside a send on the same connection.
void serveReceived(LinkPeer peer) {
    for (;;) {
        Connection* connection = find(peer);
        // While a send is under way its loop takes the frames; reading here as well could swallow
        // the answer it waits for.
        if (!connection || connection->sending > 0 || connection->broken) return;
        takeAvailable(*connection);
        std::optional<Incoming> incoming = takeFrame(*connection);
        if (!incoming) return;
        // An answer that nobody waits for belongs to a send that gave up; it is dropped.
        if (incoming->kind == FrameKind::Send) answer(peer, *connection, incoming->frame);
    }
}

LinkPeer adopt(std::unique_ptr<QLocalSocket> socket, LinkHandler handler) {
    const auto peer = LinkPeer(++state.lastPeer);
    QLocalSocket* raw = socket.get();
    auto connection = std::make_unique<Connection>();
    connection->socket = std::move(socket);
    connection->handler = std::move(handler);
    state.connections.emplace(peer, std::move(connection));
    // The signals capture the number and not the connection, so one that comes after the entry is
    // gone finds nothing to touch.
    QObject::connect(raw, &QLocalSocket::readyRead, [peer] { callFromQt([peer] { serveReceived(peer); }); });
    QObject::connect(raw, &QLocalSocket::disconnected, [peer] {
        // Only marks the connection: erasing it here would destroy the socket in the middle of its
        // own signal.
        if (Connection* connection = find(peer)) connection->broken = true;
    });
    return peer;
}

void acceptWaiting() {
    // One signal may stand for several waiting connections. The server is checked anew each round,
    // since a handler run below may have shut it down.
    while (state.server && state.server->hasPendingConnections()) {
        std::unique_ptr<QLocalSocket> socket(state.server->nextPendingConnection());
        if (!socket) return;
        // The server is the parent of the sockets it hands out and would delete this one too; from
        // here on the unique_ptr is the sole owner.
        socket->setParent(nullptr);
        if (!peerIsSameUser(*socket)) {
            socket->abort();
            continue;
        }
        const LinkPeer peer = adopt(std::move(socket), state.serverHandler);
        // Bytes that came in before the signal was connected would otherwise lie unnoticed until
        // more arrive.
        serveReceived(peer);
    }
}

// Makes the folder if it is missing, then insists on a real folder of this user that is closed to
// others. lstat does not follow a symbolic link, so a link in its place is refused. Mode 0750
// fails as well, because 0750 & 0077 leaves 0050.
Error checkPrivateFolder(const std::string& path) {
    struct stat about {};
    if (lstat(path.c_str(), &about) != 0) {
        if (errno != ENOENT || mkdir(path.c_str(), kPrivateFolderMode) != 0) return Error::AccessDenied;
        if (lstat(path.c_str(), &about) != 0) return Error::AccessDenied;
    }
    if (!S_ISDIR(about.st_mode) || about.st_uid != getuid() || (about.st_mode & kOthersAccess) != 0)
        return Error::AccessDenied;
    return Error::None;
}

Result<std::string> endpointPath(std::string_view name) {
    // The name must be a single path component, so that the socket lies directly in the link
    // folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return Error::InvalidName;
    const Result<std::string> folder = linkFolder();
    if (!folder) return folder.error();
    return *folder + '/' + std::string(name);
}

void dropBrokenConnections() {
    // An entry with a send in progress stays, because linkSend still works with it; its release
    // step calls this again.
    std::erase_if(state.connections,
                  [](const auto& entry) { return entry.second->broken && entry.second->sending == 0; });
}

}  // namespace

Result<std::string> linkFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path;
    if (runtime && *runtime == '/') {
        path = std::string(runtime) + "/courseloom";
    } else {
        // The temporary folder is shared between users, so the user id in the name gives each a
        // folder of their own.
        path = QDir::tempPath().toStdString() + "/courseloom-" + std::to_string(getuid());
    }
    if (const Error error = checkPrivateFolder(path); failed(error)) return error;
    return path;
}

Error linkListen(std::string_view name, LinkHandler handler) {
    const Result<std::string> path = endpointPath(name);
    if (!path) return path.error();
    // The previous server ends here, even if listening then fails. Connections it accepted live on
    // with the handler they were given.
    state.server.reset();
    // A socket file left by a process that ended abruptly would make listen fail.
    QLocalServer::removeServer(QString::fromStdString(*path));
    auto server = std::make_unique<QLocalServer>();
    // Takes effect only when set before listen.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(QString::fromStdString(*path))) return Error::AccessDenied;
    QObject::connect(server.get(), &QLocalServer::newConnection, [] { callFromQt(acceptWaiting); });
    state.server = std::move(server);
    state.serverHandler = std::move(handler);
    return Error::None;
}

void linkShutDown() {
    // A send whose handler led here finds its entry gone in its next round and fails.
    state.connections.clear();
    if (state.server) state.server->close();
    state.server.reset();
    state.serverHandler = {};
    state.acceptedUser.reset();
}

Result<LinkPeer> linkConnect(std::string_view name, LinkHandler handler) {
    const Result<std::string> path = endpointPath(name);
    if (!path) return path.error();
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(QString::fromStdString(*path));
    if (!socket->waitForConnected(kConnectTimeoutMs)) return Error::FileNotFound;
    // The listening side is checked as well, so a connection is kept only when the accepted user
    // is at its other end.
    if (!peerIsSameUser(*socket)) return Error::AccessDenied;
    return adopt(std::move(socket), std::move(handler));
}

void linkDisconnect(LinkPeer peer) {
    if (Connection* connection = find(peer)) {
        connection->broken = true;
        connection->socket->abort();
    }
    dropBrokenConnections();
}

bool linkPeerAlive(LinkPeer peer) {
    Connection* connection = find(peer);
    // The signal for a lost connection may not have arrived yet, so the socket itself is asked
    // too.
    if (connection && !connection->broken && connection->socket->state() != QLocalSocket::ConnectedState)
        connection->broken = true;
    if (connection && connection->broken) {
        dropBrokenConnections();
        return false;
    }
    return connection != nullptr;
}

// Sends a frame and waits for its answer, running the handler for requests that the peer makes
// meanwhile; the caller must be ready for that. Frame data beyond kMaxLinkFrameData makes the
// receiving side break the connection.
Result<uint32_t> linkSend(LinkPeer peer, const LinkFrame& frame, uint32_t timeoutMs) {
    Connection* connection = find(peer);
    if (!connection || connection->broken) return Error::Failed;
    ++connection->sending;
    const auto release = [peer] {
        // Looked up again, as the entry may be gone by the time the send ends.
        if (Connection* still = find(peer)) --still->sending;
        dropBrokenConnections();
    };
    if (!writeFrame(*connection, FrameKind::Send, frame)) {
        release();
        return Error::Failed;
    }
    // The time starts once the frame is written, on a clock that changes of the system time do not
    // move.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto timeLeft = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                     std::chrono::steady_clock::now());
    };
    const auto timedOut = [&] { return timeoutMs != kLinkNoTimeout && timeLeft().count() <= 0; };
    for (;;) {
        connection = find(peer);
        // The count of sends went with the entry, so there is nothing to release.
        if (!connection) return Error::Failed;
        takeAvailable(*connection);
        if (std::optional<Incoming> incoming = takeFrame(*connection)) {
            if (incoming->kind == FrameKind::Answer) {
                // A frame that came in with the answer was read off the socket already, so no signal
                // will say that it is there.
                if (!connection->received.empty()) postCall({}, [peer] { serveReceived(peer); });
                release();
                return incoming->frame.wParam;
            }
            answer(peer, *connection, incoming->frame);
            // A peer that keeps sending while it does not answer has no more time than one that is silent;
            // what it sent and nobody served yet is served as any frame that comes outside a send.
            if (timedOut()) {
                if (Connection* still = find(peer); still && !still->received.empty())
                    postCall({}, [peer] { serveReceived(peer); });
                break;
            }
            // Frames already received are worked off before the loop sleeps, as waitForReadyRead
            // reports new bytes only.
            continue;
        }
        connection = find(peer);
        if (!connection || connection->broken) break;
        const auto left = timeLeft();
        if (timeoutMs != kLinkNoTimeout && left.count() <= 0) break;
        // Sleeps until bytes come or the peer goes; a peer that goes is seen as the end of the wait.
        const int wait = timeoutMs == kLinkNoTimeout ? -1 : int(left.count());
        // A wait that merely ran out leaves the socket connected, and the time check ends the
        // loop. After a disconnection the next round still looks through the received bytes for an
        // answer before it gives up.
        if (!connection->socket->waitForReadyRead(wait) &&
            connection->socket->state() != QLocalSocket::ConnectedState)
            connection->broken = true;
    }
    release();
    return Error::Failed;
}

// Replaces this process's own user id in later checks, until linkShutDown restores it. Connections
// already made are not checked again.
void linkSetAcceptedUser(uint32_t userId) { state.acceptedUser = userId; }

}  // namespace loom
