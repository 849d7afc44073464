#include "components/services/viewer_component.h"

#include <courseloom/plugin.h>

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "components/hosting.h"
#include "components/registry/registrations.h"
#include "core/alerts/alerts.h"

namespace loom {
namespace {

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
    static const HostClass hostClass = hostClassOf<ViewerFields>(&CLSID_KovViewerService, kViewerInterfaces);
    return hostClass;
}

struct ViewerState {
    KovPtr<KovViewer> viewer;
    bool own = false;  ///< The program's own viewer services, not a plug-in's.
} running;

/// The shared instance of the first registration of a plug-in that offers the viewer services; one whose
/// instance cannot be had is passed over.
KovResult takeRegisteredViewer(KovDictionary*, const char*, uint32_t, uint32_t, int32_t, KovDictionary*,
                               KovDictionary* reg, const KovGuid* classId, const KovGuid* iid, void*) {
    if (!(*classId == CLSID_KovViewerService) || !(*iid == IID_KovViewer)) return KOV_OK;
    KovRegistry* registry = kovHostRegistry();
    void* viewer = nullptr;
    if (registry->vtbl->GetInstance(registry, reg, &IID_KovViewer, &viewer) != KOV_OK || !viewer)
        return KOV_OK;
    running.viewer = KovPtr<KovViewer>(static_cast<KovViewer*>(viewer));
    return KOV_E_WRONG_STATE;  // Any answer but success ends the walk.
}

}  // namespace

Error viewerServiceRegister() { return kovAddBuiltinClass(viewerServiceClass()); }

bool viewerStart() {
    viewerStop();
    (void)kovForEachRegistration(takeRegisteredViewer, nullptr, PluginFolders::Both);
    if (!running.viewer) {
        const KovResult made = kovCreate(CLSID_KovViewerService, IID_KovViewer, running.viewer.out());
        if (made != KOV_OK) {
            alertShow(Alert::ViewerServicesMissing);
            return made == KOV_E_UNKNOWN_CLASS;
        }
        running.own = running.viewer.get()->vtbl == &kViewerMethods;
    }
    // A viewer that does not start is still the one that stops at the end.
    KovViewer* viewer = running.viewer.get();
    (void)kovCallPlugin([&] { return viewer->vtbl->Start(viewer); });
    return true;
}

void viewerStop() {
    if (KovViewer* viewer = running.viewer.get())
        (void)kovCallPlugin([&] { return viewer->vtbl->Stop(viewer); });
    running.viewer.reset();
    running.own = false;
}

bool viewerIsStarted() {
    if (!running.viewer) return false;
    // A plug-in's viewer runs from its start to its stop; the program's own says so itself.
    return !running.own || hostFields<ViewerFields>(hostInstance(running.viewer.get())).started;
}

}  // namespace loom
