#pragma once

// Windows whose content a loaded module shows with toolkit widgets of its own. The module is given an opaque
// parent, fills it, and hands it its focus proxy; the window passes its input on to the module's widgets as
// to any hosted widget. Keys that a dialog would take (Tab, Enter, Esc, arrows, characters) stay with it.

#include <string_view>

#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

inline constexpr std::string_view kModuleHostClass = "modulehost";

/// A visible child window that takes the focus by Tab.
Window createModuleHostWindow(Window parent, const Rect& rect, int id = 0);

/// The parent to give the module; null for a window of another class.
void* moduleHostParent(Window window);

/// The widget that shows a window: the owner of dialogs that a module opens over it.
void* moduleDialogOwner(Window window);

}  // namespace loom
