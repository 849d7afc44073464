#pragma once

// The menu bar of a running piece: a strip at the top of the presentation window, which as a child window
// cannot have a real one. It goes with that window, and comes back with the next.

#include <functional>

#include "engine/menubar/runtime_menu.h"
#include "platform/base/geometry.h"

namespace loom {

/// Leaves an empty bar without handlers.
void smenuStartUp();

/// Whoever changes it calls `smenuRedraw`.
RuntimeMenu& smenuBar();
void smenuRedraw();

/// Hears of the item that the learner has chosen, from the message loop.
void smenuSetHandler(std::function<void(int itemId)> handler);
/// While one is set, a click on a title goes there and opens nothing.
void smenuSetTitlePicker(std::function<void(int titleId)> picker);

/// With `keepPlace` the bar lies over the piece. Otherwise it pushes the piece down, and the window grows and
/// shrinks with it.
void smenuShowBar(bool shown, bool keepPlace);
/// Without `apply` the windows stay as they are.
void smenuShowBarEx(bool shown, bool keepPlace, bool apply);
bool smenuBarShown();

int smenuBarHeight();
/// In the presentation window's client area; empty when the bar has no such title.
Rect smenuTitleRect(int titleId);

}  // namespace loom
