/*
 * Holds the flow at a Wait icon, with a button and a clock when the icon asks for them. Entering
 * builds these objects and starts the wait; a click or key that the icon accepts goes to
 * exWaitEnd, which stops the wait and then takes the objects away. A jump out clears them by its
 * own path and reports the completion sync point.
 */
#include "engine/executors/executors.h"
#include "engine/kernel/host.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/session.h"
#include "storage/icons/icon_info.h"

namespace loom {
namespace {

void eraseButtonAndClock(IconId wait) {
    exObjectErase(wait, ObjectNumber::ContinueButton);
    exObjectErase(wait, ObjectNumber::Clock);
}

class WaitExecutor : public IconExecutor {
public:
    void enter(IconId wait) override {
        const bool hasButton = iconGetInfo(wait, sel::kShowWaitButton);
        const bool hasLimit = iconPropHas(wait, PropertyTag::WaitTimeLimit);
        exUpdateScreen();
        if (hasButton) responseHost().createContinueButton(wait);
        if (hasLimit) {
            responseHost().startClock(wait, exEvalIconMilliseconds(wait, PropertyTag::WaitTimeLimit),
                                      iconGetInfo(wait, sel::kShowCountdown));
        }
        // An icon with no button, limit, key or click has nothing that could end a wait, so none
        // is started and the flow is not held.
        if (hasButton || hasLimit || iconGetInfo(wait, sel::kWaitKeypress) ||
            iconGetInfo(wait, sel::kWaitClick)) {
            exStartWaiting();
        }
        exUpdateScreen();
    }

    void leftByJump(IconId wait) override {
        eraseButtonAndClock(wait);
        exSyncPointReached(SyncMode::Completion, IconType::Wait, wait);
    }

    bool clicked(IconId wait, Point) override {
        if (!iconGetInfo(wait, sel::kWaitClick)) return false;
        exWaitEnd(wait);
        return true;
    }

    // The key counts as handled even when it does not end the wait, unlike a click, which is
    // passed on.
    bool keyPressed(IconId wait, int32_t) override {
        if (iconGetInfo(wait, sel::kWaitKeypress)) exWaitEnd(wait);
        return true;
    }

    void suspend(IconId wait) override { responseHost().setContinueButtonActive(wait, false); }
    void resume(IconId wait) override { responseHost().setContinueButtonActive(wait, true); }
};

}  // namespace

IconExecutor& waitExecutor() {
    static WaitExecutor executor;
    return executor;
}

void exWaitEnd(IconId wait) {
    // The objects go only when exStopWaiting confirms the stop, so a call that ends no wait leaves
    // them alone.
    if (exStopWaiting(wait)) eraseButtonAndClock(wait);
}

}  // namespace loom
