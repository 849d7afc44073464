#include "components/services/url_fetch.h"

#include <courseloom/plugin_downloads.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "components/core/kov_core.h"
#include "components/services/download_status.h"
#include "core/alerts/alerts.h"
#include "core/files/file_ref.h"
#include "core/files/net_profile.h"
#include "core/input/input_queries.h"
#include "core/memory.h"
#include "core/text/url.h"
#include "core/time/timer_tasks.h"
#include "core/time/wait_cursor.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/system/clock.h"
#include "platform/system/download.h"
#include "platform/system/paths.h"
#include "platform/windows/message_queue.h"
#include "toolkit/cursors/cursors.h"

namespace loom {
namespace {

/// How long one step of the wait sleeps at most: input wakes it sooner, so this only bounds how late a
/// time-out is seen.
constexpr int kWaitStepMs = 250;
/// How long the wait rests after a step that brought nothing.
constexpr uint32_t kQuietStepMs = 10;

/// Memory that ran out is told as a stream's would be, so that the fetch says so.
TransferCode codeOf(Error error) {
    return error == Error::OutOfMemory ? TransferCode(KOV_E_OUT_OF_MEMORY) : TransferCode(error);
}

/// The networking object of the fetch that is waiting; a fetch lets it go when it ends.
struct FetchState {
    KovPtr<KovNetworking> network;
} state;

/// One transfer under a fetch's wait.
class Transfer {
public:
    virtual ~Transfer() = default;
    /// Lets the transfer run for one step of the wait. False when what came could not be kept.
    virtual bool step() = 0;
    /// False when the status cannot be read.
    virtual bool read(DownloadStatus::Reading& reading) = 0;
    virtual void setInterval(int32_t milliseconds) = 0;
    /// Once the transfer has ended: takes what is still on its way. False when that could not be kept.
    virtual bool drain() { return true; }
    /// After a step that brought nothing: waits a little, unless the step always waits.
    virtual void rest() {}
    /// Ends the waiting; what came stays.
    virtual void stop() = 0;
};

/// A plain fetch goes through the networking object, which writes into a host memory stream and reports to
/// a host download status.
class NetworkTransfer final : public Transfer {
public:
    static std::unique_ptr<NetworkTransfer> start(std::string_view url) {
        auto transfer = std::make_unique<NetworkTransfer>();
        return transfer->begin(url) ? std::move(transfer) : nullptr;
    }

    ~NetworkTransfer() override {
        if (owner_ && state.network.get() == network_.get()) state.network.reset();
    }

    bool step() override {
        if (idle_) {
            (void)idle_->Idle(idle_.get());
        } else {
            (void)waitMessage(kWaitStepMs);
        }
        return true;
    }

    bool read(DownloadStatus::Reading& reading) override {
        int32_t code = 0, silent = reading.silent ? 1 : 0, finished = 0;
        uint32_t received = 0, total = 0;
        if (query_->Read(query_.get(), &code, &received, &total, &silent, &finished) != KOV_OK) return false;
        reading.code = code;
        reading.received = received;
        reading.total = total;
        reading.silent = silent != 0;
        reading.finished = finished != 0;
        expectTotal(total);
        return true;
    }

    void setInterval(int32_t milliseconds) override { (void)query_->SetInterval(query_.get(), milliseconds); }

    /// A module's idle call may return at once whether or not anything came, and so does the wait for input
    /// while a key that is not Esc stays in the queue: the wait must not spin on either.
    void rest() override { clockSleep(kQuietStepMs); }

    void stop() override { (void)network_->Stop(network_.get(), nullptr); }

    /// The block that the stream filled, cut to `received`; empty when the stream would not give it. The
    /// block's bytes are handed over as they are, not copied.
    Bytes take(uint32_t received) {
        KovMemHandle block = 0;
        uint32_t length = 0;
        if (setup_->TakeBlock(setup_.get(), &block, &length) != KOV_OK || !block) return {};
        Bytes data = memRelease(MemHandle(block));
        data.resize(std::min<size_t>({received, length, data.size()}));
        // Room that a length announced but never sent goes back.
        if (data.capacity() - data.size() > data.size() / 4) data.shrink_to_fit();
        return data;
    }

    NetworkTransfer() = default;

private:
    bool begin(std::string_view url) {
        // A fetch inside another's wait has an object of its own, so that the other's transfer goes on.
        owner_ = !state.network;
        network_ = kovMake<KovNetworking>(CLSID_KovNetworking, IID_KovNetworking);
        if (!network_) return false;
        if (owner_) state.network = KovPtr<KovNetworking>::share(network_.get());
        idle_ = network_.query<KovNetworkIdle>(IID_KovNetworkIdle);
        if (!makeStream()) return false;
        status_ = kovMake<KovTransferStatus>(CLSID_KovDownloadStatus, IID_KovTransferStatus);
        query_ = status_.query<KovDownloadStatusQuery>(IID_KovDownloadStatusQuery);
        if (!query_) return false;
        const std::string text(url);
        return network_->Fetch(network_.get(), text.c_str(), stream_.get(), status_.get()) == KOV_OK;
    }

