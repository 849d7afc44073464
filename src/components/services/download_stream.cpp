// DownloadStream: a URL read as a stream. The stream drives the networking service itself: the service writes
// what comes into a memory stream of the host and reports to the download stream through a relay that does
// not own it, and a reader waits, keeping the transfer going, only until the bytes it asks for are there.
// What came stays with the stream once the transfer ends, until a reader takes it.
#include "components/services/download_stream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "components/core/kov_core.h"
#include "components/host/host_classes.h"
#include "core/files/file_ref.h"
#include "core/files/net_profile.h"
#include "core/input/input_queries.h"
#include "core/memory.h"
#include "core/time/wait_cursor.h"
#include "platform/system/clock.h"
#include "platform/system/download.h"
#include "platform/system/shared_library.h"
#include "toolkit/cursors/cursors.h"

namespace loom {
namespace {

/// A transfer that brings nothing for this long has failed.
constexpr uint32_t kSilenceLimitMs = 10000;
/// How long a wait rests after a pass that brought nothing.
constexpr uint32_t kQuietPassMs = 10;
/// The memory stream that the service fills starts this large, and grows in steps of `kBufferGrowBy`.
constexpr uint32_t kBufferSize = 3 * 1024 * 1024;
constexpr uint32_t kBufferGrowBy = 1024;

constexpr int64_t kTotalUnknown = -1;
/// The second mode value that a stream holds until a reader opens it, and that `urlOpenStream` opens it with.
constexpr int32_t kDownloadSecondMode = 2;

struct StreamFields {
    int32_t mode = KOV_STREAM_READ;
    int32_t secondMode = kDownloadSecondMode;
    bool open = false;
    uint32_t position = 0;
    int32_t option = 0;
    std::optional<std::string> url;
    /// What came, once the transfer objects have handed it back; owned.
    MemHandle data;
    // The transfer: the service, its idle interface, and the memory stream it fills.
    KovPtr<KovNetworking> network;
    KovPtr<KovNetworkIdle> idle;
    KovPtr<KovStream2> buffer;
    KovPtr<KovMemoryStreamSetup> bufferSetup;
    bool timedOut = false;
    bool servicing = false;  ///< While the service has its time.
    uint32_t startTime = 0;
    uint32_t lastData = 0;
    KovResult status = KOV_OK;
    bool finished = false;
    int64_t total = kTotalUnknown;
    uint32_t received = 0;
    std::optional<NetProfTransfer> profile;
    /// What the service reports to; see `TransferRelay`.
    KovPtr<KovTransferStatus> relay;

