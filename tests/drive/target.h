#pragma once

// The window that input goes to, and finding windows as a user would: by what they show.

#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/window_handle.h"

namespace loom::drive {

/// The one that was picked, while it can take input; otherwise the one that the user is working in.
Window targetWindow();
void pickTargetWindow(Window window);

/// A window and its visible descendants, parents first; of all visible windows when none is given.
std::vector<Window> visibleWindows(Window root = {});
/// In UTF-8, without its mnemonic.
std::string captionOf(Window window);
/// Whether two UTF-8 captions are the same but for letter case and a final "..." or ":".
bool sameCaption(std::string_view a, std::string_view b);

/// The control with that caption, or with the id in "#12", in the target window or else in any window that
/// takes input. Fails the command when there is none.
Window findControl(std::string_view name);

}  // namespace loom::drive
