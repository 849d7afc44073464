#pragma once

// Inside this folder only: the graphics of standard and glyph buttons.

#include "buttons/built_in_buttons.h"
#include "platform/base/color.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

struct ButtonColors {
    Color window;
    Color frame;
    Color face;
    Color highlight;
    Color shadow;
    Color text;
    Color accent;
};

/// The desktop's colours for the program's controls, and for a course that asks for the standard appearance;
/// otherwise fixed ones, so that it looks the same everywhere.
ButtonColors buttonSystemColors(bool isControl);

struct StandardLook {
    ButtonState state = ButtonState::Up;
    bool isDefault = false;
    bool flat = false;  ///< For a control.
    ButtonColors colors;
};

/// A push button fills the rectangle; a check box or radio button lies in its middle.
void buttonDrawStandard(Dc dc, ButtonStyle style, const Rect& rect, const StandardLook& look);
void buttonDrawGlyph(Dc dc, const ButtonRecord& button, const Rect& rect, const StandardLook& look);

}  // namespace loom
