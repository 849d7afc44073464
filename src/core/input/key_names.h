#pragma once

// Key codes as authors write and read them: "a", "CtrlF5", "Ctrl+Shift+PageUp".

#include <optional>
#include <string>
#include <string_view>

#include "core/input/key_codes.h"

namespace loom {

enum class KeyTextOption : uint8_t {
    MenuStyle = 1,       ///< A '+' after each modifier, and letters in upper case.
    HighCharacters = 2,  ///< Characters beyond ASCII have a name too: themselves.
};
using KeyTextOptions = Flags<KeyTextOption>;

struct KeyName {
    std::string text;
    /// Characters show Shift by their case, and Pause and Print are shifted keys themselves.
    bool impliesShift = false;
};

/// The name of the key without its modifiers; nothing when it has none.
std::optional<KeyName> keyNameOf(KeyCode code, KeyTextOptions options = {});
/// The modifiers and the name.
std::optional<std::string> keyCodeToText(KeyCode code, KeyTextOptions options = {});

/// The code of a name such as "PageUp" or "F5", in any case; 0 when there is no such key.
KeyCode keyNamedCode(std::string_view name);
/// Reads modifiers, each with or without a '+', then a name or one character; 0 for anything else.
KeyCode keyTextToCode(std::string_view text);

}  // namespace loom
