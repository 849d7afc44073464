#include "platform/system/download.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>
#include <cctype>
#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qt/application.h"
#include "platform/qt/input_queue.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kFileScheme = "file:";
constexpr std::string_view kLocalHostName = "localhost";
constexpr std::string_view kLocalHost = "//localhost/";
constexpr std::array<std::string_view, 3> kCarriedSchemes = {"http:", "https:", kFileScheme};
/// How long a wait on an injected clock looks for real before it lets the clock move on.
constexpr int kInjectedLookMs = 10;
/// How long a transfer on an injected clock waits for real for the other side's first answer, counted from
/// its start. Until that comes, its silence may be only a busy machine, and the injected time would run out
/// long before it.
constexpr uint64_t kInjectedAnswerUs = 20'000'000;
/// What an announced length may make a transfer set aside at once.
constexpr uint64_t kMostReservedBytes = 256 * 1024 * 1024;
/// What a take of a taken transfer reads at most: little enough for the bytes to pass through the cache.
constexpr qint64 kTakenPiece = 1024 * 1024;
/// How much a streamed or taken transfer lets wait for its taker before it holds the other side back.
constexpr qint64 kStreamedReadBuffer = 16 * 1024 * 1024;
/// HTTP statuses from this on mean that the address did not give what was asked.
constexpr int kFirstErrorStatus = 400;
/// Statuses below this are told ahead of the answer; Qt takes one that it does not know (103) for the last.
constexpr int kFirstFinalStatus = 200;
/// Statuses from this on, below the errors, send the asker elsewhere: what comes with them is a page of
/// their own, not what the address holds.
constexpr int kFirstRedirectStatus = 300;
/// The header that names the coding of a reply's body, which overrides its Content-Length.
constexpr char kTransferCoding[] = "Transfer-Encoding";
/// The header that names how the body was coded; Qt undoes the codings below, and hands any other over as
/// it came.
constexpr char kContentCoding[] = "Content-Encoding";
constexpr std::string_view kNoCoding = "identity";
constexpr std::array<std::string_view, 5> kUndoneCodings = {kNoCoding, "gzip", "deflate", "br", "zstd"};
constexpr std::string_view kChunkedCoding = "chunked";
constexpr char kLengthHeader[] = "Content-Length";
/// Part of what the address holds, which only a request for a part may be answered with; a transfer asks
/// for the whole.
constexpr int kPartialContentStatus = 206;

struct DownloadLimits {
    uint64_t wholeMost = kWholeDownloadMost;
    uint64_t answerPatienceUs = kInjectedAnswerUs;
} limits;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(uint8_t(text[i])) != prefix[i]) return false;
    }
    return true;
}

/// The text without the blanks around it.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

bool equalNoCase(std::string_view text, std::string_view lowerCase) {
    return text.size() == lowerCase.size() && startsWithNoCase(text, lowerCase);
}

