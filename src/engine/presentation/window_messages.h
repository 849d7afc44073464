#pragma once

// The window procedure of the presentation window.

#include <optional>

#include "platform/windows/message.h"

namespace loom {

inline constexpr char kPresentationClass[] = "CLX_PRS_CLASS";

Answer presentationWindowProc(const Message& message);

/// Offers a mouse message of the running piece to its handlers. The point is in logical coordinates.
void exDispatchMouse(const Message& message);

/// A mouse message that another window of the program passes on to the presentation window: the `data` of a
/// `Msg::CopyData` whose number is `kForwardedMouseCode`. The source is told with `kMsgMouseForwarded`.
struct ForwardedMouse {
    Msg id = Msg::Null;
    MouseKeys keys;
    Point onScreen;
    Window source;
};

inline constexpr int kForwardedMouseCode = 1224;
inline constexpr Msg kMsgMouseForwarded = Msg(1225);

/// The frame's share of the messages: creation, moving, sizing, closing and the system commands.
std::optional<Answer> simWindowMessage(const Message& message);

}  // namespace loom
