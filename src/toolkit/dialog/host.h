#pragma once

// What the dialog framework needs of the folders above. Each fills in its own hook at start-up, after
// `dlgRegisterClasses`.

#include <functional>
#include <string_view>

#include "core/ids.h"

namespace loom {

struct DialogHooks {
    /// What the Edit commands can do may have changed.
    std::function<void()> tbarSetDirty = [] {};
    /// OK has closed a dialog whose user value is this icon, which exists.
    std::function<void(IconId)> mapRedrawIcon;
    /// Runs New Variable for a variable that has just been created. False when the author cancels, and the
    /// variable has been deleted again.
    std::function<bool(IconId holder, VariableId)> varNewDialog;
    /// Finds a function of that name in a plug-in, or lets the author locate it in user code. True when it
    /// has been loaded into the file; otherwise the author knows why not.
    std::function<bool(FileIndex, std::string_view name)> ucdLoadFunctions;
};

DialogHooks& dialogHooks();

}  // namespace loom
