#pragma once

// The dialogs of plug-ins: layouts in the program's own format that a module exports as data, run modally
// over the main window with the plug-in's dialog procedure.

#include <courseloom/plugin.h>

namespace loom {

/// What the dialog ended with; `KOV_DLG_FAILED` when the module has no such layout, the layout is faulty
/// or the dialog could not be made.
intptr_t kovRunPluginDialog(const void* module, const char* templateName, KovDialogProc proc,
                            intptr_t parameter);

}  // namespace loom
