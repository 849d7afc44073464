#pragma once

// Fetching what a URL names, for scripts, linked media and the media browser. A fetch waits on the
// program's thread, keeping the screen and the timer tasks going, until the transfer ends, the user
// presses Esc, the time-out passes, or the user gives up on a transfer that has fallen silent. A fetch goes
// through the networking object (CLSID_KovNetworking, the program's own unless a module replaces it), into a
// host memory stream and with a host download status; a post and a fetch into a sink go by the program's own
// transfer, since the networking object sends no body and keeps what comes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// Without a time-out of its own, a fetch asks the user after this long without response.
inline constexpr int32_t kFetchSilenceMs = 30000;

enum class FetchWant : uint8_t {
    Data,
    Answer,  ///< Only whether the address answers: the first bytes end the wait.
};

struct FetchRequest {
    std::string_view url;
    /// 0: none, but a question after `kFetchSilenceMs` of silence.
    uint32_t timeoutMs = 0;
    /// Other than 0: the fetch ends, without a question, after this long without data.
    uint32_t silenceLimitMs = 0;
    FetchWant want = FetchWant::Data;
    bool post = false;
    ByteView body;  ///< What a post sends.
    /// Other than 0: the fetch ends, as a whole, once this many bytes have come, so that an endless or
    /// stalling reply does not hold the caller or fill memory with what it would throw away.
    uint32_t enoughBytes = 0;
    /// When set, takes the bytes as they come, and the fetch keeps none of them, so that memory stays
    /// bounded whatever the size. An error from it ends the fetch as failed.
    std::function<Error(ByteView)> sink;
};

struct Fetched {
    /// `Error::OutOfMemory` when more came, or was announced, than can be held; otherwise
    /// `Error::FileNotFound` when the fetch failed or was abandoned, and for an empty URL.
    Error error = Error::FileNotFound;
    /// What the request's sink answered when it refused bytes.
    Error sinkError = Error::None;
    Bytes data;
    uint64_t received = 0;
    /// The user or the time-out ended it.
    bool cancelled = false;
    /// The name part of the URL, on success.
    std::string fileName;
};

Fetched inetFetch(const FetchRequest& request);

/// Lets the networking object go.
void inetFetchRelease();

enum class ProbeAnswer : uint8_t { None = 0, Silent = 1, Answers = 2 };

struct Probed {
    Error error = Error::None;
    ProbeAnswer answer = ProbeAnswer::None;
};

/// Silent: no answer within the time, or the user cancelled.
Probed inetProbe(std::string_view url, uint32_t timeoutMs);

/// What follows the last "/" or "\", or the whole text without one.
std::string inetFilePart(std::string_view urlOrPath);

}  // namespace loom
