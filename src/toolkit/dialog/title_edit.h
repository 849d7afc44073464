#pragma once

// The edit in which an icon is renamed where it stands. It is an ordinary edit (platform/controls/edit.h)
// that sends Tab, Enter and Alt with a character on to its parent.

#include <string_view>

#include "platform/base/geometry.h"
#include "platform/controls/control_spec.h"
#include "platform/controls/edit.h"
#include "platform/drawing/font.h"

namespace loom {

/// Hidden, and one pixel wider and taller than `rect`. Clears the flag of `teEditActive`. `style` adds to
/// the edit's own, as `ControlStyle::FileName` for a file name.
Window teCreateEdit(const Rect& rect, int id, std::string_view text, int limit, Font font, Window parent,
                    Flags<ControlStyle> style = {});

/// Whether the user has typed or clicked in the edit.
bool teEditActive();
void teSetEditActive(bool active);

}  // namespace loom
