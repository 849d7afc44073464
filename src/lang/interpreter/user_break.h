#pragma once

#include "core/ids.h"
#include "platform/windows/keys.h"

namespace loom {

/// Stops the presentation and names the icon in an alert when the author holds Ctrl+Break.
bool stopForUserBreak(IconId icon);

/// Whether the author holds Ctrl+Break; if so the presentation has been stopped and an alert has named
/// the icon. Cheap enough to ask after every call: until a look at the keyboard is due it reads a clock.
inline bool calculationInterrupted(IconId icon) { return isBreakLookDue() && stopForUserBreak(icon); }

}  // namespace loom
