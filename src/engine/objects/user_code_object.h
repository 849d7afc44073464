#pragma once

// Objects that user-code libraries place on the screen: a library's entry draws them, answers their hit
// tests and takes their mouse input and commands. They live among an icon's drawn shapes.

#include <courseloom/user_code.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/ids.h"
#include "platform/base/bytes.h"

namespace loom {

/// What a library asks for an object.
struct UserCodeObjectSpec {
    std::string library;  ///< its full path
    std::string entry;
    std::string name;
    Rect bounds;
    int32_t displayMode = 0;
    Bytes data;
};

/// The new object's id (above 0), or the answers of the create request: 0 when the library does not load,
/// -1 when it lacks the entry.
int32_t exUserObjectCreate(IconId icon, int layer, const UserCodeObjectSpec& spec);
void exUserObjectDelete(int32_t id);
/// The entry's answer; `secondValue` when there is no such object.
int32_t exUserObjectCommand(int32_t id, int32_t command, int32_t value, int32_t secondValue);
/// What a script asks of a user-code object by its name: `SetProperty`, `GetProperty` and `CloseWindow`.
enum class UserObjectAsk : uint8_t { SetProperty, GetProperty, Close };
/// The first object whose name is `name`, without regard to case, answers: with the text that it gives for
/// `GetProperty`, else with the empty text. Nothing when no object has that name. An object that answers 0
/// to `Close` is deleted.
std::optional<std::string> exUserObjectAsk(std::string_view name, UserObjectAsk ask,
                                           std::string_view property, std::string_view value);
/// Has that area drawn again: at the next update for list 2, afresh from the background for any other.
void exUserObjectRepaint(int32_t id, int32_t list, const Rect& area);

/// For start-up: saved runs give their user-code objects back, and libraries' requests are served.
void exUserObjectStartUp();
void exUserRequestsStart();

}  // namespace loom
