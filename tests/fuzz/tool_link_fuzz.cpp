// Plays the input, as it stands, as the bytes that a tool sends over its connection to the program: frames
// of calls, registrations, modal brackets, answers, or anything else. The tool answers whatever the program
// sends it, and hangs up once every whole message it sent has been answered. Once it has gone, none of its
// windows may remain registered. Only functions that reach nothing outside their arguments have a body.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "fuzz/fuzz_application.h"
#include "media/toolink/tool_link.h"
#include "media/toolink/wizard_link.h"
#include "platform/base/bytes.h"
#include "platform/system/local_link.h"
#include "platform/windows/message_queue.h"

namespace loom {
namespace {

constexpr size_t kHeaderSize = 20;
constexpr uint32_t kSend = 1;
constexpr uint32_t kAnswer = 2;
/// How long the tool waits for the program to say anything more.
constexpr int kSilenceMs = 2000;

std::string endpoint() {
    fuzzStartOnce<FuzzApplication>();
    return *linkFolder() + '/' + std::to_string(wizMainWindowNumber());
}

/// The messages of the input that wait for an answer, as the program reads the stream.
size_t wholeMessages(ByteView stream) {
    size_t messages = 0;
    ByteReader in(stream);
    while (in.remaining() >= kHeaderSize) {
        const uint32_t kind = in.u32();
        in.skip(12);
        const uint32_t size = in.u32();
        if ((kind != kSend && kind != kAnswer) || size > kMaxLinkFrameData || size > in.remaining()) break;
        in.skip(size);
        messages += kind == kSend;
    }
    return messages;
}

bool writeAll(int socket, ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t written = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written <= 0) return false;
        bytes = bytes.subspan(size_t(written));
    }
    return true;
}

/// Answers the program's messages with 0 until the tool's own have their answers.
void converse(int socket, size_t awaited) {
    Bytes received;
    while (awaited > 0) {
        pollfd ready{socket, POLLIN, 0};
        if (poll(&ready, 1, kSilenceMs) <= 0) return;
        uint8_t buffer[4096];
        const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        received.insert(received.end(), buffer, buffer + got);
        while (received.size() >= kHeaderSize) {
            ByteReader in(received);
            const uint32_t kind = in.u32();
            in.skip(12);
            const uint32_t size = in.u32();
            if (received.size() < kHeaderSize + size) break;
            received.erase(received.begin(), received.begin() + kHeaderSize + size);
            if (kind == kAnswer) {
                --awaited;
            } else {
                ByteWriter answer;
                answer.u32(kAnswer).u32(0).u32(0).u32(0).u32(0);
                if (!writeAll(socket, answer.view())) return;
            }
        }
    }
}

void playTool(const std::string& path, ByteView stream) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        writeAll(socket, stream))
        converse(socket, wholeMessages(stream));
    close(socket);
}

void serveUntil(const std::atomic<bool>& done) {
    while (!done) {
        waitMessage(5);
        if (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
    }
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    const std::string path = endpoint();
    std::atomic<bool> done = false;
    std::thread tool([&] {
        playTool(path, ByteView(data, size));
        done = true;
    });
    serveUntil(done);
    tool.join();
    // The program sees the tool go with its next look at the link.
    for (int look = 0; look < 200 && wizPruneToolWindows(); ++look) {
        waitMessage(5);
        if (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
    }
    if (wizPruneToolWindows()) std::abort();
    return 0;
}
