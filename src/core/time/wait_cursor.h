#pragma once

// The busy cursor of long operations. It appears only after a second and a half, and turns as long as
// the operation calls `waitCursorTick`.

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
