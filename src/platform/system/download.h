#pragma once

// Transfers of URLs: http, https (the safe form of http) and file, nothing else. A redirect to a weaker
// scheme is refused. A transfer moves on only while the program looks at its queue or waits in `wait`,
// which sleeps until something happens to it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// Whether a transfer can carry the URL: its scheme is http, https or file, in any case.
bool downloadCarries(std::string_view url);

struct DownloadProgress {
    uint64_t received = 0;          ///< Bytes that came, including those already taken.
    std::optional<uint64_t> total;  ///< Once the other side has announced it.
    bool finished = false;
    /// `Error::ReadFailed` when it ended without the data, `Error::Cancelled` after `abort`, and
    /// `Error::OutOfMemory` when a whole transfer brought or announced more than it keeps.
    Error error = Error::None;
    /// Counts every report of the transfer, so that a waiter can tell whether anything happened.
    uint64_t reports = 0;
};

enum class DownloadMethod : uint8_t { Get, Post };

enum class DownloadBuffer : uint8_t {
    Whole,     ///< Set aside room for what the other side announces. More than a memory block holds
               ///< (`kWholeDownloadMost`) ends the transfer as failed with `Error::OutOfMemory`.
    Streamed,  ///< Its taker writes the bytes away as they come: the other side is held back once a few
               ///< megabytes wait, so that memory stays bounded whatever the size.
    Taken,     ///< Its taker takes the bytes often and writes them away: they wait in the reply until a take
               ///< reads a piece of them into the taker's room (`takeInto`), and nothing is set aside. As
               ///< for a streamed one, the other side is held back once a few megabytes wait.
};

/// The most that a whole transfer keeps: what a memory block of the program holds.
inline constexpr uint64_t kWholeDownloadMost = INT32_MAX;

/// For tests: the most that a whole transfer keeps from now on.
void setWholeDownloadLimitForTesting(uint64_t bytes);

/// For tests: how long, in microseconds of real time, a transfer that starts from now on waits on an
/// injected clock for the other side's first answer. Returns the bound it replaces.
uint64_t setAnswerPatienceForTesting(uint64_t microseconds);

class Download {
public:
    /// `Error::BadFileName` for a URL that no transfer carries. A file URL names a host path
    /// ("file:///home/ann/a.txt") or one in the drive form ("file:///C:/Lessons/a.txt").
    static Result<Download> start(std::string_view url, DownloadMethod method = DownloadMethod::Get,
                                  ByteView body = {}, DownloadBuffer buffer = DownloadBuffer::Whole);

    Download(Download&&) noexcept;
    Download& operator=(Download&&) noexcept;
    /// Aborts a transfer that is still running.
    ~Download();

    DownloadProgress progress() const;

    /// Sleeps until the transfer reports something or `milliseconds` pass; input goes on being queued.
    /// On an injected clock it waits a moment for real, and moves the clock on only when nothing came; before
    /// the other side's first answer it waits for that, for real, up to a bound that holds for the whole
    /// transfer, so that a side that never answers lets the injected clock move on once the bound has passed.
    void wait(int milliseconds);

    /// Ends the transfer; what came stays.
    void abort();

    /// The bytes that came since the last take. A streamed file URL reads its next piece here.
    Bytes take();
    /// The same into `into`, whose old contents go and whose room is used again, so that a taker that writes
    /// the bytes away at once does not have new memory mapped at every take. A taken transfer brings at most
    /// a piece of what waits at each take; an empty take means that nothing waits.
    void takeInto(Bytes& into);

private:
    struct Transfer;
    explicit Download(std::unique_ptr<Transfer> transfer);
    std::unique_ptr<Transfer> transfer_;
};

}  // namespace loom
