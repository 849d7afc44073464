// The author's ways of asking for help: F1 and Shift+F1 in dialogs, and the click-for-help mode, in which
// the next click on a window, a control, a flowline icon, a toolbar button or a menu command shows its page.
#pragma once

#include <functional>
#include <optional>

#include "platform/base/geometry.h"
#include "platform/windows/message.h"
#include "toolkit/help/help_ids.h"
#include "toolkit/windows/window_types.h"

namespace loom {

/// Posted to the main window by F1 in a dialog: `otherWindow` got the key, `flag` says whether Shift was
/// held.
inline constexpr Msg kMsgHelpRequest = Msg(1137);

/// The type under which the toolbar and its children are asked about.
inline constexpr WindowType kToolbarHelpType = WindowType(14);

/// What lies at a point of a window of one type; nothing gives the window's own page.
using HelpAtPoint = std::function<std::optional<HelpId>(Window window, Point point)>;

/// Set by the folders that own those windows, at start-up.
void helpSetControlResolver(WindowType type, HelpAtPoint resolve);

/// Starts help and its F1 hook for dialogs. At the end, `helpModeTerm`.
void helpModeInit();
void helpModeTerm();

/// Help > Help Pointer.
void helpToggleContextMode();
bool helpInContextMode();

/// F1 in a modeless dialog, seen by the main loop before the menus' shortcuts: true when it asked for help.
bool helpDialogKey(const Message& message, Window dialog);
/// Sets the help cursor while the mode is on, and says whether it is.
bool helpContextModeCursor();

/// The main loop offers every message to this before dispatching it; true when it was used up.
bool helpModalFilter(const Message& message);
/// Window procedures ask this first; an answer means the message was handled.
std::optional<Answer> helpHandleMessage(const Message& message);

void helpForControl(WindowType type, Window window, Point point);
/// Shows the command's page in place of running it.
bool helpForCommand(Command command);

}  // namespace loom
