#pragma once

// Shortcut keys.

#include <optional>
#include <span>
#include <string_view>

#include "platform/windows/message.h"

namespace loom {

struct Accelerator {
    KeyStroke stroke;
    int commandId = 0;
};

/// Reads a key name with its modifiers, without regard to case: "Ctrl+Shift+S", "F5", "Alt+Left",
/// "Ctrl+=", "Del", "PageUp", "Keypad5".
std::optional<KeyStroke> parseKeyStroke(std::string_view text);

/// When `message` is the key-down of one of the table's keys, sends `target` its `Msg::Command` and
/// answers true. The command is left out while `target` is disabled or its menu bar has the item greyed.
bool translateAccelerator(Window target, std::span<const Accelerator> table, const Message& message);

}  // namespace loom
