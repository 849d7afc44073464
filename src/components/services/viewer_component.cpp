#include "components/services/viewer_component.h"

#include <courseloom/plugin.h>

#include "components/core/kov_core.h"
#include "components/host/host_classes.h"
#include "core/alerts/alerts.h"

namespace loom {
namespace {

// The viewer's interface is the program's own business: no plug-in calls it.
KOV_GUID(IID_KovViewer, 0xBB5165EA, 0xD44D, 0x11CF, 0x81, 0x47, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);

KOV_INTERFACE(KovViewer);
struct KovViewerVtbl {
    KOV_UNKNOWN_SLOTS(KovViewer);
    KovResult (*Start)(KovViewer* self);
    KovResult (*Stop)(KovViewer* self);
};

struct ViewerFields {
    bool started = false;
};

KovResult start(KovViewer* self) noexcept {
    hostFields<ViewerFields>(hostInstance(self)).started = true;
    return KOV_OK;
}

KovResult stop(KovViewer* self) noexcept {
    hostFields<ViewerFields>(hostInstance(self)).started = false;
    return KOV_OK;
}

constexpr KovViewerVtbl kViewerMethods = {KOV_HOST_UNKNOWN(KovViewer), start, stop};
constexpr HostInterface kViewerInterfaces[] = {{&IID_KovViewer, makeHostInterface<kViewerMethods>}};

const HostClass& viewerServiceClass() {
    static const HostClass hostClass{&CLSID_KovViewerService, HostFieldsOf<ViewerFields>::size,
                                     HostFieldsOf<ViewerFields>::init, HostFieldsOf<ViewerFields>::term,
                                     kViewerInterfaces};
    return hostClass;
}

struct ViewerState {
    KovPtr<KovViewer> viewer;
} running;

}  // namespace

Error viewerServiceRegister() { return kovAddBuiltinClass(viewerServiceClass()); }

bool viewerStart() {
    viewerStop();
    const KovResult made = kovCreate(CLSID_KovViewerService, IID_KovViewer, running.viewer.out());
    if (made != KOV_OK) {
        alertShow(Alert::ViewerServicesMissing);
        return made == KOV_E_UNKNOWN_CLASS;
    }
    return running.viewer->Start(running.viewer.get()) == KOV_OK;
}

void viewerStop() {
    if (running.viewer) (void)running.viewer->Stop(running.viewer.get());
    running.viewer.reset();
}

bool viewerIsStarted() {
    return running.viewer && hostFields<ViewerFields>(hostInstance(running.viewer.get())).started;
}

}  // namespace loom
