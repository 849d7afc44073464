/*
 * Runs a clock object for a response with a time limit and decides what happens to it between
 * tries and around calls. Setting up replaces the clock, a new try keeps or restarts it, and a
 * call may pause it until the return. A clock is made either to match the response or merely to be
 * displayed.
 */
#include "engine/controls/clocks.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_erasing.h"
#include "engine/responses/types/response_types.h"
#include "storage/icons/icon_info.h"

namespace loom {
namespace {

uint32_t limitOf(IconId response) { return exEvalIconMilliseconds(response, PropertyTag::ResponseTimeLimit); }

bool showsClock(IconId response) { return iconGetInfo(response, sel::kResponseShowTimeRemaining); }

bool restartsForEachTry(IconId response) { return iconGetInfo(response, sel::kRestartForEachTry); }

void createClock(IconId response, bool matchesResponse) {
    // Without a limit property no clock is made, so the clock's existence has to be tested before
    // it is relied on.
    if (!iconPropHas(response, PropertyTag::ResponseTimeLimit)) return;
    exClockCreate(response, {limitOf(response), showsClock(response), matchesResponse});
}

class TimeLimitResponse : public ResponseType {
public:
    void setUp(IconId response) override {
        exRunEntry(response).enabled = true;
        // Removes a clock left from before, so that setting up again does not add a second one.
        erase(response);
        createClock(response, true);
    }

    void leave(IconId response) override { erase(response); }

    void showAgain(IconId response) override {
        if (!exObjectExists(response, ObjectNumber::Clock)) return setUp(response);
        // With a limit of 30 seconds and 10 left, the next try goes on with 10, or gets the full
        // 30 if the response restarts for each try.
        if (restartsForEachTry(response)) exClockRestart(response, limitOf(response), false);
    }

    // Does nothing, as resumeAfterCall settles what becomes of the clock.
    void showAfterCall(IconId) override {}

    void pauseForCall(IconId response) override {
        if (iconGetInfo(response, sel::kInterruption) == Interruption::ContinueTiming) return;
        exClockControl(response, StopwatchOp::SetPause2);
    }

    void resumeAfterCall(IconId response) override {
        switch (iconGetInfo(response, sel::kInterruption)) {
        case Interruption::ContinueTiming: return;
        case Interruption::PauseResumeOnReturn: return exClockControl(response, StopwatchOp::ClearPause2);
        case Interruption::PauseRestartOnReturn: return exClockRestart(response, limitOf(response), false);
        case Interruption::PauseRestartIfRunning:
            // The last argument is true only if the clock does not restart for each try; the other
            // restarts here pass false.
            return exClockRestart(response, limitOf(response), !restartsForEachTry(response));
        }
    }

    void showArea(IconId response) override { createClock(response, true); }

    void display(IconId response) override {
        // This clock is only for show: passing false keeps it from matching the response.
        if (showsClock(response)) createClock(response, false);
    }

    void erase(IconId response) override { exObjectErase(response, ObjectNumber::Clock); }
};

}  // namespace

ResponseType& respTimeLimit() {
    static TimeLimitResponse type;
    return type;
}

}  // namespace loom
