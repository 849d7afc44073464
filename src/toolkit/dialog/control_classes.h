#pragma once

// Variants of the standard controls, which a layout names with `class=`.

#include <functional>
#include <string_view>

#include "platform/windows/message.h"

namespace loom {

/// A multi-line edit for calculations: keypad Enter is OK, and Alt+Enter continues a line.
inline constexpr std::string_view kCalcEditClass = "calcedit";
/// A single-line edit that reports Enter as `kEnterInEditItem`.
inline constexpr std::string_view kEnterEditClass = "sedit";
/// A list whose presses and releases also reach the dialog's `onMouseDown` and `onMouseUp`.
inline constexpr std::string_view kButtonListClass = "buttonlistbox";
/// A button and a combo box whose mouse moves also reach `onMouseMove`, for `dlgItemToolTipAt`.
inline constexpr std::string_view kToolTipButtonClass = "KXttBUTTON";
inline constexpr std::string_view kToolTipComboClass = "KXttCOMBOBOX";
/// The editor of the calculation window, which registers the class itself.
inline constexpr std::string_view kCalcEditorClass = "TmwCustom";

/// The notification of the command that `kEnterEditClass` posts.
inline constexpr int kEnterInEditNote = 97;

/// For `dlgRegisterClasses`.
bool registerDialogControlClasses();

/// Keeps the toolbar's Cut and Copy in step with an edit's selection. The framework does it for its dialogs.
void watchEditSelection(Window edit);

/// While it lives, notes whether a button of a dialog is pressed: for long work that should stop then, and
/// for a field that should not take effect when the focus leaves it for that button. `pressed` is called as
/// the mouse goes down on it, before the button takes the focus.
class ButtonWatch {
public:
    ButtonWatch(Window dialog, int item, std::function<void()> pressed = {});
    ButtonWatch(const ButtonWatch&) = delete;
    ButtonWatch& operator=(const ButtonWatch&) = delete;
    ~ButtonWatch();

    bool clicked() const { return clicked_; }
    void clear() { clicked_ = false; }
    /// From the press until the mouse lets go of the button.
    bool held() const { return held_; }

private:
    Window button_;
    WindowProc previous_;
    std::function<void()> pressed_;
    bool clicked_ = false;
    bool held_ = false;
};

}  // namespace loom
