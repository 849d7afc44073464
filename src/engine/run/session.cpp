/*
 * Keeps the session record and the sync clock, which the session module saves and restores and the
 * free functions read and change. The clock is a base time: elapsed time is the present minus the
 * base, and a pause is taken off by moving the base forward. `exSyncPoint` names an event to wait
 * for, `exSyncPointReached` restarts the clock when it comes, and `exSyncWait` keeps the program
 * idling until enough time has passed.
 */
#include "engine/run/session.h"

#include "core/time/stopwatch.h"
#include "engine/executors/media_sync.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_settings.h"
#include "engine/kernel/stored_state.h"
#include "engine/run/idle_loop.h"
#include "engine/run/run.h"
#include "lang/interpreter/interpreter.h"
#include "platform/system/clock.h"
#include "platform/windows/message_queue.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/commands/message_loop.h"

namespace loom {
namespace {

// What `save` writes: 2 bytes for the count, 7 times 4 for the other session fields and the base,
// 4 for the icon and 4 for the mode. It must change together with `save` and `restore`.
constexpr size_t kDescriptorSize = 38;
/// How long `SyncWait` sleeps before it looks again.
constexpr int kSyncWaitNap = 2;

/// The argument of `SyncPoint`.
enum SyncPointOption { kAfterContent = 1, kAfterResponse = 2 };

struct SyncClock {
    uint32_t base = 0;
    // Set while the run is paused; the time from here on has not yet been taken off the base.
    std::optional<uint32_t> pausedAt;
    // Anything but `None` means that a point is still pending, and `exSyncWaitDone` then holds out
    // whatever the time.
    SyncMode mode = SyncMode::None;
    IconId icon{};
};

SessionRecord session;
SyncClock sync;

// Closes the saved session and opens the next. If it started at 10000, was saved at 70000 and is
// restored at 100000, the base moves on by 30000, so the time in between does not count, and 60
// seconds go to `earlierSeconds`. The unsigned differences also hold when the clock now reads less
// than at the save. The old times are used before they are overwritten.
void beginNextSession() {
    const uint32_t now = clockNowMs();
    if (session.sessions < UINT16_MAX) ++session.sessions;
    if (session.savedAt != 0) {
        sync.base += now - session.savedAt;
        session.earlierSeconds += (session.savedAt - session.startedAt) / kMillisecondsPerSecond;
    }
    session.previousDate = std::exchange(session.date, secondsNow());
    session.savedAt = 0;
    session.startedAt = now;
}

/// Takes the time that it has been paused off the clock.
void skipPause() {
    // Moving `pausedAt` along lets this run more than once in a pause. Paused at 1000 and saved at
    // 4000, the base gains 3000; a resume at 6000 adds the remaining 2000.
    if (!sync.pausedAt) return;
    sync.base += clockNowMs() - *sync.pausedAt;
    sync.pausedAt = clockNowMs();
}

class SessionModule : public RuntimeModule {
public:
    Error initialise(bool coldStart) override {
        // A warm start keeps the session record, so that restarting the piece is not counted as
        // another session.
        if (coldStart) {
            session = {
                .sessions = 1, .firstDate = secondsNow(), .date = secondsNow(), .startedAt = clockNowMs()};
        }
        sync = {.base = clockNowMs()};
        exSyncNestingReset();
        return Error::None;
    }

    size_t descriptorSize() const override { return kDescriptorSize; }

    Error save(ByteWriter& out) override {
        // Both steps precede the writing: the stored base is then right for the moment in
        // `savedAt`, from which `beginNextSession` carries on.
        session.savedAt = clockNowMs();
        skipPause();
        out.u16(session.sessions).u32(session.firstDate).u32(session.previousDate).u32(session.date);
        out.u32(session.startedAt).u32(session.savedAt).u32(session.earlierSeconds).u32(sync.base);
        writeCourseIcon(out, sync.icon);
        out.i32(raw(sync.mode));
        return Error::None;
    }

