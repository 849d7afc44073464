#include "components/services/networking_class.h"

#include <courseloom/plugin.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "core/files/file_ref.h"
#include "platform/system/download.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

/// How long one idle call waits at most for the transfer, which is how long a waiter's step takes while
/// nothing comes; it returns as soon as something came, and input is seen at the next step.
constexpr int kIdleWaitMs = 250;
/// The longest length that a report carries, and more than a stream holds.
constexpr uint64_t kMostReportedLength = std::numeric_limits<uint32_t>::max();

struct NetworkFields {
    std::optional<Download> download;
    KovPtr<KovStream2> into;
    KovPtr<KovTransferStatus> status;
    bool endReported = false;
    Bytes came;               ///< What the last take brought; its room goes back to the transfer at the next.
    bool passing = false;     ///< While the stream and the status are being told.
    uint32_t generation = 0;  ///< Rises whenever the transfer ends or another starts.
};

NetworkFields& fieldsOf(const void* self) { return hostFields<NetworkFields>(hostInstance(self)); }

KovResult codeOf(Error error) { return failed(error) ? KOV_E_STREAM_IO : KOV_OK; }

/// Lets go of the transfer, its stream and its status.
void reset(NetworkFields& fields) {
    const uint32_t next = fields.generation + 1;
    fields = {};
    fields.generation = next;
}

/// Hands what came to the stream and tells the status object. True when bytes went and more may wait.
/// A module's stream or status may stop this transfer, or start another, from inside its call: both keep
/// a reference until their calls return, the bytes being written stay alive, and nothing of a transfer
/// that went is touched again.
bool passOn(NetworkFields& fields) {
    if (!fields.download || fields.endReported || fields.passing) return false;
    fields.passing = true;
    const uint32_t generation = fields.generation;
    const auto gone = [&] { return fields.generation != generation; };
    const KovPtr<KovStream2> into = KovPtr<KovStream2>::share(fields.into.get());
    const KovPtr<KovTransferStatus> held = KovPtr<KovTransferStatus>::share(fields.status.get());
    fields.download->takeInto(fields.came);
    Bytes bytes = std::move(fields.came);
    DownloadProgress progress = fields.download->progress();
    KovResult code = codeOf(progress.error);
    if (progress.total && *progress.total > kMostReportedLength) {
        // Nothing could hold it, and its length cut to a report's 32 bits would name a smaller file: the
        // transfer fails before it fills memory.
        fields.download->abort();
        progress.finished = true;
        progress.total.reset();
        bytes.clear();
        code = KOV_E_OUT_OF_MEMORY;
    }
    uint32_t written = 0;
    if (!bytes.empty() && into) {
        const uint32_t count = uint32_t(bytes.size());
        const KovResult stored = into->Write(into.get(), bytes.data(), count, &written);
        if (gone()) return false;
        // What the stream refused is lost, so the transfer ends there as failed, not as complete.
        if (stored == KOV_OK) {
            written = count;
        } else {
            written = std::min(written, count);
            fields.download->abort();
            progress.finished = true;
            code = stored;
        }
    }
    const bool came = !bytes.empty();
    fields.came = std::move(bytes);
    KovTransferStatus* status = held.get();
    if (status && (came || progress.total))
        (void)status->vtbl->Progress(status, code, 0, 0, uint32_t(progress.total.value_or(0)), 0, written);
    if (gone()) return false;
    if (status && progress.finished) {
        (void)status->vtbl->Finished(status, code, 0);
        if (gone()) return false;
        fields.endReported = true;
        // Nothing more goes to either, and a status object that owns the stream must not be kept by it.
        fields.status = {};
        fields.into = {};
    }
    fields.passing = false;
    return status && came && !progress.finished;
}

/// The stream and the status that a module hands over are called through their method tables from then
/// on: each routine that the transfer calls must be there, where it can be read.
bool canBeCalled(KovStream2* into, KovTransferStatus* status) {
    return KOV_MODULE_METHOD(into, KovStream2Vtbl, AddRef) &&
           KOV_MODULE_METHOD(into, KovStream2Vtbl, Release) &&
           KOV_MODULE_METHOD(into, KovStream2Vtbl, Write) &&
           KOV_MODULE_METHOD(status, KovTransferStatusVtbl, AddRef) &&
           KOV_MODULE_METHOD(status, KovTransferStatusVtbl, Release) &&
           KOV_MODULE_METHOD(status, KovTransferStatusVtbl, Status) &&
           KOV_MODULE_METHOD(status, KovTransferStatusVtbl, Finished) &&
           KOV_MODULE_METHOD(status, KovTransferStatusVtbl, Progress);
}

KovResult fetch(KovNetworking* self, const char* url, KovStream2* into, KovTransferStatus* status) noexcept {
    if (!url || !into || !status || !canBeCalled(into, status)) return KOV_E_BAD_ARGUMENT;
    // A module's URL that leads nowhere readable is refused as a missing one is, and one longer than the
    // program's URLs as it is everywhere else, rather than cut into another address.
    const std::optional<std::string> address = readModuleText(url, kMaxUrlLength + 1);
    if (!address || address->size() > kMaxUrlLength) return KOV_E_BAD_ARGUMENT;
    NetworkFields& fields = fieldsOf(self);
    Result<Download> download = Download::start(*address, DownloadMethod::Get, {}, DownloadBuffer::Taken);
    if (!download) return KOV_E_BAD_ARGUMENT;
    reset(fields);
    fields.download.emplace(std::move(*download));
    fields.into = KovPtr<KovStream2>::share(into);
    fields.status = KovPtr<KovTransferStatus>::share(status);
    (void)status->vtbl->Status(status, KOV_OK, 0);
    return KOV_OK;
}

KovResult reserved(KovNetworking*) noexcept { return KOV_E_NOT_IN_AUTHORING; }

KovResult stop(KovNetworking* self, void*) noexcept {
    // A module that lets go of this object from inside a report does not take it away under this call.
    const KovPtr<KovNetworking> keep = KovPtr<KovNetworking>::share(self);
    NetworkFields& fields = fieldsOf(self);
    if (fields.download) fields.download->abort();
    (void)passOn(fields);
    reset(fields);
    return KOV_OK;
}

KovResult idleReserved(KovNetworkIdle*) noexcept { return KOV_E_NOT_IN_AUTHORING; }

KovResult idle(KovNetworkIdle* self) noexcept {
    const KovPtr<KovNetworkIdle> keep = KovPtr<KovNetworkIdle>::share(self);
    NetworkFields& fields = fieldsOf(self);
    if (fields.download) fields.download->wait(kIdleWaitMs);
    // What waits is passed on a piece at a time.
    while (passOn(fields)) {
    }
    return KOV_OK;
}

constexpr KovNetworkingVtbl kNetworkMethods = {KOV_HOST_UNKNOWN(KovNetworking), fetch, reserved, reserved,
                                               stop};
constexpr KovNetworkIdleVtbl kIdleMethods = {KOV_HOST_UNKNOWN(KovNetworkIdle), idleReserved, idle};
constexpr HostInterface kNetworkInterfaces[] = {
    {&IID_KovNetworking, makeHostInterface<kNetworkMethods>},
    {&IID_KovNetworkIdle, makeHostInterface<kIdleMethods>},
};

const HostClass& networkingClass() {
    static const HostClass hostClass = hostClassOf<NetworkFields>(&CLSID_KovNetworking, kNetworkInterfaces);
    return hostClass;
}

}  // namespace

Error networkingRegister() { return kovAddBuiltinClass(networkingClass()); }

}  // namespace loom