/// The values of a header that came more than once, or that lists several, as Qt joins them: by commas.
std::vector<std::string_view> headerValues(const QByteArray& header) {
    std::vector<std::string_view> values;
    std::string_view rest(header.constData(), size_t(header.size()));
    for (size_t comma = rest.find(','); !rest.empty(); comma = rest.find(',')) {
        if (const std::string_view value = trimmed(rest.substr(0, comma)); !value.empty())
            values.push_back(value);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return values;
}

/// Whether the body of a reply with these codings comes to the taker as the address holds it: no
/// content coding, or one that Qt undoes, and no transfer coding but the chunks that Qt takes apart. A
/// coding that Qt does not know, or a second one over the first, would hand over the coded bytes.
bool codingsAreUndone(const QByteArray& contentCoding, const QByteArray& transferCoding) {
    const std::vector<std::string_view> content = headerValues(contentCoding);
    const bool contentUndone =
        content.empty() || (content.size() == 1 && std::any_of(kUndoneCodings.begin(), kUndoneCodings.end(),
                                                               [&](std::string_view undone) {
                                                                   return equalNoCase(content[0], undone);
                                                               }));
    const std::vector<std::string_view> transfer = headerValues(transferCoding);
    return contentUndone && std::all_of(transfer.begin(), transfer.end(), [](std::string_view coding) {
               return equalNoCase(coding, kChunkedCoding) || equalNoCase(coding, kNoCoding);
           });
}

/// Whether the reply's Content-Length tells the body's length plainly: when it came more than once, its
/// values agree, and a length that Qt reads to is all digits. Qt reads to the first of several, and takes a
/// sign before the digits ("+3"); a body of another length would be cut or run on. One that Qt cannot read at
/// all it ignores, and reads to the end of the reply.
bool lengthIsPlain(const QByteArray& header, bool readByQt) {
    const std::vector<std::string_view> lengths = headerValues(header);
    return std::all_of(lengths.begin(), lengths.end(), [&](std::string_view length) {
        return length == lengths.front() &&
               (!readByQt ||
                std::all_of(length.begin(), length.end(), [](char c) { return std::isdigit(uint8_t(c)); }));
    });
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

/// Two hexadecimal digits at the start of the text, as the byte they spell.
std::optional<char> escapedByte(std::string_view digits) {
    uint8_t byte = 0;
    if (digits.size() < 2 ||
        std::from_chars(digits.data(), digits.data() + 2, byte, 16).ptr != digits.data() + 2)
        return std::nullopt;
    return char(byte);
}

bool isUtf8(std::string_view bytes) {
    const QByteArray given(bytes.data(), qsizetype(bytes.size()));
    return QString::fromUtf8(given).toUtf8() == given;
}

/// What a file URL's path spells, in the program's form and in the host's. Its own characters are the
/// program's. A run of escaped bytes is the UTF-8 of a host name, as the program's own file URLs and the
/// desktop's spell it, unless it is no UTF-8: then it is the program's own bytes. A "%" that two
/// hexadecimal digits do not follow is itself.
struct FileUrlPath {
    std::string program;
    std::string host;
};

FileUrlPath decodeFileUrlPath(std::string_view encoded) {
    FileUrlPath path;
    std::string escaped;
    std::string plain;
    const auto endRun = [&] {
        if (isUtf8(escaped)) {
            path.program += nameFromHost(escaped);
            path.host += escaped;
        } else {
            path.program += escaped;
            path.host += toUtf8(escaped);
        }
        path.program += plain;
        path.host += toUtf8(plain);
        escaped.clear();
        plain.clear();
    };
    for (size_t at = 0; at < encoded.size(); ++at) {
        const std::optional<char> byte =
            encoded[at] == '%' ? escapedByte(encoded.substr(at + 1)) : std::optional<char>();
        if (!byte) {
            plain += encoded[at];
            continue;
        }
        if (!plain.empty()) endRun();
        escaped += *byte;
        at += 2;
    }
    endRun();
    return path;
}

/// Whether the host part of a file URL names this machine: none, "localhost", or a drive written where the
/// host stands (file://C:/x).
bool isOwnFileHost(std::string_view host) {
    if (host.empty() || (host.size() == kLocalHostName.size() && startsWithNoCase(host, kLocalHostName)))
        return true;
    return host.size() == 2 && std::isalpha(uint8_t(host[0])) && (host[1] == ':' || host[1] == '|');
}

/// The host path that a file URL names; "localhost" is the machine's own, as no host is. A file of another
/// machine (file://server/share/x) has none here.
std::optional<std::string> hostPathOfFileUrl(std::string_view url) {
    std::string_view rest = url.substr(kFileScheme.size());
    if (rest.starts_with("//")) {
        const std::string_view host = rest.substr(2, rest.find('/', 2) - 2);
        if (!isOwnFileHost(host)) return std::nullopt;
    }
    if (startsWithNoCase(rest, kLocalHost)) rest.remove_prefix(kLocalHost.size());
    while (rest.starts_with('/')) rest.remove_prefix(1);
    const FileUrlPath path = decodeFileUrlPath(rest);
    // An escaped NUL would end the path there, and name another file than the URL does.
    if (path.program.find('\0') != std::string::npos || path.host.find('\0') != std::string::npos)
        return std::nullopt;
    if (pathHasDrive(path.program)) {
        std::string drivePath = path.program;
        std::replace(drivePath.begin(), drivePath.end(), '/', '\\');
        return pathToHost(drivePath);
    }
    return "/" + path.host;
}

/// The file of data at the host path, open for reading; none for anything else. Opening a pipe would wait
/// for a writer for good, and a device or a folder has no end or no bytes to give.
std::unique_ptr<QFile> openFileOfData(const std::string& hostPath) {
    const int descriptor = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return nullptr;
    struct stat facts = {};
    auto file = std::make_unique<QFile>();
    if (fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode) ||
        !file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return nullptr;
    }
    return file;
}

}  // namespace

