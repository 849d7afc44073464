#pragma once

// An empty control that leaves everything to its dialog. The handler draws it in `onDrawItem`, and gets
// `MousePressed`, `MouseReleased`, `MouseMoved`, `KeyCaptured`, `GotFocus` and `LostFocus` in `onCommand`.

#include <optional>
#include <string_view>

#include "platform/windows/message.h"

namespace loom {

inline constexpr std::string_view kInputCanvasClass = "cussel";

void inputCanvasRegisterClass();

/// The mouse, key or focus message that was reported last: `KeyCaptured` stands for a key going down, going
/// up, and the character it types.
std::optional<Message> inputCanvasLastInput(Window canvas);

}  // namespace loom
