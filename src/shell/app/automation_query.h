// Questions that test tools inside this process put to the main window.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/runtime_object.h"
#include "platform/windows/message.h"

namespace loom {

/// Sent with `Message::withPayload` and an `AutomationQuery`; so no other process can send it.
inline constexpr Msg kMsgAutomationQuery = Msg(1074);

struct AutomationQuery {
    enum class Kind { InitialValue, CurrentValue, Objects };
    Kind kind = Kind::InitialValue;
    std::string name;    ///< Of the variable.
    std::string answer;  ///< Its value as a calculation would write it, in at most 255 characters.
    std::vector<IconObjectRef> objects;  ///< Those of the running piece, the backmost first.
};

/// 1 for a value, the number of the objects, or 0 when there is no answer.
Answer qapQuery(const Message& message);

}  // namespace loom
