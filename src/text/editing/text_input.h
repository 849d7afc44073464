#pragma once

// The keyboard. What changes shows once the caller has laid the text out and painted it.

#include "core/input/key_codes.h"
#include "platform/drawing/dc_handle.h"
#include "text/object/text_object.h"

namespace loom {

/// Whether a character may be typed: any but the control characters other than tab and CR.
bool textObjIsTypable(char character);
/// Replaces the selection. False for a character that may not be typed. The first byte of a two-byte
/// character waits for the second.
bool textObjTypeChar(TextObject& object, char character);
/// False for an empty text.
bool textObjTypeString(TextObject& object, std::string_view characters);

/// Backspace, Delete and the keys that move the caret, with Shift and Ctrl. True when it deleted something.
bool textObjKey(TextObject& object, Dc dc, KeyCode key);

}  // namespace loom
