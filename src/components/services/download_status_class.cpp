/*
 * Offers `DownloadStatus` to modules as a component class with two interfaces: a transfer reports
 * through one, and a waiter sets the interval and reads the state through the other. Both lead to
 * the same fields, so a report shows in the next read.
 */
#include "components/services/download_status_class.h"

#include <courseloom/plugin.h>

#include <algorithm>

#include "components/host/host_classes.h"
#include "components/services/download_status.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

DownloadStatus& statusOf(const void* self) { return hostFields<DownloadStatus>(hostInstance(self)); }

KovResult reportStatus(KovTransferStatus* self, int32_t code, int32_t) noexcept {
    statusOf(self).status(code);
    return KOV_OK;
}

KovResult reportFinished(KovTransferStatus* self, int32_t code, int32_t) noexcept {
    statusOf(self).finished(code);
    return KOV_OK;
}

KovResult reportProgress(KovTransferStatus* self, int32_t code, int32_t, int32_t, uint32_t total, int32_t,
                         uint32_t bytes) noexcept {
    statusOf(self).progress(code, total, bytes);
    return KOV_OK;
}

KovResult reportCode(KovTransferStatus* self, int32_t code, int32_t) noexcept {
    statusOf(self).setCode(code);
    return KOV_OK;
}

// For example, 40000 becomes -25536, which switches silence off, and 65546 becomes 10.
KovResult setInterval(KovDownloadStatusQuery* self, int32_t milliseconds) noexcept {
    // Only the low 16 bits count, as a signed number.
    statusOf(self).setInterval(int16_t(uint16_t(uint32_t(milliseconds))));
    return KOV_OK;
}

/// An out argument that leads nowhere writable is refused; those before it may have been written.
KovResult readStatus(KovDownloadStatusQuery* self, int32_t* status, uint32_t* received, uint32_t* total,
                     int32_t* silent, int32_t* finished) noexcept {
    // `silent` starts false here, since `read` does not write it without an interval.
    DownloadStatus::Reading reading;
    const DownloadStatus& state = statusOf(self);
    state.read(reading);
    // A module reads 32 bits: a count beyond them reads as the most they hold, not as what is left over.
    const auto narrow = [](uint64_t count) { return uint32_t(std::min<uint64_t>(count, UINT32_MAX)); };
    // The chain stops at the first refused argument, so later ones stay unwritten. Without an
    // interval `silent` is neither written nor checked, and the caller's value stays.
    const bool written = writeModuleOut(status, reading.code) &&
                         writeModuleOut(received, narrow(reading.received)) &&
                         writeModuleOut(total, narrow(reading.total)) &&
                         (!state.hasInterval() || writeModuleOut(silent, int32_t(reading.silent ? 1 : 0))) &&
                         writeModuleOut(finished, int32_t(reading.finished ? 1 : 0));
    return written ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

// Entries are matched by position. `reportStatus`, `reportFinished` and `reportCode` share one
// signature, so swapping them would still compile but send reports to the wrong method.
constexpr KovTransferStatusVtbl kTransferMethods = {KOV_HOST_UNKNOWN(KovTransferStatus), reportStatus,
                                                    reportFinished, reportProgress, reportCode};
constexpr KovDownloadStatusQueryVtbl kQueryMethods = {KOV_HOST_UNKNOWN(KovDownloadStatusQuery), setInterval,
                                                      readStatus};
constexpr HostInterface kStatusInterfaces[] = {
    {&IID_KovTransferStatus, makeHostInterface<kTransferMethods>},
    {&IID_KovDownloadStatusQuery, makeHostInterface<kQueryMethods>},
};

const HostClass& downloadStatusClass() {
    // Built on the first call and kept until the program ends, so the reference handed to
    // registration stays valid.
    static const HostClass hostClass =
        hostClassOf<DownloadStatus>(&CLSID_KovDownloadStatus, kStatusInterfaces);
    return hostClass;
}

}  // namespace

Error downloadStatusRegister() { return kovAddBuiltinClass(downloadStatusClass()); }

}  // namespace loom
