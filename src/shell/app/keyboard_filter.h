// Who gets a key before the focused window does: the keypad shortcuts, the running piece, the accelerators
// and the active modeless dialog.
#pragma once

#include "platform/windows/message.h"

namespace loom {

void keyboardFilterInit();

/// Whether the message is to be dispatched. If so, it has been translated.
bool keyboardFilter(const Message& message);

bool keyboardHasDeadChar();

}  // namespace loom