struct Download::Transfer {
    QPointer<QNetworkReply> reply;
    Bytes pending;
    DownloadProgress progress;
    /// The other side has sent its headers, or the transfer has ended.
    bool answered = false;
    DownloadBuffer buffer = DownloadBuffer::Whole;
    /// The file that a file URL names, while what it holds is still to be read.
    std::unique_ptr<QFile> file;
    /// How a reply ended whose last bytes a streamed transfer has not yet taken.
    std::optional<Error> endOfReply;
    /// On an injected clock: until when, in real time, a wait waits for the other side's first answer.
    uint64_t answerDeadlineUs = machineMicroseconds() + limits.answerPatienceUs;

    void takeIn(ByteView bytes) {
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        progress.received += bytes.size();
        ++progress.reports;
    }

    /// Straight into the pending bytes, which grow as a vector does. A streamed transfer takes no more than
    /// its buffer holds: the rest waits in the reply, which then holds the other side back.
    void readAvailable() {
        if (!reply) return;
        if (buffer == DownloadBuffer::Taken) {
            if (reply->bytesAvailable() > 0) ++progress.reports;
            return;
        }
        qint64 available = reply->bytesAvailable();
        if (buffer == DownloadBuffer::Streamed)
            available = std::min<qint64>(available, kStreamedReadBuffer - qint64(pending.size()));
        if (available <= 0) return;
        const size_t start = pending.size();
        if (buffer == DownloadBuffer::Whole && start + uint64_t(available) > limits.wholeMost)
            return failForRoom();
        try {
            if (pending.capacity() < start + size_t(available))
                pending.reserve(std::max(pending.capacity() * 2, start + size_t(available)));
            pending.resize(start + size_t(available));
        } catch (const std::bad_alloc&) {
            // This runs inside a slot of the reply, which no exception may leave.
            return failForRoom();
        }
        const qint64 got = reply->read(reinterpret_cast<char*>(pending.data() + start), available);
        pending.resize(start + size_t(std::max<qint64>(got, 0)));
        progress.received += uint64_t(std::max<qint64>(got, 0));
        ++progress.reports;
    }

    /// The HTTP status of the reply's last headers; none for a file or before any came.
    std::optional<int> httpStatus() const {
        if (!reply) return std::nullopt;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
    }

    /// Headers that come ahead of the answer or send the asker elsewhere. Qt goes on to where a redirect
    /// leads, and the headers from there follow; headers that are still such when the reply ends, as those of
    /// a redirect that it does not follow, "not modified" or early hints, end it without the data.
    bool holdsNoAnswer() const {
        const std::optional<int> status = httpStatus();
        return status && (*status < kFirstFinalStatus ||
                          (*status >= kFirstRedirectStatus && *status < kFirstErrorStatus));
    }

