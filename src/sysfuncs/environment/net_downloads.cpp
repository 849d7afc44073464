#include "sysfuncs/environment/net_downloads.h"

#include <map>
#include <memory>

#include "components/services/url_fetch.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/files/net_profile.h"
#include "core/text/strings.h"
#include "core/text/url.h"
#include "core/time/timer_tasks.h"
#include "platform/system/download.h"
#include "platform/system/machine.h"
#include "sysfuncs/environment/download_file.h"
#include "sysfuncs/general/text_files.h"
#include "sysfuncs/reporting.h"

namespace loom {
namespace {

/// Background transfers move on while the program looks at its queue; this often their bytes are
/// collected, so that a download is written even when the piece never asks after it.
constexpr uint32_t kCollectIntervalMs = 100;
constexpr uint16_t kCollectMask = kDefaultTaskMask | kRuntimeTaskMask;
constexpr std::string_view kDownloadsFolder = "downloads";
/// The name of a download whose address ends in no usable name.
constexpr std::string_view kUnnamedDownload = "download";
constexpr int32_t kAllDone = 100;

enum class Stage : uint8_t { Running, Written, Failed, Aborted };

struct BackgroundDownload {
    FileRef target;
    std::optional<Download> transfer;
    std::unique_ptr<NetProfTransfer> profile;
    /// What has come so far, until it is whole.
    std::optional<DownloadFile> file;
    DownloadProgress progress;
    Stage stage = Stage::Running;
};

struct DownloadsState {
    std::map<int32_t, BackgroundDownload> started;
    int32_t lastId = 0;
    TaskId collector = TaskId::None;
} downloads;

/// The last part of the address's path. Its query and fragment are no part of a file name, and a name
/// that would step out of the folder is not taken.
std::string fileNameOf(std::string_view url) {
    const std::string_view path = url.substr(0, url.find_first_of("?#"));
    std::string name = inetFilePart(path);
    if (name.empty() || name == "." || name == "..") name = kUnnamedDownload;
    return name;
}

Result<FileRef> targetOf(std::string_view url, std::optional<std::string_view> folder) {
    FileRef place = fileRefFromFolder(userFolder(UserFolder::Cache) + std::string(kDownloadsFolder));
    if (folder && !folder->empty()) {
        const Result<FileRef> named = scriptFileRef(*folder);
        if (!named) return named.error();
        place = fileRefFromFolder(strReplaceChar(fileRefGetPath(*named), '/', '\\'));
    }
    return fileRefWithName(place, fileNameOf(url));
}

void finish(BackgroundDownload& download, Error error) {
    download.transfer.reset();
    download.profile.reset();
    if (!failed(error)) error = download.file->finish();
    download.file.reset();
    download.stage = !failed(error)              ? Stage::Written
                     : error == Error::Cancelled ? Stage::Aborted
                                                 : Stage::Failed;
}

/// Writes away what came since the last look, and puts the file in its place once the transfer is over.
/// A disk that cannot take the bytes ends the transfer at once.
void collect(BackgroundDownload& download) {
    if (download.stage != Stage::Running || !download.transfer) return;
    download.progress = download.transfer->progress();
    const Bytes came = download.transfer->take();
    download.profile->progress(int64_t(came.size()));
    if (const Error error = download.file->append(came); failed(error)) {
        download.transfer->abort();
        return finish(download, error);
    }
    if (download.progress.finished) finish(download, download.progress.error);
}

bool anyRunning() {
    for (const auto& [id, download] : downloads.started)
        if (download.stage == Stage::Running) return true;
    return false;
}

TaskResult collectAll(TimerTask&) {
    for (auto& [id, download] : downloads.started) collect(download);
    if (anyRunning()) return TaskResult::Keep;
    downloads.collector = TaskId::None;
    return TaskResult::Finish;
}

BackgroundDownload* find(int32_t id) {
    const auto found = downloads.started.find(id);
    if (found == downloads.started.end()) return nullptr;
    collect(found->second);
    return &found->second;
}

}  // namespace

void netDownloadsStart() { netDownloadsEnd(); }

void netDownloadsEnd() {
    if (downloads.collector != TaskId::None) taskRemove(downloads.collector);
    downloads = {};
}

std::string netDownloadNow(std::string_view url) {
    if (!urlIsFetched(url)) return (void)reportIoStatus(Error::BadFileName), std::string();
    const Result<FileRef> target = targetOf(url, std::nullopt);
    if (!target) return (void)reportIoStatus(target.error()), std::string();
    Result<DownloadFile> file = DownloadFile::create(*target);
    if (!file) return (void)reportIoStatus(file.error()), std::string();
    const Fetched fetched =
        inetFetch({.url = url, .sink = [&](ByteView bytes) { return file->append(bytes); }});
    if (failed(fetched.sinkError)) return (void)reportIoStatus(fetched.sinkError), std::string();
    if (failed(fetched.error) || fetched.cancelled)
        return (void)reportIoStatus(Error::ReadFailed), std::string();
    if (failed(reportIoStatus(file->finish()))) return {};
    return fileRefGetPath(*target);
}

int32_t netDownloadBackground(std::string_view url, std::optional<std::string_view> folder) {
    if (!urlIsFetched(url)) return 0;
    Result<FileRef> target = targetOf(url, folder);
    if (!target) return 0;
    Result<DownloadFile> file = DownloadFile::create(*target);
    if (!file) return 0;
    Result<Download> transfer = Download::start(url, DownloadMethod::Get, {}, DownloadBuffer::Streamed);
    if (!transfer) return 0;

    const int32_t id = ++downloads.lastId;
    BackgroundDownload& download = downloads.started[id];
    download.target = std::move(*target);
    download.transfer.emplace(std::move(*transfer));
    download.file.emplace(std::move(*file));
    download.profile = std::make_unique<NetProfTransfer>(NetSource::External, std::string(url));
    if (downloads.collector == TaskId::None)
        downloads.collector =
            taskAdd({.callback = collectAll, .interval = kCollectIntervalMs, .mask = kCollectMask});
    return id;
}

int32_t netDownloadPercent(int32_t id) {
    const BackgroundDownload* download = find(id);
    // A number that names no download, such as the 0 of one that could not start, is done, so that a
    // script waiting for 100 goes on and finds the error.
    if (!download) return kAllDone;
    if (download->stage == Stage::Written) return kAllDone;
    const std::optional<uint64_t> total = download->progress.total;
    if (!total || *total == 0) return 0;
    // Written only once whole, so a running download is never done.
    return int32_t(std::min<uint64_t>(download->progress.received * kAllDone / *total, kAllDone - 1));
}

int32_t netDownloadError(int32_t id) {
    const BackgroundDownload* download = find(id);
    if (!download) return kNetDownloadUnknown;
    switch (download->stage) {
    case Stage::Failed: return kNetDownloadFailed;
    case Stage::Aborted: return kNetDownloadAborted;
    default: return 0;
    }
}

std::string netDownloadName(int32_t id) {
    const BackgroundDownload* download = find(id);
    return download && download->stage == Stage::Written ? fileRefGetPath(download->target) : std::string();
}

void netDownloadAbort(int32_t id) {
    BackgroundDownload* download = find(id);
    if (!download || download->stage != Stage::Running) return;
    download->transfer->abort();
    finish(*download, Error::Cancelled);
}

}  // namespace loom
