/*
 * Serves canned HTTP replies to tests. An acceptor thread takes connections and starts one worker
 * for each, which reads a single request, records it, looks up the reply for its path, sends it
 * and closes. The replies, the records and the list of open connections are shared under one
 * mutex. On destruction the acceptor ends first, then the open connections are shut down and the
 * workers joined.
 */
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace loom::test {
namespace {

constexpr int kPollMs = 20;
constexpr size_t kChunk = 1 << 20;

bool sendAll(int connection, std::string_view bytes) {
    while (!bytes.empty()) {
        // A send may take only part of the bytes, so the rest goes round again. MSG_NOSIGNAL turns
        // a client that has hung up into a failed send instead of a signal that would end the test
        // program.
        const ssize_t sent = ::send(connection, bytes.data(), std::min(bytes.size(), kChunk), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(size_t(sent));
    }
    return true;
}

struct Request {
    std::string path;
    std::string body;
};

std::optional<Request> readRequest(int connection) {
    std::string text;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    // The headers may arrive in pieces, so the whole text is searched after each read. A client
    // that closes before the blank line yields no request, and its connection is closed without a
    // reply.
    while ((headerEnd = text.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return std::nullopt;
        text.append(buffer, size_t(got));
    }
    Request request;
    // In "GET /a HTTP/1.1" the path starts at 4 and runs to the next space, giving "/a". A query
    // would stay part of it, and so part of the key for replies and counts.
    const size_t pathStart = text.find(' ') + 1;
    request.path = text.substr(pathStart, text.find(' ', pathStart) - pathStart);

    // Header names may come in any case, so a lower-case copy is searched. It ends where the
    // headers end, so that text in the body cannot match.
    std::string lower = text.substr(0, headerEnd);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(std::tolower(c)); });
    size_t length = 0;
    if (const size_t at = lower.find("content-length:"); at != std::string::npos)
        length = std::stoul(lower.substr(at + 15));
    // Reads do not stop at the blank line, so the start of the body may already be here; the loop
    // fetches only what is still missing.
    request.body = text.substr(headerEnd + 4);
    while (request.body.size() < length) {
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        // A body cut short is kept as far as it came.
        if (got <= 0) break;
        request.body.append(buffer, size_t(got));
    }
    return request;
}

}  // namespace

LoopbackServer::LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The port stays 0, which lets the system pick a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 64);
    // Reads back the port that the system chose, for use in the URLs.
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses the listener at once.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    stopped_.notify_all();
    // Once the acceptor has ended, nothing adds workers or connections, so the workers can be
    // walked below without the lock.
    acceptor_.join();
    {
        const std::lock_guard lock(mutex_);
        // Shutting down releases workers blocked in a read or a send. The lock must be let go
        // before the joins, since each worker takes it to remove its connection.
        for (const int connection : open_) ::shutdown(connection, SHUT_RDWR);
    }
    for (std::thread& worker : workers_) worker.join();
    ::close(listener_);
}

void LoopbackServer::serve(const std::string& path, LoopbackReply reply) {
    const std::lock_guard lock(mutex_);
    // Shared and constant, so a worker can go on sending the old reply, without copying its body,
    // while a new one takes its place.
    replies_[path] = std::make_shared<const LoopbackReply>(std::move(reply));
}

std::string LoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int LoopbackServer::requests(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    const auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

std::string LoopbackServer::received(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    const auto found = received_.find(path);
    return found == received_.end() ? "" : found->second;
}

void LoopbackServer::acceptLoop() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The short timeout lets the loop look at the stop flag every 20 ms even when no client
        // comes.
        if (::poll(&waiting, 1, kPollMs) <= 0) continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        const std::lock_guard lock(mutex_);
        // Listed before its worker starts, so the destructor can reach every connection that a
        // worker serves.
        open_.push_back(connection);
        workers_.emplace_back([this, connection] { answer(connection); });
    }
}

void LoopbackServer::answer(int connection) {
    const std::optional<Request> request = readRequest(connection);
    std::shared_ptr<const LoopbackReply> found;
    if (request) {
        const std::lock_guard lock(mutex_);
        // Counted before anything is sent, so a client that has its reply already finds its
        // request in the count. Paths without a reply are counted too.
        ++requests_[request->path];
        received_[request->path] = request->body;
        if (const auto at = replies_.find(request->path); at != replies_.end()) found = at->second;
    }
    if (request && found && found->mute) {
        // Waiting releases the mutex, so other connections are served while this one stays open
        // and silent.
        std::unique_lock lock(mutex_);
        stopped_.wait(lock, [this] { return stopping_.load(); });
    } else if (request && !found) {
        (void)sendAll(connection, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (request && !found->redirectTo.empty()) {
        const LoopbackReply& reply = *found;
        (void)sendAll(connection, "HTTP/1.1 302 Found\r\nLocation: " + reply.redirectTo +
                                      "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + reply.body);
    } else if (request && found->chunked) {
        const LoopbackReply& reply = *found;
        std::string head = "HTTP/1.1 200 Reply\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n";
        if (reply.claimedLength) head += "Content-Length: " + std::to_string(*reply.claimedLength) + "\r\n";
        head += reply.headers;
        // The chunk's length is written in hexadecimal: a body of 26 bytes is announced as 1a.
        char size[32];
        (void)std::snprintf(size, sizeof size, "%zx\r\n", reply.body.size());
        (void)sendAll(connection, head + "\r\n" + std::string(size) + reply.body + "\r\n0\r\n\r\n");
    } else if (request) {
        const LoopbackReply& reply = *found;
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                           " Reply\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        if (!reply.coding.empty()) head += "Content-Encoding: " + reply.coding + "\r\n";
        head += reply.headers;
        // Unless another length is claimed, 1000 bytes sent 3 times are announced as 3000. Without
        // an announcement, the closing of the connection marks the end.
        if (reply.announceLength)
            head += "Content-Length: " +
                    std::to_string(reply.claimedLength.value_or(reply.body.size() * reply.repeats)) + "\r\n";
        // A stall after 10 bytes of a 100-byte body sends 10 while the header still says 100, so
        // the client waits for the rest. A stall point beyond the body sends all of it.
        const size_t sent = std::min(reply.stallAfter.value_or(reply.body.size()), reply.body.size());
        const std::string_view body = std::string_view(reply.body).substr(0, sent);
        // The first bytes go in one piece with the headers, so that the client never sees the headers
        // alone, however late this thread gets its turn.
        const std::string_view first = body.substr(0, kChunk);
        bool whole = sendAll(connection, head + "\r\n" + std::string(first)) &&
                     sendAll(connection, body.substr(first.size()));
        // Starts at 1 because the first copy has just gone out, and stops at the first failed
        // send.
        for (uint64_t repeat = 1; whole && repeat < reply.repeats; ++repeat)
            whole = sendAll(connection, body);
        if (whole && reply.stallAfter) {
            std::unique_lock lock(mutex_);
            stopped_.wait(lock, [this] { return stopping_.load(); });
        }
    }
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
    const std::lock_guard lock(mutex_);
    std::erase(open_, connection);
}

}  // namespace loom::test
