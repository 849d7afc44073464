/* Courseloom plug-ins: downloads.
 *
 * The host's download stream, which fetches a URL for its reader, and the download status that a waiter reads.
 * The host's networking class (CLSID_KovNetworking) implements KovNetworking and KovNetworkIdle: it fetches into
 * a stream that its caller gives it and reports to a status object (KovTransferStatus), such as the host's own
 * (CLSID_KovDownloadStatus). Any plug-in may make a download stream (CLSID_DownloadStream) and read it as a
 * stream.
 */
#ifndef COURSELOOM_PLUGIN_DOWNLOADS_H
#define COURSELOOM_PLUGIN_DOWNLOADS_H

#include <courseloom/plugin_core.h>
#include <courseloom/plugin_streams.h>

/* Rises when this header gains declarations; those it has keep their form. */
#define COURSELOOM_PLUGIN_DOWNLOADS_VERSION 1

#ifdef __cplusplus
extern "C" {
#endif

/* Classes and interfaces. */
KOV_GUID(CLSID_DownloadStream, 0xA0E2BEE6, 0x2B8D, 0x11D1, 0x98, 0x28, 0x00, 0x05, 0x02, 0xD0, 0x96, 0x0E);
KOV_GUID(CLSID_KovDownloadStatus, 0xFC1FFC21, 0x532E, 0x11D0, 0x84, 0x20, 0x00, 0xAA, 0x00, 0xB4, 0xDA, 0xA4);
KOV_GUID(CLSID_KovNetworking, 0xA7BC0117, 0x0B36, 0x11D0, 0xB8, 0xED, 0x00, 0x20, 0xAF, 0x23, 0x3A, 0x70);
KOV_GUID(IID_KovDownloadControl, 0x38D27576, 0x2DDB, 0x11D1, 0xAA, 0xE9, 0x00, 0x05, 0x02, 0xD0, 0x96, 0x0E);
KOV_GUID(IID_KovNetworking, 0xA7BC0105, 0x0B36, 0x11D0, 0xB8, 0xED, 0x00, 0x20, 0xAF, 0x23, 0x3A, 0x70);
KOV_GUID(IID_KovNetworkIdle, 0xB22D3324, 0xC88C, 0x11D0, 0xA3, 0xD0, 0x00, 0xA0, 0x24, 0x6E, 0x22, 0xB3);
KOV_GUID(IID_KovTransferStatus, 0xA7BC0111, 0x0B36, 0x11D0, 0xB8, 0xED, 0x00, 0x20, 0xAF, 0x23, 0x3A, 0x70);
KOV_GUID(IID_KovDownloadStatusQuery, 0xFC1FFC23, 0x532E, 0x11D0, 0x84, 0x20, 0x00, 0xAA, 0x00, 0xB4, 0xDA, 0xA4);

/* The host's download stream (CLSID_DownloadStream): it fetches its URL when a reader opens it (through
 * KovStream) or when it is started, and holds what came. A reader waits only until the bytes it asks for
 * have come; the user may cancel a wait with Esc, and one that brings nothing for ten seconds fails. The
 * networking service reports to the stream through its KovTransferStatus, and asks it through its
 * KovStreamReadAhead: slot 3 whether more than that many bytes lie ahead of the reader (or the transfer has
 * ended or failed), slot 4 the value given to SetOption, slot 5 lets the service run once. */
KOV_INTERFACE(KovDownloadControl);
struct KovDownloadControlVtbl {
    KOV_UNKNOWN_SLOTS(KovDownloadControl);
    KovResult (*GetUrl)(KovDownloadControl* self, KovMemHandle* out); /* a new block, 0 when unset */
    KovResult (*SetUrl)(KovDownloadControl* self, const char* url);
    KovResult (*SetOption)(KovDownloadControl* self, int32_t value);
    int32_t (*IsComplete)(KovDownloadControl* self);
    KovResult (*Start)(KovDownloadControl* self);
    KovResult (*Cancel)(KovDownloadControl* self);
    KovResult (*Status)(KovDownloadControl* self, int32_t* bytesReceived);
    KovResult (*WaitFor)(KovDownloadControl* self, int32_t bytes);
    KovResult (*LockData)(KovDownloadControl* self, void** address);
    KovResult (*UnlockData)(KovDownloadControl* self);
    KovResult (*TakeData)(KovDownloadControl* self, KovMemHandle* block, int32_t* size);
};

/* What a networking module reports while it transfers, to the host's download status. Each report sets
 * the status code, 0 while all is well; the words marked unused are not read. */
KOV_INTERFACE(KovTransferStatus);
struct KovTransferStatusVtbl {
    KOV_UNKNOWN_SLOTS(KovTransferStatus);
    KovResult (*Status)(KovTransferStatus* self, int32_t code, int32_t unused);
    KovResult (*Finished)(KovTransferStatus* self, int32_t code, int32_t unused);
    KovResult (*Progress)(KovTransferStatus* self, int32_t code, int32_t unused1, int32_t unused2, uint32_t total,
                          int32_t unused3, uint32_t bytes);
    KovResult (*SetCode)(KovTransferStatus* self, int32_t code, int32_t unused);
};

/* The waiter's side of the host's download status. Any out argument may be null; silent is written only
 * while there is an interval. */
KOV_INTERFACE(KovDownloadStatusQuery);
struct KovDownloadStatusQueryVtbl {
    KOV_UNKNOWN_SLOTS(KovDownloadStatusQuery);
    KovResult (*SetInterval)(KovDownloadStatusQuery* self, int32_t milliseconds);
    KovResult (*Read)(KovDownloadStatusQuery* self, int32_t* status, uint32_t* received, uint32_t* total,
                      int32_t* silent, int32_t* finished);
};

/* The networking service: fetches a URL (http, https or file) into a stream, reporting to a status object.
 * The transfer moves on while its idle interface is called. */
KOV_INTERFACE(KovNetworking);
struct KovNetworkingVtbl {
    KOV_UNKNOWN_SLOTS(KovNetworking);
    KovResult (*Fetch)(KovNetworking* self, const char* url, KovStream2* into, KovTransferStatus* status);
    KovResult (*Reserved4)(KovNetworking* self);
    KovResult (*Reserved5)(KovNetworking* self);
    KovResult (*Stop)(KovNetworking* self, void* unused);
};

KOV_INTERFACE(KovNetworkIdle);
struct KovNetworkIdleVtbl {
    KOV_UNKNOWN_SLOTS(KovNetworkIdle);
    KovResult (*Reserved3)(KovNetworkIdle* self);
    KovResult (*Idle)(KovNetworkIdle* self);
};

#ifdef __cplusplus
}
#endif

#endif
