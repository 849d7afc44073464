#pragma once

// Handing a file to the desktop's mail program.

#include <string_view>

#include "platform/system/process.h"

namespace loom {

/// Whether the desktop has a mail program to start.
bool mailProgramAvailable();

/// Starts the desktop's mail program with a new message to which the file is attached. The path is one
/// argument and nothing else: no shell, no list. `Error::NoApplication` when the desktop has no mail
/// program; `Error::PathNotFound` for a path that cannot be given to the host.
Result<ProcessId> composeMailWithAttachment(std::string_view path);

}  // namespace loom
