#pragma once

// The rules for the main window's children: stacking, which one shows as active, focus and capture.

#include <optional>

#include "platform/windows/message.h"

namespace loom {

/// The child became the active one, or ceased to be: `flag`. Non-zero when it has placed the focus itself.
inline constexpr Msg kMsgChildActive = Msg(1124);

/// The active child hears of the mouse messages of the other children under these numbers, with their points
/// unchanged. Non-zero swallows the message.
inline constexpr MessageRange kForeignMouseMessages{Msg(1125), Msg(1134)};
constexpr Msg foreignMouseMessage(Msg mouse) {
    return Msg(raw(mouse) - raw(Msg::MouseMove) + raw(kForeignMouseMessages.first));
}
/// The child in whose client area such a message happened; none for a frame.
Window wndForeignMouseClient(const Message& foreign);

/// May `otherWindow`, further down, be used? Answered with a `WindowUse`. `flag` is false for a click, and
/// true for a mere hit test at `point` on the screen.
inline constexpr Msg kMsgMayUseWindow = Msg(1135);
enum class WindowUse : Answer { Allowed = 0, Refused = 1, WithoutActivation = 2 };

/// For a child's procedure to call first. When it gives an answer, the message has been handled.
std::optional<Answer> wndChildMessage(const Message& message);
/// The answer to a `Msg::MouseActivate`. A window that is to be activated is brought to the front.
MouseActivation wndMouseActivateResult(Window window);

/// The toolbar does not count.
Window wndTopChild();
Window wndBottomChild();

/// Puts a child just beneath the toolbar, or another window on top; activates and enables it.
void wndBringToFront(Window window);
/// Without activating it; to the front when there is no `behind`.
void wndPlaceAfter(Window window, Window behind);
void wndEnableWindowsBelow(Window window, Window except, bool enable);

Window wndActiveChild();
void wndSetActive(Window window, bool active);
/// Makes it the active child in place of the previous one.
void wndActivateChild(Window window);
void wndSetFocus(Window window);
/// Unregisters and destroys a window. When it was the active child, the topmost one takes its place.
void wndDestroy(Window window);

/// A capture that comes back when a child is activated again.
void wndSetCapture(Window window);
void wndReleaseCapture();
void wndRestoreCapture();

bool wndKeyDownPending(Window window);

}  // namespace loom