    /// An error page, or a part, is no data: the transfer fails at its headers. Otherwise takes the length
    /// that they announce, which Qt reports before the body; a redirect's length is that of its own page, and
    /// neither is taken. False when the transfer has ended or its headers hold no answer.
    bool noteHeaders() {
        answered = true;
        if (progress.finished) return false;
        if (const std::optional<int> status = httpStatus();
            status && (*status >= kFirstErrorStatus || *status == kPartialContentStatus)) {
            release();
            finish(Error::ReadFailed);
            return false;
        }
        if (holdsNoAnswer()) return false;
        if (!codingsAreUndone(reply->rawHeader(kContentCoding), reply->rawHeader(kTransferCoding)) ||
            !lengthIsPlain(reply->rawHeader(kLengthHeader),
                           reply->header(QNetworkRequest::ContentLengthHeader).isValid())) {
            release();
            finish(Error::ReadFailed);
            return false;
        }
        // A coded transfer, such as one in chunks, tells its length by its coding, whatever a Content-Length
        // beside it says.
        const QVariant length = reply->hasRawHeader(kTransferCoding)
                                    ? QVariant()
                                    : reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && !progress.total) {
            progress.total = length.toULongLong();
            if (buffer == DownloadBuffer::Whole && *progress.total > limits.wholeMost) {
                failForRoom();
                return false;
            }
            // The announced length is only a hint: a server may send less, and a liar more.
            if (buffer == DownloadBuffer::Whole) {
                pending.reserve(size_t(std::min<uint64_t>(*progress.total, kMostReservedBytes)));
                adviseLargePages(pending.data(), pending.capacity());
            }
            ++progress.reports;
        }
        return true;
    }

    /// A whole transfer that brings more than it keeps would only fill memory before it fails.
    void failForRoom() {
        release();
        pending = {};
        progress.total.reset();
        finish(Error::OutOfMemory);
    }

    /// A transfer that ended whole has told its length by its end, whatever it announced; one that failed
    /// without announcing it has told none, since more may have been meant to come.
    void finish(Error error) {
        answered = true;
        progress.finished = true;
        progress.error = error;
        if (error == Error::None) progress.total = progress.received;
        ++progress.reports;
    }

    void watch(QNetworkReply* watched) {
        reply = watched;
        // Without a bound the reply keeps whatever a fast sender sends, however slowly it is taken.
        if (buffer != DownloadBuffer::Whole) watched->setReadBufferSize(kStreamedReadBuffer);
        QObject::connect(watched, &QNetworkReply::metaDataChanged, watched, [this] { noteHeaders(); });
        QObject::connect(watched, &QNetworkReply::readyRead, watched, [this] {
            if (noteHeaders()) readAvailable();
        });
        QObject::connect(watched, &QNetworkReply::finished, watched, [this] {
            if (holdsNoAnswer()) {
                release();
                return finish(Error::ReadFailed);
            }
            readAvailable();
            if (!reply) return;  // It brought more than the transfer keeps.
            const QNetworkReply::NetworkError error = reply->error();
            endOfReply = error == QNetworkReply::NoError                  ? Error::None
                         : error == QNetworkReply::OperationCanceledError ? Error::Cancelled
                                                                          : Error::ReadFailed;
            finishOnceAllIsTaken();
        });
    }

    /// The transfer ends once the reply has ended and none of its bytes wait in it.
    void finishOnceAllIsTaken() {
        if (!endOfReply || progress.finished || (reply && reply->bytesAvailable() > 0)) return;
        finish(*endOfReply);
    }

    /// Bytes of a taken transfer that wait in the reply have come, though no new ones came since.
    bool waitsToBeTaken() const {
        return buffer == DownloadBuffer::Taken && reply && reply->bytesAvailable() > 0;
    }

    /// A taken transfer reads at most a piece of what waits in the reply at each take, into room that the
    /// taker uses again, so that the bytes pass through memory that is already mapped.
    void readPiece(Bytes& into) {
        const qint64 available = reply ? std::min(reply->bytesAvailable(), kTakenPiece) : 0;
        if (available > 0) {
            into.resize(size_t(available));
            const qint64 got = reply->read(reinterpret_cast<char*>(into.data()), available);
            into.resize(size_t(std::max<qint64>(got, 0)));
            progress.received += into.size();
        }
        finishOnceAllIsTaken();
    }

    /// After a take, a streamed transfer goes on with what waits in the reply.
    void refill() {
        readFilePiece(kStreamedReadBuffer);
        readAvailable();
        finishOnceAllIsTaken();
    }

    /// A whole file is read at once; a streamed or taken one a piece at each take.
    void readFile(std::string_view url) {
        const std::optional<std::string> hostPath = hostPathOfFileUrl(url);
        if (hostPath) file = openFileOfData(*hostPath);
        if (!file) return finish(Error::ReadFailed);
        answered = true;
        progress.total = uint64_t(file->size());
        if (buffer != DownloadBuffer::Whole) return;
        if (*progress.total > limits.wholeMost) {
            file.reset();
            return failForRoom();
        }
        readFilePiece(std::numeric_limits<qint64>::max());
    }

    void readFilePiece(qint64 most) {
        if (!file) return;
        const QByteArray piece = file->read(std::min(most, file->bytesAvailable()));
        takeIn({reinterpret_cast<const uint8_t*>(piece.constData()),
                size_t(std::max<qsizetype>(piece.size(), 0))});
        if (piece.size() > 0 && file->bytesAvailable() > 0) return;
        finish(file->error() == QFileDevice::NoError ? Error::None : Error::ReadFailed);
        file.reset();
    }

    void release() {
        if (!reply) return;
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
        reply = nullptr;
    }
};

