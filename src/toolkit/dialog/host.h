#pragma once

// What the dialog framework needs of the folders above. Each fills in its own hook at start-up, after
// `dlgRegisterClasses`.

#include <functional>

#include "core/ids.h"
#include "platform/windows/window_handle.h"

namespace loom {

struct DialogHooks {
    /// OK has closed a dialog whose user value is this icon, which exists.
    std::function<void(IconId)> mapRedrawIcon;
    /// Runs New Variable for a variable that has just been created. False when the author cancels, and the
    /// variable has been deleted again.
    std::function<bool(IconId holder, VariableId)> varNewDialog = [](IconId, VariableId) { return true; };
    /// Asks where the library of a function that a calculation names is, and loads it into the file.
    /// False when the author cancels or nothing was loaded. Without it, the error is explained.
    std::function<bool(FileIndex, std::string_view name)> locateFunction;
    /// A dialog has opened and shows what it holds.
    std::function<void(Window)> dialogOpened;
};

DialogHooks& dialogHooks();

}  // namespace loom
