#pragma once

// The busy cursor of long operations. It appears at the first `waitCursorTick` after a second and a half,
// and the desktop animates it.

namespace loom {

/// Busy phases nest; gives the new depth. Prefer `WaitCursor`.
int waitCursorBegin();
void waitCursorEnd();

/// Cheap enough for inner loops; does nothing outside a busy phase.
void waitCursorTick();

/// A busy phase that lasts as long as its scope.
class [[nodiscard]] WaitCursor {
public:
    WaitCursor() { waitCursorBegin(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { waitCursorEnd(); }
};

}  // namespace loom