void setWholeDownloadLimitForTesting(uint64_t bytes) { limits.wholeMost = bytes; }

uint64_t setAnswerPatienceForTesting(uint64_t microseconds) {
    return std::exchange(limits.answerPatienceUs, microseconds);
}

bool downloadCarries(std::string_view url) {
    return std::any_of(kCarriedSchemes.begin(), kCarriedSchemes.end(),
                       [&](std::string_view scheme) { return startsWithNoCase(url, scheme); });
}

Result<Download> Download::start(std::string_view url, DownloadMethod method, ByteView body,
                                 DownloadBuffer buffer) {
    if (!downloadCarries(url)) return Error::BadFileName;
    auto transfer = std::make_unique<Transfer>();
    transfer->buffer = buffer;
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
    const auto happened = [&] {
        return transfer_->progress.reports != seen || transfer_->progress.finished ||
               transfer_->file != nullptr || transfer_->waitsToBeTaken();
    };
    pumpQt();
    if (happened()) return;
    if (clockIsInjected()) {
        // The bound holds for the transfer, not for each wait: a side that never answers would otherwise
        // hold every step of its waiter for the whole bound, and its time-out would never come.
        do {
            waitForQtEvent(kInjectedLookMs);
        } while (!happened() && !transfer_->answered && machineMicroseconds() < transfer_->answerDeadlineUs);
        if (!happened()) clockSleep(uint32_t(std::max(milliseconds, 0)));
        return;
    }
    const uint64_t end = tickCount64() + uint64_t(std::max(milliseconds, 0));
    for (uint64_t now = tickCount64(); now < end && !happened(); now = tickCount64())
        waitForQtEvent(int(end - now));
}

void Download::abort() {
    if (transfer_->progress.finished) return;
    transfer_->file.reset();
    transfer_->release();
    transfer_->finish(Error::Cancelled);
}

Bytes Download::take() {
    Bytes taken;
    takeInto(taken);
    return taken;
}

void Download::takeInto(Bytes& into) {
    into.clear();
    Transfer& transfer = *transfer_;
    if (transfer.buffer == DownloadBuffer::Taken && transfer.pending.empty()) {
        if (!transfer.file) return transfer.readPiece(into);
        transfer.readFilePiece(kTakenPiece);
    }
    std::swap(into, transfer.pending);
    if (transfer.buffer == DownloadBuffer::Streamed) transfer.refill();
}

}  // namespace loom
