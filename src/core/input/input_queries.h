#pragma once

// Quick looks at the mouse, the keyboard and the message queue, for long operations and tracking loops.

#include "platform/base/geometry.h"
#include "platform/windows/message.h"

namespace loom {

/// Whether the user pressed Ctrl+Break. All waiting key and mouse messages are then thrown away.
bool utilUserBreak();
/// Whether the first key-down that waits for the window is Esc, which is then taken from the queue.
bool utilEscPressed(Window window);
/// Whether a key-down of Esc waits among any others, for any window; the first such is then taken from the
/// queue, and the other keys stay.
bool utilEscWaiting();
/// Whether the left button is down and no message about it is waiting.
bool utilMouseButtonHeld();
bool utilMessagePending();
/// In the window's client coordinates.
Point utilCursorPos(Window window);

struct MouseEventRecord {
    Window window;
    Point point;
    bool doubleClick = false;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool rightButton = false;  ///< It is held, or the message is about it.
    bool anyButton = false;    ///< One is held.
};

MouseEventRecord utilMouseEventRecord(const Message& message);

}  // namespace loom
