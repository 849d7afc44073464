#pragma once

// What all standard controls share. A control is a child window: `setWindowText`, `enableWindow`,
// `showWindow` and the rest apply to it. The functions of this folder do nothing, and answer zero or
// nothing, for a window that has gone or is not of their kind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/controls/control_spec.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/font.h"
#include "platform/windows/message.h"

namespace loom {

/// Registers the classes of the standard controls and of dialogs, unless that has been done. Creating a
/// control or a dialog does it; call it before deriving a class from one of them.
void registerControlClasses();

/// The class of a kind of control, to derive from with `registerSuperclass`.
std::string_view standardControlClass(ControlKind kind);

/// The window's creation parameter is a copy of `spec`; a custom control can also ask `controlSpecOf`.
/// None when the class is missing.
Window createControl(Window parent, const ControlSpec& spec);

/// What a window was made from by `createControl`, already during its `Msg::NcCreate` for a standard
/// control and after its creation for a custom one; null for other windows.
const ControlSpec* controlSpecOf(Window control);
bool isControlOfKind(Window control, ControlKind kind);

/// No font stands for the interface font. Custom controls get `Msg::SetFont`; see `fontOfMessage`.
void setControlFont(Window control, Font font);
Font controlFont(Window control);
inline Font fontOfMessage(const Message& setFont) { return Font(uint32_t(setFont.first)); }

/// While it is off, a control that is being refilled keeps showing what it showed.
void setControlRedraw(Window control, bool redraw);

/// What a picture control shows, centred.
void setControlPicture(Window picture, const Bitmap& bitmap);
/// A focus rectangle around a label's text, for a control beside it that draws no focus of its own.
void setLabelFocusFrame(Window label, bool shown);

/// The `notification` of the `Msg::Command` that a standard control sends to its parent. Only the user's
/// doing is reported, except that setting the text of a single-line edit also gives `TextChanged`.
enum class ControlNote {
    Clicked = 0,
    SelectionChanged = 1,
    DoubleClicked = 2,
    GotFocus = 4,
    LostFocus = 5,
    TextChanged = 6,
    TabChosen = 7,  ///< `commandId` is the tab, not the control's id.
};

inline ControlNote noteOf(const Message& command) { return ControlNote(command.notification()); }

/// The payload of `Msg::DrawItem`, which an owner-drawn control sends to its parent.
struct ItemDrawing {
    Window control;
    /// The entry of a list or combo box; absent for a button, a label and a combo box without a choice.
    std::optional<int> entry;
    /// Nothing is to be drawn but the focus mark of a button, which has come or gone.
    bool focusOnly = false;
    bool selected = false;  ///< For a button: pressed.
    bool focused = false;
    Dc dc;
    Rect rect;  ///< In the control's client coordinates.
};

// An owner-drawn list or combo box sends `Msg::MeasureItem` with `control` before it gets its first entry.
// The answer is the height of every entry; 0 stands for a line of text.

/// The answer to `Msg::GetDialogCode`, whose `key` has gone down: what a control keeps from the dialog.
enum class DialogCode : uint8_t {
    WantArrows = 1,
    WantThisKey = 2,  ///< Tab, Enter or Esc
    WantCharacters = 4,
    SelectsAll = 8,  ///< Tabbing into it selects its text.
};
using DialogCodes = Flags<DialogCode>;

/// A caption as it is shown: without the '&' of its mnemonic, and without what follows a tab.
std::string plainCaption(std::string_view caption);

}  // namespace loom
