#pragma once

#include "shell/commands/command_table.h"

namespace loom {

/// File > Send Mail: attaches the file of the active library window, or else the course, to a new message
/// of the desktop's mail program, once its changes have been saved.
void sendShownFileByMail(const CommandCall& call);

}  // namespace loom
