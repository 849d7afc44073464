// What happens around every command. Others run one through `cmdExecute` (toolkit/commands/commands.h).
#pragma once

#include "platform/windows/message.h"

namespace loom {

void cmdInit();
void cmdTerm();

/// For the main window's `Msg::Command`. Whether it was a command that has been dealt with.
bool cmdExecuteMessage(const Message& message);

/// Has the toolbar and the Control Panel brought up to date when the program is next idle.
void noteAuthoringChange();

}  // namespace loom
