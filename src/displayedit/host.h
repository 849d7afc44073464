#pragma once

// What the display editor needs of the flowline and the dialogs. Each fills in its own members after
// `displayEditorStartUp`.

#include <functional>

#include "core/ids.h"
#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

struct EditorHooks {
    // The flowline.
    /// The icon with its piece of flowline, in a square of 38 pixels at that corner.
    std::function<void(Dc, IconId, Point corner)> drawIcon = [](Dc, IconId, Point) {};
    std::function<void(IconId attached)> cycleBranching = [](IconId) {};
    /// A display has been stored, so its icon may have ceased to look empty.
    std::function<void(IconId)> redrawIcon = [](IconId) {};

    // The dialogs.
    /// Lets the author say where the selected hot text of the text in edit leads.
    std::function<void()> editTextLink = [] {};
};

EditorHooks& editorHooks();

}  // namespace loom
