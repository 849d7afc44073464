#pragma once

// The run state of the icons that have branches. A record comes into being when its icon is first
// entered, and survives leaving it: the executors reset what they need.

#include <functional>
#include <vector>

#include "core/time/stopwatch.h"
#include "engine/run/runtime_module.h"
#include "storage/icons/icon_options.h"

namespace loom {

RuntimeModule& branchesModule();

/// Displays from that sequence number on that wait for their moment to be erased.
struct PendingErase {
    uint16_t sequence = 0;
    EraseWhen when{};

    friend bool operator==(PendingErase, PendingErase) = default;
};

struct BranchRecord {
    IconId lastChild{};        ///< The response last matched, the path last taken, the current page.
    int32_t counter = 0;       ///< Tries, repetitions or pages shown.
    uint16_t branchCount = 0;  ///< As it was when the record was made.
    bool called = false;       ///< One of its branches was entered by a call.
    bool forceCaps = false;
    bool maySelect = false;  ///< A branch; of an Interaction: it may wait.
    bool timeExpired = false;
    bool timedOut = false;  ///< A Decision that is entered once more only to be left.
    JudgeStatus judged = JudgeStatus::NotJudged;
    Stopwatch timeInIcon{};
    Stopwatch responseTimer{};
    uint32_t responseTime = 0;  ///< In milliseconds.
    IconId objectMatched{};

    uint8_t pendingEraseBits = 0;  ///< Bit n: a branch has left displays whose `EraseWhen` is n.
    std::vector<PendingErase> pendingErases{};
};

/// For reading: an icon that has no record reads as zero, except that it may select.
const BranchRecord& exBranch(IconId icon);

/// For changing: makes the record, with its stopwatches running, if there is none. Both references last
/// until a script runs. Changes for the null id are lost.
BranchRecord& exEditBranch(IconId icon);

/// Visits the records that there are.
void exForEachBranch(const std::function<void(IconId, BranchRecord&)>& visit);

inline int32_t exIconCounter(IconId icon) { return exBranch(icon).counter; }
inline IconId exLastResponse(IconId icon) { return exBranch(icon).lastChild; }
inline int exBranchCount(IconId icon) { return exEditBranch(icon).branchCount; }

/// The time in the icon, in milliseconds.
inline uint32_t exIconElapsed(IconId icon) { return stopwatchElapsed(exBranch(icon).timeInIcon); }
inline void exIconStopwatch(IconId icon, StopwatchOp operation) {
    stopwatchControl(exEditBranch(icon).timeInIcon, operation);
}

/// On entering the icon: no branch has been taken, and its time starts.
void exRestartBranches(IconId icon);
/// Makes the child the last one taken, and counts that for both.
void exCountBranch(IconId icon, IconId child);

void exStartResponseTimer(IconId icon);
/// Notes its reading as the response time, and starts it again.
void exStopResponseTimer(IconId icon);

}  // namespace loom
