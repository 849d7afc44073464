#pragma once

// Laying out, drawing and hitting a button. Glyph buttons have smooth edges, so draw them over a fresh
// background.

#include <string_view>

#include "buttons/built_in_buttons.h"
#include "graphics/ui_fonts.h"

namespace loom {

enum class ButtonDraw : uint8_t {
    Resolve = 0x01,  ///< Borrowed parts are shown.
    Fit = 0x02,      ///< The button takes its own size, centred in the target; otherwise it fills it.
    LabelOnly = 0x04,
    Default = 0x10,   ///< With the ring of the default button.
    FitImage = 0x40,  ///< As `Fit`, but the origin is not shifted: for editing offsets.
};

struct ButtonLook {
    std::string_view label;
    ButtonState state = ButtonState::Up;
    Flags<ButtonDraw> flags = ButtonDraw::Resolve;
    /// Makes it a control of the program: in this font and the desktop's colours.
    std::optional<UiFont> controlFont{};
};

/// Where the parts lie that the state shows.
struct ButtonLayout {
    std::optional<Rect> image;
    std::optional<Rect> labelBox;
};

ButtonLayout buttonLayout(FileIndex file, const ButtonRecord& button, const ButtonLook& look,
                          const Rect& target);
ButtonLayout buttonLayoutAndDraw(Dc dc, FileIndex file, const ButtonRecord& button, const ButtonLook& look,
                                 const Rect& target);
/// A missing button draws nothing.
void buttonDrawFull(Dc dc, ButtonId id, const ButtonLook& look, const Rect& target);

/// What all states need together, centred on the target; the target for a missing button.
Rect buttonBoundsById(ButtonId id, std::string_view label, const Rect& target);
/// The same for a button read from its file's lists.
Rect buttonBounds(const ButtonDefinition& button, std::string_view label, const Rect& target);
/// The area that a response needs: the button's size from the same corner. A button that is not made of
/// images keeps a larger width or height.
Rect buttonFitArea(ButtonId id, std::string_view label, const Rect& area);

/// A preview, centred, and scaled down when it is too large. Answers the scale in percent.
int buttonDrawInDialog(Dc dc, ButtonId id, std::string_view label, const Rect& target,
                       ButtonState state = ButtonState::Up);

/// Whether a point hits a button that fills `rect`. The clear parts of imported images do not count.
bool buttonHitTest(ButtonId id, ButtonState state, const Rect& rect, Point point);

}  // namespace loom
