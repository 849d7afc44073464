#pragma once

// An HTTP server on the loopback interface, in a thread of its own, for tests and benchmarks of
// downloads. Each path has its reply: the whole body, part of it and then silence, silence at once, or a
// redirect. Every connection is closed after its reply.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace loom::test {

struct LoopbackReply {
    std::string body;
    /// The body goes this many times over, as one reply: a large one that nothing holds whole.
    uint64_t repeats = 1;
    /// Sends the headers and this many bytes of the body, then stays silent until the server stops.
    std::optional<size_t> stallAfter;
    bool announceLength = true;
    /// Announced in place of the body's own length: a server that lies, or a file larger than memory.
    std::optional<uint64_t> claimedLength;
    /// A 302 to this location, whose own page is the body, with its length: the page is not what the
    /// address gives.
    std::string redirectTo;
    int status = 200;  ///< Of a reply with a body, such as an error page.
    /// Sent as the reply's Content-Encoding, as for a body coded so.
    std::string coding;
    /// Sent among the headers as they stand, each line ending in "\r\n": another coding, or a header twice.
    std::string headers;
    /// Sent as one chunk of the chunked coding and the chunk that tells the end, with `claimedLength`, when
    /// given, as a Content-Length beside them, which the coding overrides.
    bool chunked = false;
    /// Takes the request and sends nothing at all until the server stops: a side that never answers.
    bool mute = false;
};

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// A path without its reply gets 404.
    void serve(const std::string& path, LoopbackReply reply);
    /// "http://127.0.0.1:PORT" followed by the path.
    std::string url(std::string_view path) const;

    int requests(const std::string& path) const;
    /// The body of the last request to the path.
    std::string received(const std::string& path) const;

private:
    void acceptLoop();
    void answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, std::shared_ptr<const LoopbackReply>> replies_;
    std::map<std::string, int> requests_;
    std::map<std::string, std::string> received_;
    std::vector<int> open_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace loom::test
