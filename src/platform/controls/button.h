#pragma once

// Push buttons, check boxes and radio buttons. A click changes the check before it is reported.

#include "platform/windows/window_handle.h"

namespace loom {

enum class CheckState { Unchecked = 0, Checked = 1, Mixed = 2 };

CheckState buttonCheck(Window button);
/// Other radio buttons are left as they are.
void setButtonCheck(Window button, CheckState state);

/// Acts as the user's click does, unless the button is disabled.
void clickButton(Window button);

/// Shows a push button held down, or released.
void showButtonPressed(Window button, bool pressed);

/// Whether a push button is the one that Enter presses. Prefer `setDefaultDialogButton`.
bool isDefaultButton(Window button);
void markDefaultButton(Window button, bool isDefault);

}  // namespace loom
