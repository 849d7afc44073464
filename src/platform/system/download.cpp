#include "platform/system/download.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include "platform/qt/application.h"
#include "platform/qt/input_queue.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kFileScheme = "file:";
constexpr std::array<std::string_view, 3> kCarriedSchemes = {"http:", "https:", kFileScheme};
/// How long a wait on an injected clock looks for real before it lets the clock move on.
constexpr int kInjectedLookMs = 10;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(uint8_t(text[i])) != prefix[i]) return false;
    }
    return true;
}

QNetworkAccessManager& network() {
    // A child of the application, so that it goes before the application does.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        ensureQtApplication();
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *manager;
}

/// The host path that a file URL names.
std::optional<std::string> hostPathOfFileUrl(std::string_view url) {
    std::string_view rest = url.substr(kFileScheme.size());
    while (rest.starts_with('/')) rest.remove_prefix(1);
    const QByteArray decoded =
        QByteArray::fromPercentEncoding(QByteArray(rest.data(), qsizetype(rest.size())));
    const std::string path(decoded.constData(), size_t(decoded.size()));
    if (pathHasDrive(path)) {
        std::string drivePath = path;
        std::replace(drivePath.begin(), drivePath.end(), '/', '\\');
        return pathToHost(drivePath);
    }
    return "/" + toUtf8(path);
}

}  // namespace

struct Download::Transfer {
    QPointer<QNetworkReply> reply;
    QByteArray pending;
    DownloadProgress progress;

    void takeIn(const QByteArray& bytes) {
        pending.append(bytes);
        progress.received += uint64_t(bytes.size());
        ++progress.reports;
    }

    /// The length that the headers announce, which Qt reports before the body.
    void noteLength() {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && !progress.total) {
            progress.total = length.toULongLong();
            ++progress.reports;
        }
    }

    void finish(Error error) {
        progress.finished = true;
        progress.error = error;
        if (!progress.total) progress.total = progress.received;
        ++progress.reports;
    }

    void watch(QNetworkReply* watched) {
        reply = watched;
        QObject::connect(watched, &QNetworkReply::metaDataChanged, watched, [this] { noteLength(); });
        QObject::connect(watched, &QNetworkReply::readyRead, watched, [this] {
            noteLength();
            takeIn(reply->readAll());
        });
        QObject::connect(watched, &QNetworkReply::finished, watched, [this] {
            takeIn(reply->readAll());
            const QNetworkReply::NetworkError error = reply->error();
            finish(error == QNetworkReply::NoError                  ? Error::None
                   : error == QNetworkReply::OperationCanceledError ? Error::Cancelled
                                                                    : Error::ReadFailed);
        });
    }

    void readFile(std::string_view url) {
        const std::optional<std::string> hostPath = hostPathOfFileUrl(url);
        QFile file(hostPath ? QString::fromStdString(*hostPath) : QString());
        if (!hostPath || !file.open(QIODevice::ReadOnly)) return finish(Error::ReadFailed);
        takeIn(file.readAll());
        finish(file.error() == QFileDevice::NoError ? Error::None : Error::ReadFailed);
    }

    void release() {
        if (!reply) return;
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
        reply = nullptr;
    }
};

bool downloadCarries(std::string_view url) {
    return std::any_of(kCarriedSchemes.begin(), kCarriedSchemes.end(),
                       [&](std::string_view scheme) { return startsWithNoCase(url, scheme); });
}

Result<Download> Download::start(std::string_view url, DownloadMethod method, ByteView body) {
    if (!downloadCarries(url)) return Error::BadFileName;
    auto transfer = std::make_unique<Transfer>();
    if (startsWithNoCase(url, kFileScheme)) {
        transfer->readFile(url);
        return Download(std::move(transfer));
    }

    const QUrl address(QString::fromStdString(toUtf8(url)));
    if (!address.isValid() || address.host().isEmpty()) return Error::BadFileName;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (method == DownloadMethod::Post) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        const QByteArray data(reinterpret_cast<const char*>(body.data()), qsizetype(body.size()));
        transfer->watch(network().post(request, data));
    } else {
        transfer->watch(network().get(request));
    }
    return Download(std::move(transfer));
}

Download::Download(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
Download::Download(Download&&) noexcept = default;
Download& Download::operator=(Download&&) noexcept = default;

Download::~Download() {
    if (transfer_) transfer_->release();
}

DownloadProgress Download::progress() const { return transfer_->progress; }

void Download::wait(int milliseconds) {
    const uint64_t seen = transfer_->progress.reports;
    const auto happened = [&] { return transfer_->progress.reports != seen || transfer_->progress.finished; };
    pumpQt();
    if (happened()) return;
    if (clockIsInjected()) {
        waitForQtEvent(kInjectedLookMs);
        if (!happened()) clockSleep(uint32_t(std::max(milliseconds, 0)));
        return;
    }
    const uint64_t end = tickCount64() + uint64_t(std::max(milliseconds, 0));
    for (uint64_t now = tickCount64(); now < end && !happened(); now = tickCount64())
        waitForQtEvent(int(end - now));
}

void Download::abort() {
    if (transfer_->progress.finished) return;
    transfer_->release();
    transfer_->finish(Error::Cancelled);
}

Bytes Download::take() {
    QByteArray& pending = transfer_->pending;
    Bytes bytes(pending.begin(), pending.end());
    pending.clear();
    return bytes;
}

}  // namespace loom
