// The toolbar of the main window. Its buttons show the state of their commands' menu items. While there is no
// toolbar these functions do nothing.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"
#include "toolkit/commands/command_ids.h"

namespace loom {

/// Has the buttons brought up to date when the program is next idle. Call it whenever something changes that
/// a menu item depends on.
void tbarSetDirty();

/// Forbids the toolbar for a while, as a full-screen presentation does, whatever the user chose.
void tbarSetAllowed(bool allowed);
/// Stops its painting, as during a jump to another file.
void tbarSuspend(bool suspended);
bool tbarShownByUser();
/// Whether the windows below are placed for a visible toolbar.
bool tbarVisible();
int tbarHeight();
Window tbarWindow();
void tbarRepaint();

// ---- The box of text styles, which the graphics editor fills.

struct ToolbarStyle {
    std::string name;  ///< Empty for a style that is not a named one.
    bool isDefault = false;
    /// How the selected text uses it.
    enum class Use { None, Whole, Part } use = Use::None;
};

/// Lists the named ones of a file's styles and selects the one that the selection has. Call it again whenever
/// the styles in use change. `apply` gets the name that the author chooses.
void tbarShowStyles(std::span<const ToolbarStyle> styles, std::function<void(const std::string&)> apply);
void tbarClearStyles();

// ---- For the shell.

struct ToolbarFace {
    Command command = Command::None;
    std::string_view art;
    int toolTip = 0;  ///< In the string table.
};

struct ToolbarItemDesc {
    enum class Kind { Button, Separator, StyleBox } kind = Kind::Button;
    ToolbarFace face;
    /// The button changes over to this one while its command is enabled.
    std::optional<ToolbarFace> preferred;
};

/// The command of the button at a point of the toolbar, as it shows now; over the style box, the command that
/// its item names.
std::optional<Command> tbarCommandAt(Point point);

/// It starts hidden.
bool tbarCreate(Window parent, std::span<const ToolbarItemDesc> items);
void tbarDestroy();
/// After the main window has been resized.
void tbarFitParent();
/// View > Toolbar. The registered windows move out of its way, or into its place.
void tbarShow(bool shown);
/// Whether it was dirty and has been updated.
bool tbarIdleUpdate();

}  // namespace loom
