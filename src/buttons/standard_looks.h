#pragma once

// Inside this folder only: the graphics of standard and glyph buttons.

#include "buttons/built_in_buttons.h"
#include "platform/base/color.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

/// The seven colours that the standard buttons are drawn in.
struct ButtonColors {
    Color window;
    Color frame;
    Color face;
    Color highlight;
    Color shadow;
    Color buttonText;
    Color windowText;
};

/// The desktop's colours for the program's controls, and for a course whose playback asks for the standard
/// appearance; otherwise a fixed set, so that the piece looks the same everywhere.
ButtonColors buttonSystemColors(bool isControl);

struct StandardLook {
    ButtonState state = ButtonState::Up;
    bool isDefault = false;
    /// The flat look of the Windows 3.1 push button, which the program's own controls have.
    bool flat = false;
    ButtonColors colors;
};

/// A push button fills the rectangle; the box of a check box or radio button is centred in it. A native
/// style is drawn as the style that it stands for here.
void buttonDrawStandard(Dc dc, ButtonStyle style, const Rect& rect, const StandardLook& look);
void buttonDrawGlyph(Dc dc, const ButtonRecord& button, const Rect& rect, const StandardLook& look);

// The renderers of `buttonDrawStandard`, each for its own looks.
void drawStandardPush(Dc dc, ButtonStyle style, const Rect& rect, const StandardLook& look);
void drawStandardBox(Dc dc, ButtonStyle style, const Rect& rect, const StandardLook& look);

}  // namespace loom