    /// A growable stream over a zeroed block of `kFirstBlockSize` bytes, open for writing.
    bool makeStream() {
        setup_ = kovMake<KovMemoryStreamSetup>(CLSID_KovMemoryStream, IID_KovMemoryStreamSetup);
        stream_ = setup_.query<KovStream2>(IID_KovStream2);
        if (!stream_) return false;
        const MemHandle block = memAlloc(kFirstBlockSize);
        if (!block) return false;
        std::ranges::fill(memData(block), uint8_t(0));
        if (setup_->SetBlock(setup_.get(), kGrowable, KOV_STREAM_READ_WRITE, block.bits(), kFirstBlockSize,
                             kGrowBy) != KOV_OK) {
            memFree(block);
            return false;
        }
        block_ = block;
        return stream_->Open(stream_.get(), KOV_STREAM_READ_WRITE, KOV_SEEK_SEQUENTIAL) == KOV_OK;
    }

    /// Once the transfer has announced its length, the stream's block makes room for all of it when it
    /// next grows, so that it is not moved again at every write. The stream's own capacity still grows
    /// write by write. An announced length is only a hint, and a liar's is not believed beyond a bound.
    void expectTotal(uint32_t total) {
        if (expected_ || total == 0) return;
        expected_ = true;
        memExpect(block_, size_t(std::min(total, kMostExpected)) + kGrowBy);
    }

    static constexpr uint32_t kFirstBlockSize = 512;
    static constexpr uint32_t kGrowBy = 1024;
    static constexpr uint32_t kMostExpected = 256 * 1024 * 1024;
    static constexpr uint32_t kGrowable = 0;  ///< No fixed capacity.

    bool owner_ = false;  ///< Of the program's slot.
    MemHandle block_;     ///< The stream's, until it is taken.
    bool expected_ = false;
    KovPtr<KovNetworking> network_;
    KovPtr<KovNetworkIdle> idle_;
    KovPtr<KovMemoryStreamSetup> setup_;
    KovPtr<KovStream2> stream_;
    KovPtr<KovTransferStatus> status_;
    KovPtr<KovDownloadStatusQuery> query_;
};

/// A post, or a fetch whose bytes go to a sink as they come, uses the program's own transfer: the
/// networking object sends no body and keeps what comes.
class OwnTransfer final : public Transfer {
public:
    OwnTransfer(Download download, const FetchRequest& request, Fetched& fetched)
        : download_(std::move(download)), request_(request), fetched_(fetched) {}

    bool step() override {
        download_.wait(kWaitStepMs);
        if (!passToSink()) return false;
        report();
        return true;
    }

    bool read(DownloadStatus::Reading& reading) override {
        status_.read(reading);
        return true;
    }

    void setInterval(int32_t milliseconds) override { status_.setInterval(milliseconds); }
    bool drain() override { return passToSink(); }
    void stop() override { download_.abort(); }

    Bytes take() { return download_.take(); }

private:
    /// Hands what the transfer did since the last look to the status object, as the transfer's reports.
    void report() {
        const DownloadProgress now = download_.progress();
        const uint64_t bytes = now.received - last_.received;
        if (bytes != 0 || now.total != last_.total)
            status_.progress(codeOf(now.error), now.total.value_or(0), bytes);
        if (now.finished && !last_.finished) status_.finished(codeOf(now.error));
        last_ = now;
    }

    /// Hands what came to the request's sink; false once it refused them.
    bool passToSink() {
        if (!request_.sink || failed(fetched_.sinkError)) return !failed(fetched_.sinkError);
        const Bytes came = download_.take();
        if (!came.empty()) fetched_.sinkError = request_.sink(came);
        return !failed(fetched_.sinkError);
    }

