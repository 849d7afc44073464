#pragma once

#include "platform/windows/message_id.h"

namespace loom {

/// Is the file whose path is the message's `text` open here? Answered with a `FileOpenState`.
inline constexpr Msg kMsgFileInUse = Msg(1036);

/// Creates the window, which `wndMainWindow` gives from then on, still hidden.
bool mainWindowInit();
void mainWindowTerm();
/// Maximised.
void mainWindowShow();

/// Shows the name of the course in the caption, with a star while there is something to save.
void mainWindowUpdateTitle();

}  // namespace loom
