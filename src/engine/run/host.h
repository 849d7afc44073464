#pragma once

// What the run asks of the authoring program around it. Each folder sets its own members at start-up;
// until then they do nothing, or refuse.

#include <functional>
#include <optional>
#include <string_view>

#include "core/ids.h"

namespace loom {

/// Where the stop flag stands.
struct StopFlag {
    IconId icon{};  ///< None when the flag is not placed.
    bool behind = false;
};

/// Why the running piece has its course closed.
enum class LeavingFor : uint8_t { OtherCourse, Program, ProgramAndReturn };

struct EngineHooks {
    // The shell.

    /// A run was started, paused or continued, or has reached its end.
    std::function<void()> runStateChanged = [] {};
    /// Saves the course and its libraries if the author wants, and answers whether the piece may leave for
    /// the file or program of that name.
    std::function<bool(LeavingFor, std::string_view name)> mayLeaveCourse = [](LeavingFor, std::string_view) {
        return false;
    };
    /// Closes the course with all its windows but the presentation, asking nothing.
    std::function<void()> closeCourseForJump = [] {};
    /// Closes the course that `mayLeaveCourse` has asked about, keeping the learner's place, asking nothing.
    std::function<void()> closeCourseAsked = [] {};
    /// Told before and after the piece changes to another course, so that nothing flickers meanwhile.
    std::function<void(bool)> setJumping = [](bool) {};

    // The flowline.

    std::function<StopFlag()> stopFlag = [] { return StopFlag(); };

    // The control panel.

    /// The same moments as `runStateChanged`, and every request to pause.
    std::function<void()> controlPanelOutdated = [] {};
    /// Asked before every step: whether a run that is being stepped or traced stops at this icon.
    std::function<bool(IconId)> steppedRunStopsAt = [](IconId) { return false; };
    /// `CallScriptIcon` is about to run the icon (true), or is done with it: write the trace line. A plain
    /// function, as it is called twice in every call, which a loop can make many times.
    void (*traceScriptIcon)(IconId, bool entering) = [](IconId, bool) {};
    /// A line of the tracking provider's call trace.
    std::function<void(std::string_view)> trackingTraceLine = [](std::string_view) {};

    // Tracking.

    /// The presentation's time-out has come in a course that tracks time-outs.
    std::function<void()> trackTimeOut = [] {};
    /// The learner leaves an interaction whose tracking is on.
    std::function<void(IconId)> trackInteraction = [](IconId) {};
    /// The piece quits.
    std::function<void()> trackQuit = [] {};
};

EngineHooks& engineHooks();

}  // namespace loom
