#pragma once

// Which tool is current. While no display is edited it is the Pointer, for the objects of a paused piece.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/scope.h"
#include "platform/windows/message.h"

namespace loom {

/// In the order of the toolbox.
enum class ToolId : uint8_t {
    Pointer,
    Text,
    StraightLine,
    DiagonalLine,
    Ellipse,
    Rectangle,
    RoundedRectangle,
    Polygon,
};
inline constexpr int kToolCount = 8;

ToolId tbCurrentTool();
std::string tbToolName(ToolId tool);
/// False when the current tool cannot end, or the new one cannot be used now.
bool tbSelectTool(ToolId tool);
/// Lets the current tool finish, and makes the Pointer current.
inline bool tbEndTool() { return tbSelectTool(ToolId::Pointer); }

/// For the messages of the presentation window while the piece is paused. An answer means it was taken.
std::optional<Answer> tbEditInput(const Message& message);

/// Held while the author may be asked about what comes into the display, such as a variable that only
/// another course had: the window of the question then ends no editing.
ScopedValue<bool> tbAskingAuthor();

}  // namespace loom
