#include "engine/presentation/screen_update.h"

#include "engine/presentation/host.h"
#include "engine/presentation/object_focus.h"
#include "engine/run/session.h"
#include "engine/transitions/plugin_transitions.h"
#include "engine/transitions/transition_effects.h"
#include "engine/transitions/transition_registry.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/base/scope.h"
#include "platform/windows/placement.h"
#include "toolkit/windows/presentation_placement.h"

namespace loom {
namespace {

struct PendingTransition {
    Transition id = Transition::None;
    IconId icon;
    TransitionSlot slot = TransitionSlot::Main;
};

PendingTransition pending;
bool transitionKept = false;

void reportDisplaysReached(SyncMode mode) {
    for (const IconType type : {IconType::Display, IconType::Erase}) {
        if (exSyncMode() == mode) exSyncPointReached(mode, type);
    }
}

void paintThroughTransition() {
    bool ran = false;
    {
        screenSetTransition(
            [&ran, how = pending](const RectList& areas, Dc buffer, Dc window, const Rect& whole) {
                const Rect changed = rlistBounds(areas).intersected(whole);
                if (changed.empty()) return;
                transRun(window, buffer, changed, whole, how.id, how.icon, how.slot);
                ran = true;
            });
        const ScopeExit plainAgain([] { screenSetTransition({}); });
        screenFlushUpdates();
    }
    // An effect copies more than what has changed, and so paints over objects that are in no buffer.
    if (!ran) return;
    screenInvalidate(screenClientRect(), ScreenLayer::Top);
    screenFlushUpdates();
}

}  // namespace

void exSetTransition(Transition id, IconId icon, TransitionSlot slot) {
    if (id == Transition::PlugIn && icon) {
        transReportMissing(icon, slot);
        // Each plug-in is a transition of its own, so that two icons' changes wait for the same one only
        // when their icons name the same plug-in; one that is missing stays the plain 255.
        if (const std::optional<size_t> plugin = transPluginOf(icon, slot)) id = transPluginId(*plugin);
    }
    // Changes that wait for the same transition are shown together, with the first icon's settings.
    if (id == pending.id && !transIsZoom(id) && screenIsDirty()) return;
    if (pending.id != Transition::NeverSet) {
        if (id == Transition::None && transitionKept) return;
        if (!transIsZoom(pending.id)) exUpdateScreen();
    }
    pending = {id, icon, slot};
}

void exDropTransition() { pending = {}; }

Transition exPendingTransition() { return pending.id; }

IconId exPendingTransitionIcon() { return pending.icon; }

void exSetPendingTransition(Transition id) { pending.id = id; }

void exKeepTransition(bool keep) { transitionKept = keep; }

bool exIsTransitionKept() { return transitionKept; }

void exUpdateScreenEx(bool clearPending) {
    if (!screenIsDirty()) return;
    reportDisplaysReached(SyncMode::Start);
    if (pending.id > Transition::None && !transIsZoom(pending.id)) {
        paintThroughTransition();
    } else {
        screenFlushUpdates();
    }
    if (clearPending) {
        pending = {};
        transitionKept = false;
    }
    reportDisplaysReached(SyncMode::Completion);
}

Rect exRectToWindow() {
    if (const Window window = simGetWindow()) return screenRectToLogical(clientRect(window));
    return Rect::at({}, wndptPresentationRect().size);
}

void exInvalidateAll() { screenInvalidate(exRectToWindow(), ScreenLayer::Background); }

void exResetInteractionState() {
    exSetFocusObject({});
    presentationHooks().showAreas({});
    exForEachObject([](DisplayObject& object, EngineTrailer&) { object.erase(); });
}

void exObjectsIdle() {
    exForEachObject([](DisplayObject& object, EngineTrailer&) { object.notify(ObjectNotice::Idle); });
}

}  // namespace loom
