#pragma once

// A press in the presentation window is followed to its release: by the object that takes it, as a click on
// a response, as a drag, or as a plain click for the icon that waits. Points are logical coordinates.

#include <functional>

#include "platform/base/geometry.h"
#include "storage/icons/icon_properties.h"

namespace loom {

struct Message;

void exMouseDown(Point point, bool doubleClick);
void exMouseMove(Point point);
void exMouseUp(Point point);
/// Whether the object under the point used the turn of the wheel.
bool exMouseWheel(Point point, int wheelDelta);
/// Any message of the right or the middle button.
void exOtherMouseButton(const Message& message);

/// No press is being followed.
bool exMouseIsIdle();
/// For a new run: forgets the press without releasing it.
void exMouseReset();

struct LastClick {
    Point point{};
    uint32_t time = 0;  ///< On the clock of `tickCount`.
    bool doubleClick = false;
    IconObjectRef object{};
};
const LastClick& exLastClick();

/// Shows what has been drawn, and waits until a press that began then has lasted long enough to be noticed.
void exLetPressBeSeen(uint32_t pressedAt);

using MouseCallback = std::function<void(Point)>;

/// For a system function that waits for the release.
void exCaptureForWait(MouseCallback moved, MouseCallback released);
/// Has the objects that were given to `exDragStart` follow the mouse until it is released. While the piece is
/// paused, the caller passes the moves and the release on.
void exCaptureStart(Point point, std::function<void()> released);
/// Called once, after the object that has taken the press has had its release.
void exSetAfterRelease(std::function<void()> callback);

}  // namespace loom
