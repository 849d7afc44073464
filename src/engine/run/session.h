#pragma once

// How often and how long the learner has used the piece, and the clock behind `SyncPoint` and `SyncWait`.

#include "core/time/seconds.h"
#include "engine/run/runtime_module.h"
#include "storage/icons/icon_types.h"

namespace loom {

RuntimeModule& sessionModule();

struct SessionRecord {
    uint16_t sessions = 0;
    Seconds firstDate = 0;
    Seconds previousDate = 0;
    Seconds date = 0;
    uint32_t startedAt = 0;  ///< On the clock of `clockNowMs`.
    uint32_t savedAt = 0;    ///< 0 until it is saved in this session.
    uint32_t earlierSeconds = 0;
};

const SessionRecord& exSessionGet();
uint32_t exTotalTimeSeconds();

/// What the pending sync point waits for.
enum class SyncMode : uint8_t { None, Start, Completion, Match };

SyncMode exSyncMode();
void exSyncSet(SyncMode mode, IconId icon);

/// Starts the sync clock if that is the pending point. Without an icon, any of the type counts.
void exSyncPointReached(SyncMode mode, IconType type, IconId icon = {});
/// For an icon that has nothing to do: it starts and completes at once.
void exSyncPassed(IconId icon);

void exSyncReset();
/// In milliseconds.
uint32_t exSyncElapsed();
bool exSyncClockStopped();
bool exSyncWaitDone(double seconds);

/// The bodies of the two system functions. Neither does anything in the exit icon.
void exSyncPoint(int option);
void exSyncWait(double seconds);

}  // namespace loom
