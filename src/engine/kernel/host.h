#pragma once

// What the kernel and its executors ask of the responses, of motion and of navigation. Each class's own
// methods are what happens while no other is installed.

#include <optional>

#include "engine/kernel/icon_executor.h"
#include "storage/icons/icon_options.h"

namespace loom {

class ResponseHost {
public:
    virtual ~ResponseHost() = default;

    // Input.

    virtual bool keysAreQueued() { return false; }
    /// Takes the next key from the queue and hands it on; false when there is none to take now.
    virtual bool handOnQueuedKey() { return false; }
    virtual bool isTrackingMouse() { return false; }
    /// After every slice that did work: starts the inactivity time-out if it is armed and not running.
    virtual void startTimeOutClock() {}

    // Buttons, clocks and menus.

    /// When the engine falls idle: redraws the buttons that are marked.
    virtual void refreshButtons() {}
    virtual void createContinueButton(IconId /*icon*/) {}
    virtual void setContinueButtonActive(IconId /*icon*/, bool /*active*/) {}
    /// The time limit of a Wait or Decision icon. When it is up: `exWaitEnd`, `exDecisionTimeIsUp`.
    virtual void startClock(IconId /*icon*/, uint32_t /*milliseconds*/, bool /*visible*/) {}
    virtual void removeMenu(IconId /*icon*/) {}
    /// An expression in the title of a Menu or Button response has a new value.
    virtual void responseTitleChanged(IconId /*response*/) {}

    // Interactions.

    /// Erases its content, its drawing and its match marks through its erase transition.
    virtual void eraseInteractionDisplay(IconId /*interaction*/) {}
    /// Erases the displays of the interaction that is held for a cursor-in-area response.
    virtual void releaseHeldInteraction() {}
    virtual void resetJudging(IconId /*interaction*/) {}
    virtual void takeDownPerpetualsWithin(IconId /*container*/) {}
    /// The first response that still lacks its object; the null id when none does.
    virtual IconId firstEmptyResponse(IconId /*interaction*/) { return {}; }
    /// It has responses, and every one is perpetual.
    virtual bool allResponsesPerpetual(IconId /*interaction*/) { return false; }
};

class MotionHost {
public:
    virtual ~MotionHost() = default;

    /// `exMotionRun`: answers whether the flow waits for the motion.
    virtual bool runMotion(IconId /*motion*/) { return false; }

    /// The centre of an icon's content on its path, its line or in its area. Gives the content's geometry
    /// the values that lead there. Nothing when the icon has no such path.
    virtual std::optional<Point> positionByValues(IconId /*icon*/, Positioning) { return std::nullopt; }
    /// Names the icon whose values placed the content of `icon`, or none.
    virtual void setGeometryOwner(IconId /*icon*/, IconId /*owner*/) {}
    /// `exMoveObject` without time, for the icon's content.
    virtual void moveContent(IconId /*icon*/, Point /*center*/) {}
};

class NavigationHost {
public:
    virtual ~NavigationHost() = default;

    virtual void recordPageVisit(IconId /*page*/, FlowFlags) {}
};

/// Null goes back to the default. The caller keeps ownership.
void setResponseHost(ResponseHost* host);
void setMotionHost(MotionHost* host);
void setNavigationHost(NavigationHost* host);

ResponseHost& responseHost();
MotionHost& motionHost();
NavigationHost& navigationHost();

}  // namespace loom
