#include "components/services/url_fetch.h"

#include <optional>

#include "components/services/download_status.h"
#include "core/alerts/alerts.h"
#include "core/files/file_ref.h"
#include "core/files/net_profile.h"
#include "core/input/input_queries.h"
#include "core/time/timer_tasks.h"
#include "core/time/wait_cursor.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/system/clock.h"
#include "platform/system/download.h"
#include "platform/system/paths.h"
#include "toolkit/cursors/cursors.h"

namespace loom {
namespace {

/// How long one step of the wait sleeps at most: input wakes it sooner, so this only bounds how late a
/// time-out is seen.
constexpr int kWaitStepMs = 250;

TransferCode codeOf(Error error) { return TransferCode(error); }

/// Hands what the transfer did since the last look to the status object, as the transfer's reports.
class TransferReports {
public:
    TransferReports(Download& download, DownloadStatus& status) : download_(download), status_(status) {}

    void pass(NetProfTransfer& profile) {
        const DownloadProgress now = download_.progress();
        const uint32_t bytes = uint32_t(now.received - last_.received);
        if (bytes != 0 || now.total != last_.total) {
            status_.progress(codeOf(now.error), uint32_t(now.total.value_or(0)), bytes);
            profile.progress(bytes);
        }
        if (now.finished && !last_.finished) status_.finished(codeOf(now.error));
        last_ = now;
    }

private:
    Download& download_;
    DownloadStatus& status_;
    DownloadProgress last_;
};

bool userCancels() { return utilUserBreak() || utilEscPressed({}); }

/// Whether the user wants to go on waiting for a transfer that has fallen silent.
bool keepWaiting(const DownloadStatus::Reading& reading, std::string_view url) {
    const AlertAnswer answer =
        reading.total == 0
            ? alertShow(Alert::DownloadSilent, url)
            : alertShow(Alert::DownloadStalled, int64_t(reading.received), int64_t(reading.total), url);
    cursSet(CursorCode::Hourglass);
    return answer == AlertAnswer::First;
}

struct WaitEnd {
    DownloadStatus::Reading reading;
    bool abandoned = false;
    bool enough = false;  ///< The caller's share of the data has come.
};

/// Hands what came to the request's sink; false once it refused them.
bool passToSink(Download& download, const FetchRequest& request, Fetched& fetched) {
    if (!request.sink || failed(fetched.sinkError)) return !failed(fetched.sinkError);
    const Bytes came = download.take();
    if (!came.empty()) fetched.sinkError = request.sink(came);
    return !failed(fetched.sinkError);
}

WaitEnd waitForTransfer(Download& download, const FetchRequest& request, Fetched& fetched) {
    DownloadStatus status;
    const bool asksWhenSilent = request.timeoutMs == 0 && request.silenceLimitMs == 0;
    status.setInterval(asksWhenSilent ? kFetchSilenceMs : 0);
    TransferReports reports(download, status);
    NetProfTransfer profile(NetSource::External, std::string(request.url));
    const WaitCursor busy;
    const uint64_t start = tickCount64();
    uint64_t lastData = start;

    WaitEnd end;
    DownloadStatus::Reading& reading = end.reading;
    for (;;) {
        download.wait(kWaitStepMs);
        if (!passToSink(download, request, fetched)) break;
        reports.pass(profile);
        const uint32_t before = reading.received;
        reading.silent = false;
        status.read(reading);
        fetched.cancelled = reading.silent;
        if (reading.received > before) {
            waitCursorTick();
            lastData = tickCount64();
        }
        if (reading.finished || reading.code != 0) {
            (void)passToSink(download, request, fetched);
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
            status.setInterval(kFetchSilenceMs);
            fetched.cancelled = false;
        }
        (void)taskPoll(kRuntimeTaskMask);
        screenFlushUpdates();
    }
    download.abort();
    return end;
}

}  // namespace

Fetched inetFetch(const FetchRequest& request) {
    Fetched fetched;
    if (request.url.empty() || request.url.size() > kMaxUrlLength) return fetched;
    const CursorCode before = cursSet(CursorCode::Hourglass);

    Result<Download> download =
        Download::start(request.url, request.post ? DownloadMethod::Post : DownloadMethod::Get, request.body,
                        request.sink ? DownloadBuffer::Streamed : DownloadBuffer::Whole);
    if (download) {
        const WaitEnd end = waitForTransfer(*download, request, fetched);
        const DownloadStatus::Reading& reading = end.reading;
        const bool delivered = reading.finished || end.enough || request.want == FetchWant::Answer;
        // An address that announced its length has answered, even before its first bytes came.
        const bool answered =
            reading.received > 0 || (request.want == FetchWant::Answer && reading.total > 0);
        if (!end.abandoned && !fetched.cancelled && reading.code == 0 && (answered || request.post) &&
            delivered && !failed(fetched.sinkError)) {
            fetched.error = Error::None;
            fetched.received = reading.received;
            if (request.want == FetchWant::Data && !request.sink) fetched.data = download->take();
            fetched.fileName = inetFilePart(request.url);
        }
    }
    cursSet(before);
    return fetched;
}

Probed inetProbe(std::string_view url, uint32_t timeoutMs) {
    const Fetched fetched = inetFetch({.url = url, .timeoutMs = timeoutMs, .want = FetchWant::Answer});
    if (!failed(fetched.error)) return {Error::None, ProbeAnswer::Answers};
    if (fetched.cancelled) return {Error::None, ProbeAnswer::Silent};
    return {fetched.error, ProbeAnswer::None};
}

std::string inetFilePart(std::string_view urlOrPath) {
    const size_t separator = findLastPathSeparator(urlOrPath);
    return std::string(separator == std::string_view::npos ? urlOrPath : urlOrPath.substr(separator + 1));
}

}  // namespace loom
