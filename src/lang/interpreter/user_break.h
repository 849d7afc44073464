#pragma once

#include "core/ids.h"

namespace loom {

/// Whether the author holds Ctrl+Break; if so the presentation has been stopped and an alert has named
/// the icon. Cheap enough to ask often: it looks at the keyboard only every few milliseconds.
bool calculationInterrupted(IconId icon);

}  // namespace loom
