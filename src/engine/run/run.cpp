/*
 * Starts, restarts, pauses and ends a run by passing each change on to the runtime modules.
 * `runIsActive` governs most of it: `exBeginRun` sets it once the last module has started, and
 * `exEndRun` clears it before the modules are released. A reset goes through `exBeginRun` on both
 * of its paths, directly or by way of `exStateCreate`.
 */
#include "engine/run/run.h"

#include "components/scripting/scripting.h"
#include "core/error_text.h"
#include "core/files/net_profile.h"
#include "engine/jumps/file_jump.h"
#include "engine/kernel/flow_jumps.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/pending_action.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/host.h"
#include "engine/run/idle_loop.h"
#include "engine/run/module_table.h"
#include "engine/run/run_alerts.h"
#include "engine/run/saved_run.h"
#include "engine/state/state_file.h"
#include "storage/document/course.h"

namespace loom {
namespace {

bool runIsActive = false;

// Without a run, a new state is made in memory and the modules start cold. With one, they are
// stopped and initialised warm, which leaves the state file open and lets the session record carry
// on.
Error startModulesAgain() {
    if (!runIsActive) return exStateCreate(std::nullopt);
    exBroadcast(&RuntimeModule::stop);
    return exBeginRun([](const ModuleEntry& entry) { return entry.module.initialise(false); });
}

void goToStart(RunStart start) {
    exJumpTo(start.icon, FlowFlag::Erase);
    // On the way to a page the entry pane of its framework runs first, and the icon is then not skipped.
    if (start.behind && exCurrentIcon() == start.icon) exMoveTo(start.icon, KernelState::Leave);
}

}  // namespace

EngineHooks& engineHooks() {
    static EngineHooks hooks;
    return hooks;
}

bool exRunIsActive() { return runIsActive; }

Error exBeginRun(const std::function<Error(const ModuleEntry&)>& start) {
    const std::span<const ModuleEntry> modules = runtimeModules();
    for (size_t started = 0; started < modules.size();) {
        // The count goes up before the error is looked at, so the module that failed is released
        // too. If the third fails, `started` is 3 and the modules at 2, 1 and 0 are released, in
        // that order.
        const Error error = start(modules[started++]);
        if (!failed(error)) continue;
        runIsActive = false;
        while (started > 0) modules[--started].module.release();
        exStateFileClose();
        return error;
    }
    runIsActive = true;
    return Error::None;
}

bool exRunReset(RunStart start) {
    if (!isCourseOpen()) return false;
    exUpdateScreen();
    // Must come before the modules start: an alert shown in the old run would otherwise silence
    // the one below.
    exRearmRunAlerts();
    if (const Error error = startModulesAgain(); failed(error)) {
        exRunAlert(Alert::SystemProblem, fileErrorText(error));
        return false;
    }
    exInvalidateAll();
    netProfReset();
    if (start.icon) goToStart(start);
    exWakeNow();
    return true;
}

void exPauseOrResume(bool resume) {
    if (!runIsActive) return;
    // The two are equal just when something changes: a resume while paused, or a pause while
    // running. The wake-up or the notice to the control panel follows in either case.
    if (resume == exIsPaused()) exBroadcast(resume ? &RuntimeModule::resume : &RuntimeModule::pause);
    resume ? exWakeNow() : engineHooks().controlPanelOutdated();
}

void exStepOnce() {
    if (runIsActive) exStep();
}

void exEndRun() {
    (void)netProfReport();
    // The flag falls before the modules are told, so `exRunIsActive` is already false during
    // `release`, and a second call does not release them again.
    if (std::exchange(runIsActive, false)) exBroadcast(&RuntimeModule::release);
    exStateFileClose();
    exRearmRunAlerts();
}

void exQueueQuit(QuitOption option, bool restart) {
    exSetPendingAction([option, restart] { exQuit(option, restart); });
    (void)netProfReport();
}

void exQuit(QuitOption option, bool restart) {
    exUpdateScreen();
    // A true answer from `jumpReturn` ends the quit here, without the hook, the restart or the
    // closing below. The other options do not try to return.
    if (option != QuitOption::ReturnOrExit) {
        jumpSaveResume();
    } else if (jumpReturn(restart)) {
        return;
    }
    engineHooks().trackQuit();
    if (restart) exRunReset();
    simCloseAll();
    mmzForgetObjects(true);
}

}  // namespace loom
