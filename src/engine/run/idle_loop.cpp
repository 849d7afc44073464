#include "engine/run/idle_loop.h"

#include "components/events/plugin_events.h"
#include "components/notify/notifications.h"
#include "engine/kernel/host.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/step_guard.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/types/response_types.h"
#include "engine/run/run.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/system/clock.h"
#include "platform/windows/message_queue.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// The loop wakes a little early rather than late.
constexpr uint32_t kWakeMargin = 2;

constexpr int kLongestBurst = 32;

struct IdleState {
    bool asleep = false;  ///< The last slice found nothing to do.
    bool sawTimer = false;
};

IdleState idle;

bool pieceIsRunning() { return exRunIsActive() && !exIsPaused() && screenWindow(); }

/// The second of two timer messages in a row does not count, so that timers cannot starve the engine.
bool messageIsWaiting() {
    const std::optional<Message> next = peekMessage();
    const bool isTimer = next && next->id == Msg::Timer;
    const bool passedOver = isTimer && idle.sawTimer;
    idle.sawTimer = isTimer && !passedOver;
    return next && !passedOver;
}

void takeRunStep() {
    while (!exIsBusy() && responseHost().handOnQueuedKey()) {
    }
    // One event of a plug-in a step; one that no Event response awaits is discarded.
    if (exStateAllowsEvents()) exDeliverPluginEvent();
    if (pieceIsRunning() && !exStepGuard()) exStep();
}

/// False when the next task is as good as due.
bool armWakeTimer() {
    const uint32_t delay = std::min(taskTimeToNext(), kovNotifyIdle().value_or(UINT32_MAX));
    if (delay <= kWakeMargin) return false;
    setWindowTimer(wndMainWindow(), kEngineWakeTimer,
                   int(std::min<uint32_t>(delay - kWakeMargin, INT32_MAX)));
    return true;
}

/// A look at the message queue costs far more than most steps, so those of one millisecond share it. True
/// when the engine has fallen idle.
bool runBurst(uint16_t taskMask) {
    const uint32_t start = tickCount();
    for (int slices = 0; slices < kLongestBurst && tickCount() == start; ++slices) {
        if (exIdleSlice(taskMask)) return true;
        if (pieceIsRunning()) responseHost().startTimeOutClock();
    }
    return false;
}

}  // namespace

void exIdleLoop(uint16_t taskMask) {
    while (!messageIsWaiting() && !runBurst(taskMask)) {
    }
}

bool exIdleSlice(uint16_t taskMask) {
    idle.asleep = false;
    if (pieceIsRunning()) takeRunStep();
    kovNotify(NotifyKind::Idle);
    const bool tasksLeft = taskPoll(taskMask) || kovNotifyIdle().has_value();
    if (exIsBusy() && !exPauseIsPending()) return false;

    responseHost().refreshButtons();
    if (screenWindow()) exUpdateScreen();
    // An event that the engine's state holds back waits like a key, without keeping the loop awake.
    const bool eventIsDue = zevHasEvents() && exStateAllowsEvents();
    if (pieceIsRunning() && (responseHost().keysAreQueued() || exTrackPending() || eventIsDue) &&
        !exPauseIsPending())
        return false;
    if (!tasksLeft) killWindowTimer(wndMainWindow(), kEngineWakeTimer);
    return idle.asleep = !tasksLeft || armWakeTimer();
}

void exWakeNow() {
    if (std::exchange(idle.asleep, false)) postCall(wndMainWindow(), [] {});
}

}  // namespace loom
