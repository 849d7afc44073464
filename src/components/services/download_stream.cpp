// DownloadStream: KovDownloadControl and the readers' KovStream over one transfer of a URL. The transfer
// runs through the program's own fetch, which keeps the screen going and lets the user cancel; the data
// it brings stay in the stream until a reader takes them.
#include "components/services/download_stream.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "components/core/kov_core.h"
#include "components/host/host_classes.h"
#include "components/services/url_fetch.h"
#include "core/memory.h"
#include "platform/system/download.h"

namespace loom {
namespace {

/// A transfer that brings nothing for this long has failed.
constexpr uint32_t kSilenceLimitMs = 10000;

constexpr int32_t kReadMode = 0;

struct StreamFields {
    std::optional<std::string> url;
    int32_t option = 0;
    bool open = false;
    int32_t mode = kReadMode;
    int32_t seekMode = 2;
    uint32_t position = 0;
    bool begun = false;
    bool finished = false;
    bool timedOut = false;
    KovResult status = KOV_OK;
    Bytes data;
};

StreamFields& fieldsOf(const void* self) { return hostFields<StreamFields>(self); }

bool complete(const StreamFields& stream) { return stream.finished && stream.status == KOV_OK; }

KovResult start(StreamFields& stream) {
    if (stream.begun && complete(stream) && !stream.timedOut) return KOV_OK;
    if (!stream.url) return KOV_E_STREAM_IO;
    stream.begun = true;
    stream.timedOut = false;
    stream.data.clear();
    Fetched fetched = inetFetch({.url = *stream.url, .silenceLimitMs = kSilenceLimitMs});
    stream.finished = true;
    stream.timedOut = fetched.cancelled;
    stream.status = failed(fetched.error) ? KOV_E_STREAM_IO : KOV_OK;
    if (stream.status == KOV_OK) stream.data = std::move(fetched.data);
    return stream.status;
}

/// Until `bytes` are there; they are when the transfer is complete and brought that many.
KovResult waitFor(StreamFields& stream, uint64_t bytes) {
    if (!stream.begun)
        if (const KovResult started = start(stream); started != KOV_OK) return started;
    if (stream.status != KOV_OK) return stream.status;
    return stream.data.size() < bytes ? KOV_E_STREAM_END : KOV_OK;
}

// The main interface.

KovResult getUrl(KovDownloadControl* self, KovMemHandle* out) noexcept {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = 0;
    const StreamFields& stream = fieldsOf(self);
    if (!stream.url) return KOV_OK;
    const std::string& url = *stream.url;
    const MemHandle copy =
        memNewFromData(ByteView(reinterpret_cast<const uint8_t*>(url.c_str()), url.size() + 1));
    if (!copy) return KOV_E_OUT_OF_MEMORY;
    *out = copy.bits();
    return KOV_OK;
}

KovResult setUrl(KovDownloadControl* self, const char* url) noexcept {
    StreamFields& stream = fieldsOf(self);
    stream.url = url ? std::optional<std::string>(url) : std::nullopt;
    stream.begun = stream.finished = false;
    stream.data.clear();
    return KOV_OK;
}

KovResult setOption(KovDownloadControl* self, int32_t value) noexcept {
    fieldsOf(self).option = value;
    return KOV_OK;
}

int32_t isComplete(KovDownloadControl* self) noexcept { return complete(fieldsOf(self)) ? 1 : 0; }

KovResult startTransfer(KovDownloadControl* self) noexcept { return start(fieldsOf(self)); }

/// The transfer is over once a call returns, so there is nothing left to stop.
KovResult cancel(KovDownloadControl*) noexcept { return KOV_OK; }

KovResult status(KovDownloadControl* self, int32_t* received) noexcept {
    const StreamFields& stream = fieldsOf(self);
    if (received) *received = int32_t(stream.data.size());
    return stream.status;
}

KovResult waitForBytes(KovDownloadControl* self, int32_t bytes) noexcept {
    return waitFor(fieldsOf(self), uint64_t(std::max(bytes, 0)));
}

KovResult lockData(KovDownloadControl* self, void** address) noexcept {
    if (!address) return KOV_E_STREAM_BAD_MODE;
    StreamFields& stream = fieldsOf(self);
    *address = nullptr;
    if (!complete(stream)) return KOV_E_STREAM_BAD_MODE;
    *address = stream.data.data();
    return KOV_OK;
}

KovResult unlockData(KovDownloadControl*) noexcept { return KOV_OK; }

KovResult takeData(KovDownloadControl* self, KovMemHandle* block, int32_t* size) noexcept {
    if (!block || !size) return KOV_E_STREAM_BAD_MODE;
    *block = 0;
    *size = 0;
    StreamFields& stream = fieldsOf(self);
    if (stream.open || !complete(stream)) return KOV_E_STREAM_IO;
    const MemHandle taken = memNewFromData(stream.data);
    if (!taken) return KOV_E_OUT_OF_MEMORY;
    *block = taken.bits();
    *size = int32_t(stream.data.size());
    stream.data.clear();
    stream.begun = stream.finished = false;
    return KOV_OK;
}

// The readers' stream.

KovResult open(KovStream* self, int32_t mode, int32_t seekMode) noexcept {
    StreamFields& stream = fieldsOf(self);
    if (stream.open) return KOV_E_STREAM_OPEN;
    if (!stream.url) return KOV_E_STREAM_IO;
    if (mode != kReadMode) return KOV_E_STREAM_NOT_ALLOWED;
    if (!stream.begun && !stream.finished)
        if (const KovResult started = start(stream); started != KOV_OK) return started;
    stream.open = true;
    stream.mode = mode;
    stream.seekMode = seekMode;
    stream.position = 0;
    return KOV_OK;
}

KovResult close(KovStream* self) noexcept {
    StreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    stream.open = false;
    return KOV_OK;
}

/// What lies at the position, without moving on. With `done`, fewer bytes than asked are no failure
/// unless there are none at all.
KovResult peek(KovStream* self, void* buffer, uint32_t count, uint32_t* done) noexcept {
    if (done) *done = 0;
    StreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    const uint64_t total = stream.data.size();
    const uint32_t taken =
        uint32_t(std::min<uint64_t>(count, total > stream.position ? total - stream.position : 0));
    if (const KovResult waited = waitFor(stream, uint64_t(stream.position) + taken); waited != KOV_OK)
        return waited;
    if (taken && buffer) std::memcpy(buffer, stream.data.data() + stream.position, taken);
    if (done) *done = taken;
    if (done ? (taken == 0 && count > 0) : taken < count) return KOV_E_STREAM_END;
    return KOV_OK;
}

KovResult read(KovStream* self, void* buffer, uint32_t count, uint32_t* done) noexcept {
    uint32_t taken = 0;
    const KovResult result = peek(self, buffer, count, &taken);
    fieldsOf(self).position += taken;
    if (done) *done = taken;
    if (result == KOV_OK && !done && taken < count) return KOV_E_STREAM_END;
    return result;
}

KovResult write(KovStream*, const void*, uint32_t, uint32_t* done) noexcept {
    if (done) *done = 0;
    return KOV_E_STREAM_NOT_ALLOWED;
}

KovResult tell(KovStream* self, uint32_t* position) noexcept {
    const StreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    if (!position) return KOV_E_STREAM_BAD_MODE;
    *position = stream.position;
    return KOV_OK;
}

KovResult seek(KovStream* self, uint32_t position) noexcept {
    StreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    if (position > stream.data.size()) return KOV_E_STREAM_SEEK;
    stream.position = position;
    return KOV_OK;
}

KovResult length(KovStream* self, uint32_t* total) noexcept {
    if (!total) return KOV_E_STREAM_BAD_MODE;
    *total = 0;
    StreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    if (const KovResult waited = waitFor(stream, 0); waited != KOV_OK) return waited;
    *total = uint32_t(stream.data.size());
    return KOV_OK;
}

KovResult flush(KovStream*) noexcept { return KOV_OK; }

KovResult modeOf(KovStream* self, int32_t* mode, int32_t* seekMode) noexcept {
    const StreamFields& stream = fieldsOf(self);
    if (mode) *mode = stream.mode;
    if (seekMode) *seekMode = stream.seekMode;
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
constexpr HostInterface kStreamInterfaces[] = {
    {&IID_KovDownloadControl, makeHostInterface<kControlMethods>},
    {&IID_KovStream, makeHostInterface<kStreamMethods>},
};

const HostClass& downloadStreamClass() {
    static const HostClass hostClass{&CLSID_DownloadStream, HostFieldsOf<StreamFields>::size,
                                     HostFieldsOf<StreamFields>::init, HostFieldsOf<StreamFields>::term,
                                     kStreamInterfaces};
    return hostClass;
}

}  // namespace

Error downloadStreamRegister() { return kovAddBuiltinClass(downloadStreamClass()); }

KovResult urlOpenStream(const char* url, KovStream** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    if (!url) return KOV_E_BAD_ARGUMENT;
    if (!downloadCarries(url)) return KOV_E_STREAM_NOT_ALLOWED;
    KovResult result = KOV_OK;
    KovPtr<KovDownloadControl> control =
        kovMake<KovDownloadControl>(CLSID_DownloadStream, IID_KovDownloadControl, &result);
    if (!control) return result;
    KovPtr<KovStream> stream = control.query<KovStream>(IID_KovStream);
    if (!stream) return KOV_E_MISSING_INTERFACE;
    uint32_t total = 0;
    result = control->SetUrl(control.get(), url);
    if (result == KOV_OK) result = stream->Open(stream.get(), kReadMode, 2);
    if (result == KOV_OK) result = stream->Length(stream.get(), &total);
    if (result == KOV_OK) result = control->WaitFor(control.get(), int32_t(total));
    if (result == KOV_OK) result = stream->Close(stream.get());
    if (result != KOV_OK) return result;
    *out = stream.release();
    return KOV_OK;
}

}  // namespace loom