    Error restore(ByteReader& in) override {
        // Braced initialisers are evaluated from left to right, so the fields are read in the
        // order in which `save` wrote them.
        session = {in.u16(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32()};
        sync = {.base = in.u32(), .icon = readCourseIcon(in)};
        const uint32_t mode = in.u32();
        if (!in.ok() || mode > raw(SyncMode::Match)) return kUnusableState;
        // Without its icon a pending point could not be reached, and waits would hang on it; it is
        // dropped.
        sync.mode = sync.icon ? SyncMode(mode) : SyncMode::None;
        beginNextSession();
        return Error::None;
    }

    // A second pause keeps the time of the first.
    void pause() override { sync.pausedAt = sync.pausedAt.value_or(clockNowMs()); }

    void resume() override {
        skipPause();
        sync.pausedAt.reset();
    }
};

bool isInExitIcon() { return exExitIcon() && exprCurrentIcon() == exExitIcon(); }

bool hasStartedAlready(IconType type) {
    return (type >= IconType::Interaction && type <= IconType::Calc) || type == IconType::KnowledgeObject;
}

}  // namespace

RuntimeModule& sessionModule() {
    static SessionModule module;
    return module;
}

const SessionRecord& exSessionGet() { return session; }

uint32_t exTotalTimeSeconds() {
    return (clockNowMs() - session.startedAt) / kMillisecondsPerSecond + session.earlierSeconds;
}

SyncMode exSyncMode() { return sync.mode; }

void exSyncSet(SyncMode mode, IconId icon) {
    sync.mode = mode;
    sync.icon = icon;
}

void exSyncPointReached(SyncMode mode, IconType type, IconId icon) {
    if (mode != sync.mode || !sync.icon || (icon ? icon != sync.icon : type != iconType(sync.icon))) return;
    // The clock starts from this event, and clearing the mode keeps a later event from restarting
    // it.
    exSyncReset();
    exSyncSet(SyncMode::None, {});
}

void exSyncPassed(IconId icon) {
    exSyncPointReached(SyncMode::Start, iconType(icon), icon);
    exSyncPointReached(SyncMode::Completion, iconType(icon), icon);
}

void exSyncReset() {
    sync.base = clockNowMs();
    // Keeps the elapsed time at 0 during a pause; an older `pausedAt` would lie before the base
    // and the unsigned difference would wrap.
    if (sync.pausedAt) sync.pausedAt = sync.base;
}

uint32_t exSyncElapsed() { return (exSyncClockStopped() ? *sync.pausedAt : clockNowMs()) - sync.base; }

// With a point pending, the clock does not count as stopped even in a pause.
bool exSyncClockStopped() { return sync.mode == SyncMode::None && sync.pausedAt; }

bool exSyncWaitDone(double seconds) {
    if (exSyncClockStopped()) return true;
    // Written as a negation so that a NaN for `seconds` ends the wait instead of prolonging it
    // forever.
    return sync.mode == SyncMode::None && !(double(exSyncElapsed()) / kMillisecondsPerSecond < seconds);
}

void exSyncPoint(int option) {
    if (isInExitIcon()) return;
    const IconId icon = exCurrentIcon();
    const IconType type = iconType(icon);
    SyncMode mode =
        option == kAfterContent || option == kAfterResponse ? SyncMode::Completion : SyncMode::Start;
    // So option 2 gives `Match` on an interaction and `Completion` on other icons, option 1 gives
    // `Completion`, and any other number gives `Start`.
    if (option == kAfterResponse && type == IconType::Interaction) mode = SyncMode::Match;
    exSyncSet(mode, icon);
    // The start of such an icon is already past, so a `Start` point is met at once. With another
    // mode this call does nothing.
    if (hasStartedAlready(type)) exSyncPointReached(SyncMode::Start, type, icon);
}

void exSyncWait(double seconds) {
    if (isInExitIcon() || exSyncClockStopped() || !exRunIsActive()) return;
    const IconId icon = exCurrentIcon();
    exEnterSyncWait();
    // Messages and idle work go on during the wait, so they may move the run to another icon or
    // pause it; either ends the wait early.
    while (!exSyncWaitDone(seconds) && exCurrentIcon() == icon && !exIsPaused()) {
        const PumpResult pumped = pumpOneMessage();
        if (pumped == PumpResult::CommandWaiting) break;
        exIdleSlice();
        // Sleeps just when the queue is empty, so waiting messages are handled without delay.
        if (pumped == PumpResult::Empty) sleepPresenting(kSyncWaitNap);
    }
    exEndSyncWait();
}

}  // namespace loom