    StreamFields() = default;
    StreamFields(const StreamFields&) = delete;
    StreamFields& operator=(const StreamFields&) = delete;
    ~StreamFields();
};

StreamFields& fieldsOf(const void* self) { return hostFields<StreamFields>(self); }

bool totalKnown(const StreamFields& stream) { return stream.total != kTotalUnknown; }

// What the networking service reports while it transfers.

void transferBegins(StreamFields& stream, int32_t code) {
    stream.finished = false;
    stream.status = code;
    stream.startTime = stream.lastData = tickCount();
    stream.received = 0;
    stream.profile.reset();
    if (stream.url) stream.profile.emplace(NetSource::PlugIn, *stream.url);
}

void transferEnds(StreamFields& stream, int32_t code) {
    stream.finished = true;
    stream.status = code;
    stream.lastData = tickCount();
    stream.profile.reset();
    // A transfer that never announced its length has now told it.
    if (!totalKnown(stream) && code == KOV_OK) stream.total = stream.received;
}

void transferData(StreamFields& stream, int32_t code, uint32_t total, uint32_t bytes) {
    stream.status = code;
    stream.received += bytes;
    // The service reports 0 until the other side has announced the length.
    if (total != 0) stream.total = total;
    if (bytes > 0) stream.lastData = tickCount();
    if (stream.profile) stream.profile->progress(bytes);
}

/// The status object that the stream hands the service. It passes each report on to the stream while the
/// stream lives, but holds no reference to it: the stream owns the service, so a reader that lets the
/// stream go while its transfer still runs ends the stream, and with it the service and the transfer.
/// The service's questions (`KovStreamReadAhead`) are asked through its second face, which holds no
/// reference to the stream either: a service that kept the stream's own would keep it, and so itself.
struct TransferRelay {
    KovTransferStatus face;
    KovStreamReadAhead ahead;
    int32_t refs = 1;
    KovInstance* stream = nullptr;  ///< Cleared when the stream ends.
};

TransferRelay& relayOf(KovTransferStatus* self) { return *reinterpret_cast<TransferRelay*>(self); }
TransferRelay& relayOf(KovStreamReadAhead* self) {
    return *reinterpret_cast<TransferRelay*>(reinterpret_cast<char*>(self) - offsetof(TransferRelay, ahead));
}

/// The stream that a report is for; null once it has ended.
StreamFields* relayedStream(KovTransferStatus* self) {
    KovInstance* stream = relayOf(self).stream;
    return stream ? &hostFields<StreamFields>(stream) : nullptr;
}

int32_t relayAddRef(KovTransferStatus* self) noexcept { return ++relayOf(self).refs; }

int32_t relayRelease(KovTransferStatus* self) noexcept {
    const int32_t refs = --relayOf(self).refs;
    if (refs == 0) delete &relayOf(self);
    return refs;
}

// The networking plug-in asks through it: the identifier and the out argument are not trusted.
KovResult relayQuery(KovTransferStatus* self, const KovGuid* asked, void** out) noexcept {
    if (!out || !writeModuleOut(out, static_cast<void*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    KovGuid iid{};
    if (!asked || !readModuleBytes(asked, &iid, sizeof iid)) return KOV_E_BAD_ARGUMENT;
    if (iid == IID_IUnknown || iid == IID_KovTransferStatus) {
        relayAddRef(self);
        (void)writeModuleOut(out, static_cast<void*>(self));
        return KOV_OK;
    }
    if (iid == IID_KovStreamReadAhead && relayOf(self).stream) {
        relayAddRef(self);
        (void)writeModuleOut(out, static_cast<void*>(&relayOf(self).ahead));
        return KOV_OK;
    }
    return KOV_E_NO_INTERFACE;
}

KovResult relayBegins(KovTransferStatus* self, int32_t code, int32_t) noexcept {
    if (StreamFields* stream = relayedStream(self)) transferBegins(*stream, code);
    return KOV_OK;
}

KovResult relayEnds(KovTransferStatus* self, int32_t code, int32_t) noexcept {
    if (StreamFields* stream = relayedStream(self)) transferEnds(*stream, code);
    return KOV_OK;
}

KovResult relayData(KovTransferStatus* self, int32_t code, int32_t, int32_t, uint32_t total, int32_t,
                    uint32_t bytes) noexcept {
    if (StreamFields* stream = relayedStream(self)) transferData(*stream, code, total, bytes);
    return KOV_OK;
}

KovResult relayCode(KovTransferStatus* self, int32_t code, int32_t) noexcept {
    if (StreamFields* stream = relayedStream(self)) stream->status = code;
    return KOV_OK;
}

constexpr KovTransferStatusVtbl kRelayMethods = {relayQuery, relayAddRef, relayRelease, relayBegins,
                                                 relayEnds,  relayData,   relayCode};

// The service's questions, answered by the stream while it lives; after it, as for a transfer that ended.

bool enoughAhead(const StreamFields& stream, uint32_t bytes);
void letServiceRun(StreamFields& stream);

KovResult aheadQuery(KovStreamReadAhead* self, const KovGuid* asked, void** out) noexcept {
    return relayQuery(&relayOf(self).face, asked, out);
}

int32_t aheadAddRef(KovStreamReadAhead* self) noexcept { return relayAddRef(&relayOf(self).face); }

int32_t aheadRelease(KovStreamReadAhead* self) noexcept { return relayRelease(&relayOf(self).face); }

int32_t aheadNeedsMore(KovStreamReadAhead* self, uint32_t bytes) noexcept {
    const StreamFields* stream = relayedStream(&relayOf(self).face);
    return !stream || enoughAhead(*stream, bytes) ? 1 : 0;
}

int32_t aheadOption(KovStreamReadAhead* self) noexcept {
    const StreamFields* stream = relayedStream(&relayOf(self).face);
    return stream ? stream->option : 0;
}

KovResult aheadIdle(KovStreamReadAhead* self) noexcept {
    if (StreamFields* stream = relayedStream(&relayOf(self).face)) letServiceRun(*stream);
    return KOV_OK;
}

constexpr KovStreamReadAheadVtbl kRelayAheadMethods = {aheadQuery,     aheadAddRef, aheadRelease,
                                                       aheadNeedsMore, aheadOption, aheadIdle};

/// The stream's relay, made at its first transfer.
KovTransferStatus* relayFor(void* self) {
    StreamFields& stream = fieldsOf(self);
    if (!stream.relay) {
        auto* relay = new TransferRelay{{&kRelayMethods}, {&kRelayAheadMethods}};
        relay->stream = hostInstance(self);
        stream.relay = KovPtr<KovTransferStatus>(&relay->face);
    }
    return stream.relay.get();
}

StreamFields::~StreamFields() {
    // Cut off before the service goes, which may still hold the relay.
    if (relay) relayOf(relay.get()).stream = nullptr;
    memFree(data);
}

/// Whether more than `bytes` lie ahead of the reader, or no more will come.
bool enoughAhead(const StreamFields& stream, uint32_t bytes) {
    const uint32_t ahead = stream.received > stream.position ? stream.received - stream.position : 0;
    return stream.status != KOV_OK || ahead > bytes || stream.finished;
}

bool holdsData(const StreamFields& stream) { return stream.bufferSetup || stream.data; }

bool complete(const StreamFields& stream) {
    return stream.finished && holdsData(stream) && stream.status == KOV_OK &&
           stream.total == int64_t(stream.received);
}

/// Esc cancels also behind other keys, which stay for whoever waits for them.
bool userCancels() { return utilUserBreak() || utilEscWaiting(); }

/// Gives the service its time; it returns as soon as something happened to the transfer. A service that
/// asks the stream for its time from inside that call is not called again there: each call would ask again.
void letServiceRun(StreamFields& stream) {
    if (!stream.idle || stream.servicing) return;
    // The service may end the transfer meanwhile, which lets go of the stream's hold on it.
    const KovPtr<KovNetworkIdle> idle = KovPtr<KovNetworkIdle>::share(stream.idle.get());
    stream.servicing = true;
    (void)idle->Idle(idle.get());
    stream.servicing = false;
}

void stopService(StreamFields& stream) {
    stream.profile.reset();
    (void)stream.network->Stop(stream.network.get(), nullptr);
    stream.status = KOV_E_STREAM_IO;
}

/// Ends the transfer, stopping the service when it has not finished, and keeps what came.
KovResult collect(StreamFields& stream) {
    if (stream.network && !stream.finished) {
        stopService(stream);
        letServiceRun(stream);
    }
    stream.idle.reset();
    KovResult result = KOV_OK;
    if (stream.bufferSetup) {
        KovMemHandle block = 0;
        uint32_t length = 0;
        result = stream.bufferSetup->TakeBlock(stream.bufferSetup.get(), &block, &length);
        if (result == KOV_OK) {
            memFree(stream.data);
            stream.data = MemHandle(block);
            // The buffer was made large in advance; only what came is kept. What was reported beyond the
            // block never came.
            stream.received = uint32_t(std::min<size_t>({stream.received, length, memSize(stream.data)}));
            (void)memResizeLarge(stream.data, std::max<size_t>(stream.received, 1));
        }
    }
    stream.buffer.reset();
    stream.bufferSetup.reset();
    stream.network.reset();
    return result;
}

void dropTransfer(StreamFields& stream) {
    stream.idle.reset();
    stream.buffer.reset();
    stream.bufferSetup.reset();
    stream.network.reset();
}

/// The memory stream that the service writes into, open for writing.
KovResult makeBuffer(StreamFields& stream) {
    KovResult result = KOV_OK;
    stream.bufferSetup =
        kovMake<KovMemoryStreamSetup>(CLSID_KovMemoryStream, IID_KovMemoryStreamSetup, &result);
    if (!stream.bufferSetup) return result;
    stream.buffer = stream.bufferSetup.query<KovStream2>(IID_KovStream2);
    if (!stream.buffer) return KOV_E_NO_INTERFACE;
    const MemHandle block = memAlloc(kBufferSize);
    if (!block) return KOV_E_OUT_OF_MEMORY;
    result = stream.bufferSetup->SetBlock(stream.bufferSetup.get(), 0, KOV_STREAM_READ_WRITE, block.bits(),
                                          kBufferSize, kBufferGrowBy);
    if (result != KOV_OK) {
        memFree(block);
        return result;
    }
    return stream.buffer->Open(stream.buffer.get(), KOV_STREAM_READ_WRITE, KOV_SEEK_SEQUENTIAL);
}

KovResult start(void* self) {
    StreamFields& stream = fieldsOf(self);
    if (stream.network) {
        if (!stream.timedOut && stream.finished && stream.status == KOV_OK) return KOV_OK;
        if (const KovResult collected = collect(stream); collected != KOV_OK) return collected;
    }
    stream.timedOut = false;
    stream.status = KOV_OK;
    if (!stream.url) return KOV_E_STREAM_IO;

    KovResult result = KOV_OK;
    stream.network = kovMake<KovNetworking>(CLSID_KovNetworking, IID_KovNetworking, &result);
    if (stream.network) {
        stream.idle = stream.network.query<KovNetworkIdle>(IID_KovNetworkIdle);
        result = makeBuffer(stream);
    }
    if (result == KOV_OK) {
        memFree(std::exchange(stream.data, {}));
        stream.total = kTotalUnknown;
        stream.received = 0;
        stream.lastData = tickCount();
        stream.finished = false;
        result = stream.network->Fetch(stream.network.get(), stream.url->c_str(), stream.buffer.get(),
                                       relayFor(self));
    }
    if (result != KOV_OK) {
        stream.profile.reset();
        dropTransfer(stream);
    }
    return result;
}

bool bytesThere(const StreamFields& stream, uint32_t bytes) {
    return totalKnown(stream) && stream.received >= bytes;
}

/// Keeps the transfer going until `bytes` have come, the transfer ends or fails, the user cancels, or it
/// falls silent for `kSilenceLimitMs`. A transfer that has ended hands what came to the stream.
KovResult waitFor(StreamFields& stream, uint32_t bytes) {
    KovResult code = KOV_OK;
    bool busy = false;
    CursorRef cursor;
    uint32_t seen = stream.received;
    while (!stream.finished && code == KOV_OK && stream.network) {
        // Once every byte has come, the end is only a moment away: waiting for it lets the transfer go,
        // and with it the service's hold on the stream.
        const bool allCame = totalKnown(stream) && int64_t(stream.received) >= stream.total;
        if (bytesThere(stream, bytes) && !allCame) break;
        const uint32_t before = stream.received;
        letServiceRun(stream);
        if (userCancels()) {
            stopService(stream);
            code = KOV_E_STREAM_IO;
            break;
        }
        if (totalKnown(stream) && stream.total < int64_t(bytes)) code = KOV_E_STREAM_END;
        if (code != KOV_OK) break;
        if (!busy) {
            cursor = cursCurrent();
            waitCursorBegin();
            busy = true;
        }
        if (stream.received > seen) {
            seen = stream.received;
            waitCursorTick();
        }
        // A transfer that has fallen silent is over: stopping it also lets the service let go of the stream.
        if (tickCount() - stream.lastData > kSilenceLimitMs) {
            stopService(stream);
            stream.timedOut = true;
            code = KOV_E_STREAM_IO;
        }
        // A service whose idle call returns at once, whether or not anything came, must not make the wait
        // spin; nor, on an injected clock, hold it for good before the silence is seen.
        if (code == KOV_OK && !stream.finished && stream.received == before) clockSleep(kQuietPassMs);
    }
    if (code == KOV_OK && !bytesThere(stream, bytes)) {
        if (totalKnown(stream) && stream.total < int64_t(bytes))
            code = KOV_E_STREAM_END;
        else
            code = stream.status != KOV_OK ? stream.status : KOV_E_STREAM_IO;
    }
    if (busy) {
        waitCursorEnd();
        cursSetRef(cursor);
    }
    if (stream.finished && stream.network)
        if (const KovResult collected = collect(stream); code == KOV_OK) code = collected;
    return code;
}

/// Where the bytes that came lie now, and how many lie there: in the memory stream while the transfer
/// lasts, else in the stream. Reports of the transfer may claim more than that; they are not read.
ByteSpan lockBytes(StreamFields& stream) {
    if (stream.bufferSetup) {
        void* address = nullptr;
        uint32_t held = 0;
        if (stream.bufferSetup->Lock(stream.bufferSetup.get(), &address) != KOV_OK || !address) return {};
        if (stream.buffer->Length(stream.buffer.get(), &held) != KOV_OK) held = 0;
        return {static_cast<uint8_t*>(address), held};
    }
    return stream.data ? memData(stream.data) : ByteSpan();
}

void unlockBytes(StreamFields& stream) {
    if (stream.bufferSetup) (void)stream.bufferSetup->Unlock(stream.bufferSetup.get());
}

// The main interface.

// Out arguments come from a module and are written without trusting them: one that leads nowhere
// writable is refused with KOV_E_BAD_ARGUMENT, and what it would have been given stays with the stream.

KovResult getUrl(KovDownloadControl* self, KovMemHandle* out) noexcept {
    if (!out || !writeModuleOut(out, KovMemHandle(0))) return KOV_E_BAD_ARGUMENT;
    const StreamFields& stream = fieldsOf(self);
    if (!stream.url) return KOV_OK;
    const std::string& url = *stream.url;
    const MemHandle copy =
        memNewFromData(ByteView(reinterpret_cast<const uint8_t*>(url.c_str()), url.size() + 1));
    if (!copy) return KOV_E_OUT_OF_MEMORY;
    if (!writeModuleOut(out, copy.bits())) {
        memFree(copy);
        return KOV_E_BAD_ARGUMENT;
    }
    return KOV_OK;
}

KovResult setUrl(KovDownloadControl* self, const char* url) noexcept {
    if (!url) {
        fieldsOf(self).url.reset();
        return KOV_OK;
    }
    // A module's text that leads nowhere readable, or is longer than the program's URLs, is refused, and
    // the URL stays as it was: a longer one cut to fit would name another address.
    std::optional<std::string> text = readModuleText(url, kMaxUrlLength + 1);
    if (!text || text->size() > kMaxUrlLength) return KOV_E_BAD_ARGUMENT;
    fieldsOf(self).url = std::move(text);
    return KOV_OK;
}

KovResult setOption(KovDownloadControl* self, int32_t value) noexcept {
    fieldsOf(self).option = value;
    return KOV_OK;
}

int32_t isComplete(KovDownloadControl* self) noexcept { return complete(fieldsOf(self)) ? 1 : 0; }

KovResult startTransfer(KovDownloadControl* self) noexcept { return start(self); }

KovResult cancel(KovDownloadControl* self) noexcept { return collect(fieldsOf(self)); }

KovResult status(KovDownloadControl* self, int32_t* received) noexcept {
    const StreamFields& stream = fieldsOf(self);
    if (!writeModuleOut(received, int32_t(stream.received))) return KOV_E_BAD_ARGUMENT;
    return stream.status;
}

KovResult waitForBytes(KovDownloadControl* self, int32_t bytes) noexcept {
    return waitFor(fieldsOf(self), uint32_t(std::max(bytes, 0)));
}

KovResult lockData(KovDownloadControl* self, void** address) noexcept {
    if (!address) return KOV_E_STREAM_BAD_MODE;
    if (!writeModuleOut(address, static_cast<void*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    StreamFields& stream = fieldsOf(self);
    void* locked = lockBytes(stream).data();
    if (!locked) return KOV_E_STREAM_BAD_MODE;
    if (!writeModuleOut(address, locked)) {
        unlockBytes(stream);
        return KOV_E_BAD_ARGUMENT;
    }
    return KOV_OK;
}

KovResult unlockData(KovDownloadControl* self) noexcept {
    unlockBytes(fieldsOf(self));
    return KOV_OK;
}

KovResult takeData(KovDownloadControl* self, KovMemHandle* block, int32_t* size) noexcept {
    if (!block || !size) return KOV_E_STREAM_BAD_MODE;
    if (!writeModuleOut(block, KovMemHandle(0)) || !writeModuleOut(size, int32_t(0)))
        return KOV_E_BAD_ARGUMENT;
    StreamFields& stream = fieldsOf(self);
    if (stream.open || !complete(stream)) return KOV_E_STREAM_IO;
    if (stream.network)
        if (const KovResult collected = collect(stream); collected != KOV_OK) return collected;
    // Reports that came after the transfer ended may claim more than the block holds; the size handed over
    // is the block's own.
    const auto held = int32_t(std::min<size_t>(stream.received, memSize(stream.data)));
    if (!writeModuleOut(size, held) || !writeModuleOut(block, stream.data.bits())) return KOV_E_BAD_ARGUMENT;
    stream.data = {};
    return KOV_OK;
}

// The readers' stream.

KovResult open(KovStream* self, int32_t mode, int32_t secondMode) noexcept {
    StreamFields& stream = fieldsOf(self);
    if (stream.open) return KOV_E_STREAM_OPEN;
    if (!stream.url) return KOV_E_STREAM_IO;
    if (mode != KOV_STREAM_READ) return KOV_E_STREAM_NOT_ALLOWED;
    if (!stream.finished && !stream.network)
        if (const KovResult started = start(self); started != KOV_OK) return started;
    stream.open = true;
    stream.mode = mode;
    stream.secondMode = secondMode;
    stream.position = 0;
    return KOV_OK;
}

KovResult close(KovStream* self) noexcept {
    StreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    stream.open = false;
    return KOV_OK;
}

/// Waits until the total is known.
KovResult knownTotal(StreamFields& stream, uint32_t& total) {
    if (const KovResult waited = waitFor(stream, 0); waited != KOV_OK) return waited;
    total = uint32_t(std::max<int64_t>(stream.total, 0));
    return KOV_OK;
}

/// What lies at the position, without moving on. With `done`, fewer bytes than asked are no failure
/// unless there are none at all.
KovResult peek(KovStream* self, void* buffer, uint32_t count, uint32_t* done) noexcept {
    if (!writeModuleOut(done, 0u)) return KOV_E_BAD_ARGUMENT;
    StreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    uint32_t total = 0;
    if (const KovResult known = knownTotal(stream, total); known != KOV_OK) return known;
    uint32_t taken = std::min(count, total > stream.position ? total - stream.position : 0);
    if (const KovResult waited = waitFor(stream, stream.position + taken); waited != KOV_OK) return waited;
    if (taken) {
        const ByteSpan bytes = lockBytes(stream);
        if (!bytes.data()) return KOV_E_STREAM_BAD_MODE;
        const size_t held = bytes.size() > stream.position ? bytes.size() - stream.position : 0;
        taken = uint32_t(std::min<size_t>(taken, held));
        // A buffer that cannot take the bytes reads none.
        const bool copied = !buffer || writeModuleBytes(buffer, bytes.data() + stream.position, taken);
        unlockBytes(stream);
        if (!copied) return KOV_E_BAD_ARGUMENT;
    }
    (void)writeModuleOut(done, taken);
    if (done ? (taken == 0 && count > 0) : taken < count) return KOV_E_STREAM_END;
    return KOV_OK;
}

KovResult read(KovStream* self, void* buffer, uint32_t count, uint32_t* done) noexcept {
    if (!writeModuleOut(done, 0u)) return KOV_E_BAD_ARGUMENT;
    uint32_t taken = 0;
    const KovResult result = peek(self, buffer, count, &taken);
    fieldsOf(self).position += taken;
    (void)writeModuleOut(done, taken);
    if (result == KOV_OK && !done && taken < count) return KOV_E_STREAM_END;
    return result;
}

KovResult write(KovStream*, const void*, uint32_t, uint32_t* done) noexcept {
    (void)writeModuleOut(done, 0u);
    return KOV_E_STREAM_NOT_ALLOWED;
}

KovResult tell(KovStream* self, uint32_t* position) noexcept {
    const StreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    if (!position) return KOV_E_STREAM_BAD_MODE;
    return writeModuleOut(position, stream.position) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

KovResult seek(KovStream* self, uint32_t position) noexcept {
    StreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    uint32_t total = 0;
    if (const KovResult known = knownTotal(stream, total); known != KOV_OK) return known;
    if (position > total) return KOV_E_STREAM_SEEK;
    stream.position = position;
    return KOV_OK;
}

KovResult length(KovStream* self, uint32_t* total) noexcept {
    if (!total) return KOV_E_STREAM_BAD_MODE;
    if (!writeModuleOut(total, 0u)) return KOV_E_BAD_ARGUMENT;
    StreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    uint32_t known = 0;
    const KovResult result = knownTotal(stream, known);
    (void)writeModuleOut(total, known);
    return result;
}

KovResult flush(KovStream*) noexcept { return KOV_OK; }

KovResult modeOf(KovStream* self, int32_t* mode, int32_t* secondMode) noexcept {
    const StreamFields& stream = fieldsOf(self);
    const bool written = writeModuleOut(mode, stream.mode) && writeModuleOut(secondMode, stream.secondMode);
    return written ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

// The stream's own status interface, for whoever reports to it directly.

KovResult reportBegins(KovTransferStatus* self, int32_t code, int32_t) noexcept {
    transferBegins(fieldsOf(self), code);
    return KOV_OK;
}

KovResult reportEnds(KovTransferStatus* self, int32_t code, int32_t) noexcept {
    transferEnds(fieldsOf(self), code);
    return KOV_OK;
}

KovResult reportData(KovTransferStatus* self, int32_t code, int32_t, int32_t, uint32_t total, int32_t,
                     uint32_t bytes) noexcept {
    transferData(fieldsOf(self), code, total, bytes);
    return KOV_OK;
}

KovResult reportCode(KovTransferStatus* self, int32_t code, int32_t) noexcept {
    fieldsOf(self).status = code;
    return KOV_OK;
}

// What the networking service asks while it transfers.

int32_t needsMore(KovStreamReadAhead* self, uint32_t bytes) noexcept {
    return enoughAhead(fieldsOf(self), bytes) ? 1 : 0;
}

int32_t optionOf(KovStreamReadAhead* self) noexcept { return fieldsOf(self).option; }

KovResult serviceIdle(KovStreamReadAhead* self) noexcept {
    letServiceRun(fieldsOf(self));
    return KOV_OK;
}

constexpr KovDownloadControlVtbl kControlMethods = {KOV_HOST_UNKNOWN(KovDownloadControl),
                                                    getUrl,
                                                    setUrl,
                                                    setOption,
                                                    isComplete,
                                                    startTransfer,
                                                    cancel,
                                                    status,
                                                    waitForBytes,
                                                    lockData,
                                                    unlockData,
                                                    takeData};
constexpr KovStreamVtbl kStreamMethods = {
    KOV_HOST_UNKNOWN(KovStream), open, close, read, peek, write, tell, seek, length, flush, modeOf};
constexpr KovTransferStatusVtbl kSinkMethods = {KOV_HOST_UNKNOWN(KovTransferStatus), reportBegins, reportEnds,
                                                reportData, reportCode};
constexpr KovStreamReadAheadVtbl kServiceCallMethods = {KOV_HOST_UNKNOWN(KovStreamReadAhead), needsMore,
                                                        optionOf, serviceIdle};
constexpr HostInterface kStreamInterfaces[] = {
    {&IID_KovStream, makeHostInterface<kStreamMethods>},
    {&IID_KovDownloadControl, makeHostInterface<kControlMethods>},
    {&IID_KovTransferStatus, makeHostInterface<kSinkMethods>},
    {&IID_KovStreamReadAhead, makeHostInterface<kServiceCallMethods>},
};

const HostClass& downloadStreamClass() {
    static const HostClass hostClass = hostClassOf<StreamFields>(&CLSID_DownloadStream, kStreamInterfaces);
    return hostClass;
}

}  // namespace

Error downloadStreamRegister() { return kovAddBuiltinClass(downloadStreamClass()); }

KovResult urlOpenStream(const char* url, KovStream** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    if (!url || std::strlen(url) > kMaxUrlLength) return KOV_E_BAD_ARGUMENT;
    if (!downloadCarries(url)) return KOV_E_STREAM_NOT_ALLOWED;
    KovResult result = KOV_OK;
    KovPtr<KovDownloadControl> control =
        kovMake<KovDownloadControl>(CLSID_DownloadStream, IID_KovDownloadControl, &result);
    if (!control) return result;
    KovPtr<KovStream> stream = control.query<KovStream>(IID_KovStream);
    if (!stream) return KOV_E_MISSING_INTERFACE;
    uint32_t total = 0;
    result = control->SetUrl(control.get(), url);
    if (result == KOV_OK) result = stream->Open(stream.get(), KOV_STREAM_READ, kDownloadSecondMode);
    if (result == KOV_OK) result = stream->Length(stream.get(), &total);
    // A wait counts its bytes in 31 bits, and no block of the program holds more: a longer file cannot come.
    if (result == KOV_OK && total > uint32_t(INT32_MAX)) result = KOV_E_OUT_OF_MEMORY;
    if (result == KOV_OK) result = control->WaitFor(control.get(), int32_t(total));
    if (result == KOV_OK) result = stream->Close(stream.get());
    if (result != KOV_OK) return result;
    *out = stream.release();
    return KOV_OK;
}

}  // namespace loom