    Download download_;
    const FetchRequest& request_;
    Fetched& fetched_;
    DownloadStatus status_;
    DownloadProgress last_;
};

/// The transfer ended because what came could not be held: more than a stream holds, or more than memory.
bool ranOutOfRoom(int32_t code) {
    return code == int32_t(KOV_E_OUT_OF_MEMORY) || code == int32_t(KOV_E_STREAM_NO_ROOM);
}

/// Esc cancels also behind other keys, which stay for whoever waits for them.
bool userCancels() { return utilUserBreak() || utilEscWaiting(); }

/// Whether the user wants to go on waiting for a transfer that has fallen silent.
bool keepWaiting(const DownloadStatus::Reading& reading, std::string_view url) {
    const AlertAnswer answer = reading.total == 0
                                   ? alertShow(Alert::DownloadSilent, urlWithoutPassword(url))
                                   : alertShow(Alert::DownloadStalled, int64_t(reading.received),
                                               int64_t(reading.total), urlWithoutPassword(url));
    cursSet(CursorCode::Hourglass);
    return answer == AlertAnswer::First;
}

struct WaitEnd {
    DownloadStatus::Reading reading;
    bool abandoned = false;
    bool enough = false;  ///< The caller's share of the data has come.
};

WaitEnd waitForTransfer(Transfer& transfer, const FetchRequest& request, Fetched& fetched) {
    const bool asksWhenSilent = request.timeoutMs == 0 && request.silenceLimitMs == 0;
    transfer.setInterval(asksWhenSilent ? kFetchSilenceMs : 0);
    NetProfTransfer profile(NetSource::External, std::string(request.url));
    const WaitCursor busy;
    const uint64_t start = tickCount64();
    uint64_t lastData = start;

    WaitEnd end;
    DownloadStatus::Reading& reading = end.reading;
    for (;;) {
        if (!transfer.step()) break;
        const uint64_t before = reading.received;
        const uint64_t totalBefore = reading.total;
        reading.silent = false;
        if (!transfer.read(reading)) break;
        fetched.cancelled = reading.silent;
        const bool quiet = reading.received == before && reading.total == totalBefore;
        if (reading.received > before) {
            profile.progress(int64_t(reading.received - before));
            waitCursorTick();
            lastData = tickCount64();
        }
        if (reading.finished || reading.code != 0) {
            (void)transfer.drain();
            break;
        }
        if (request.enoughBytes > 0 && reading.received >= request.enoughBytes) {
            end.enough = true;
            break;
        }

        if (request.want == FetchWant::Answer && (reading.received > 0 || reading.total > 0)) break;
        const uint64_t now = tickCount64();
        if (userCancels() || (request.timeoutMs > 0 && now - start > request.timeoutMs) ||
            (request.silenceLimitMs > 0 && now - lastData > request.silenceLimitMs)) {
            fetched.cancelled = true;
            break;
        }
        if (fetched.cancelled && asksWhenSilent) {
            if (!keepWaiting(reading, request.url)) {
                end.abandoned = true;
                break;
            }
            transfer.setInterval(kFetchSilenceMs);
            fetched.cancelled = false;
        }
        if (quiet) transfer.rest();
        (void)taskPoll(kRuntimeTaskMask);
        screenFlushUpdates();
    }
    transfer.stop();
    return end;
}

}  // namespace

Fetched inetFetch(const FetchRequest& request) {
    Fetched fetched;
    if (request.url.empty() || request.url.size() > kMaxUrlLength) return fetched;
    const CursorCode before = cursSet(CursorCode::Hourglass);

    std::unique_ptr<NetworkTransfer> network;
    std::optional<OwnTransfer> own;
    if (request.post || request.sink) {
        Result<Download> download =
            Download::start(request.url, request.post ? DownloadMethod::Post : DownloadMethod::Get,
                            request.body, request.sink ? DownloadBuffer::Streamed : DownloadBuffer::Whole);
        if (download) own.emplace(std::move(*download), request, fetched);
    } else {
        network = NetworkTransfer::start(request.url);
    }
    Transfer* transfer = own ? static_cast<Transfer*>(&*own) : network.get();
    if (transfer) {
        const WaitEnd end = waitForTransfer(*transfer, request, fetched);
        const DownloadStatus::Reading& reading = end.reading;
        const bool delivered = reading.finished || end.enough || request.want == FetchWant::Answer;
        // An address that announced its length has answered, even before its first bytes came.
        const bool answered =
            reading.received > 0 || (request.want == FetchWant::Answer && reading.total > 0);
        if (!end.abandoned && !fetched.cancelled && reading.code == 0 && (answered || request.post) &&
            delivered && !failed(fetched.sinkError)) {
            fetched.error = Error::None;
            fetched.received = reading.received;
            if (request.want == FetchWant::Data && !request.sink) {
                fetched.data = own ? own->take() : network->take(uint32_t(reading.received));
                // The stream's block is the data: a stream that would not give it up delivered nothing.
                if (network && fetched.data.size() < reading.received) fetched = {};
            }
            if (!failed(fetched.error)) fetched.fileName = inetFilePart(request.url);
        } else if (ranOutOfRoom(reading.code)) {
            fetched.error = Error::OutOfMemory;
        }
    }
    network.reset();
    cursSet(before);
    return fetched;
}

void inetFetchRelease() { state.network.reset(); }

Probed inetProbe(std::string_view url, uint32_t timeoutMs) {
    const Fetched fetched = inetFetch({.url = url, .timeoutMs = timeoutMs, .want = FetchWant::Answer});
    if (!failed(fetched.error)) return {Error::None, ProbeAnswer::Answers};
    if (fetched.cancelled) return {Error::None, ProbeAnswer::Silent};
    return {fetched.error, ProbeAnswer::None};
}

std::string inetFilePart(std::string_view urlOrPath) {
    // A URL without a path ends in its host and user part, whose password must not be shown.
    const std::string shown = urlWithoutPassword(urlOrPath);
    const size_t separator = findLastPathSeparator(shown);
    return separator == std::string::npos ? shown : shown.substr(separator + 1);
}

}  // namespace loom
