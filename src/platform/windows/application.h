#pragma once

// Starting and ending the window system.

namespace loom {

/// Connects to the display. Without one it says so in a line on standard error and ends the process with
/// status 1. Does nothing while the window system runs.
void platformStart();

/// Destroys the windows that are left and forgets classes, messages, timers, hooks and cursors, so that
/// `platformStart` starts afresh. The connection to the display stays until the process ends.
void platformEnd();

bool isPlatformStarted();

/// Runs the window system for a scope: the whole of `main`, or one test.
class PlatformSession {
public:
    PlatformSession() { platformStart(); }
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;
    ~PlatformSession() { platformEnd(); }
};

}  // namespace loom
