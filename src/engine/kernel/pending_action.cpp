/*
 * Keeps one slot of deferred work, which setters fill and exRunPendingAction empties, saving the
 * state before it carries out the action.
 */
#include "engine/kernel/pending_action.h"

#include "engine/kernel/flow_jumps.h"
#include "engine/run/idle_loop.h"
#include "engine/run/run.h"
#include "engine/run/saved_run.h"

namespace loom {
namespace {

struct PendingWork {
    PendingAction action;
    bool saveState = false;
};

PendingWork pending;

}  // namespace

void exSetPendingAction(PendingAction action) {
    if (!pending.action) pending.action = std::move(action);
    exWakeNow();
}

void exPendGoTo(IconId icon) {
    exSetPendingAction([icon] { exGoTo(icon, kLearnerFlow); });
}

void exPendRestart() {
    exSetPendingAction([] { exRunReset(); });
}

void exPendStateSave() { pending.saveState = true; }

bool exActionIsPending() { return pending.action || pending.saveState; }

bool exRunPendingAction() {
    if (!exActionIsPending()) return false;
    // The slot is emptied before anything runs, so work that the action itself pends lands in a
    // fresh slot and waits for the next call.
    const PendingWork work = std::exchange(pending, {});
    if (work.saveState) (void)exStateSave(true);
    if (work.action) work.action();
    return true;
}

void exDropPendingAction() { pending = {}; }

}  // namespace loom
