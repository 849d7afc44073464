#pragma once

// The one tooltip of the program.

#include <string>
#include <string_view>

#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

enum class ToolTipPlace { AtPointer, BelowArea };

/// Offers a tip for an area of a window's client area, in place of any other. It appears once the pointer
/// has been there for a moment, or at once when a tip is showing, and goes when the pointer leaves or a
/// button is pressed. Offering the same again changes nothing, so call it on every mouse move.
void offerToolTip(Window owner, const Rect& area, std::string_view text,
                  ToolTipPlace place = ToolTipPlace::AtPointer);
void withdrawToolTip();
/// While tips are off, offers are ignored. They are on at first.
void enableToolTips(bool enable);

/// Empty while no tip shows.
std::string shownToolTipText();

}  // namespace loom
