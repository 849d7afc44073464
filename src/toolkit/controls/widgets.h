#pragma once

namespace loom {

/// Registers the window classes of this folder and tells the dialog framework what their commands mean.
/// Call it after `dlgRegisterClasses`.
bool widgetsInit();
void widgetsTerm();

/// Switches tooltips on or off as the settings file says, and writes the setting when it is missing. Tips
/// are shown through `platform/controls/tool_tip.h`.
void tooltipInit();
void tooltipTerm();

}  // namespace loom
