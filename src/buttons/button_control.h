#pragma once

// A control that shows a built-in button, with its window text as the label, and acts as a push or check
// button. A dialog's handler gets `Clicked`; other parents get `Msg::Command` with the control's id and that
// `DlgCommandKind` as the notification.

#include "buttons/built_in_buttons.h"
#include "graphics/ui_fonts.h"
#include "platform/windows/window_handle.h"

namespace loom {

inline constexpr std::string_view kButtonControlClass = "custbutt";

/// The `style=` of a layout.
enum class ButtonControlStyle : uint32_t {
    ReportsAtOnce = 1,  ///< The press is the click, and the button stays down until its state is set.
    ReportsMouse = 2,   ///< Also `MousePressed`, `MouseMoved` and `MouseReleased`.
};

void custbuttRegisterClass();

void custbuttSetButton(Window control, BuiltInButton button);
BuiltInButton custbuttGetButton(Window control);
void custbuttSetChecked(Window control, bool checked);
bool custbuttIsChecked(Window control);
/// Being checked or disabled is added to it when it is drawn.
void custbuttSetState(Window control, ButtonState state);
void custbuttSetFont(Window control, UiFont font);

}  // namespace loom
