#pragma once

// Opening, finding, telling and ending the dialogs of the framework.

#include <functional>
#include <span>

#include "toolkit/dialog/dialog_handler.h"

namespace loom {

/// Starts the framework and registers the classes of `control_classes.h`. The main window need not exist yet.
bool dlgRegisterClasses();
/// Forgets handlers, translators, hooks and remembered places.
void dlgFreeResources();

// The handler table serves the dialogs that are opened by number, as `windOpen` does.

using DlgHandlerFactory = std::function<std::shared_ptr<DlgHandler>()>;
void dlgSetHandler(DialogId id, DlgHandlerFactory make);
template <typename Handler>
void dlgSetHandler(DialogId id) {
    dlgSetHandler(id, [] { return std::make_shared<Handler>(); });
}
bool dlgHasHandler(DialogId id);
/// A new handler from the table, to look at without a window; null when there is none.
std::shared_ptr<DlgHandler> dlgMakeHandler(DialogId id);

/// Says what the `Msg::Command`s of a custom control class mean to a dialog; nothing drops one.
using DlgCommandTranslator = std::function<std::optional<DlgCommand>(const Message&)>;
void dlgSetCommandTranslator(std::string_view className, DlgCommandTranslator translate);

// Opening. A failure is reported to the user.

/// A child of the main window, or a floating palette when its layout says so. None when it fails.
Window dlgOpenModeless(DialogId id, DlgOpening opening = {});
Window dlgOpenModeless(DialogId id, std::shared_ptr<DlgHandler> handler, DlgOpening opening = {});

inline constexpr int kDialogFailed = -1;

/// Answers `kOkItem`, `kCancelItem`, what else was given to `dlgEnd`, or `kDialogFailed`.
int dlgRunModal(DialogId id, DlgOpening opening = {});
int dlgRunModal(DialogId id, DlgHandler& handler, DlgOpening opening = {});

/// Runs a layout with a window procedure in place of a handler, over `owner` or else the main window. While
/// it is open it is registered under the layout's number and `id`. Reports nothing when it fails.
int dlgRunModalProc(int layout, Window owner, ChainedProc proc, uint32_t id = 0);
Window dlgCreateModelessProc(int layout, Window owner, ChainedProc proc, uint32_t id = 0);

// Ending. `onCancel` is called only for `kCancelItem` with `DlgEnding::Cancelled`.

enum class DlgEnding : bool { Kept, Cancelled };

/// Ends a modal dialog with `result`, and closes a modeless one.
void dlgEnd(Window dialog, int item, int result, DlgEnding ending = DlgEnding::Kept);
inline void dlgCloseModeless(Window dialog, int item, DlgEnding ending = DlgEnding::Kept) {
    dlgEnd(dialog, item, item, ending);
}
/// Closes it with `kCancelItem`, keeping its changes. False when no such dialog is open.
bool dlgCloseByType(DialogId id);
/// While the dialog ends with Cancel, which puts back what it changed: a field that loses the focus then has
/// nothing to apply.
bool dlgIsCancelling(Window dialog);

// Finding.

bool dlgIsFrameworkWindow(Window window);
/// The framework dialog that gets the keyboard, or none.
Window dlgActiveDialog();
/// The open dialogs of the framework, oldest first.
std::vector<Window> dlgOpenDialogs();
/// Whether a dialog that does not tolerate other windows is open, or an alert, or a file dialog.
bool dlgModalWindowOpen();
/// The first open dialog, modal ones with their own procedure included, that is none of these.
Window dlgFindOpen(std::span<const DialogId> except = {});

// Telling. A window that is not a dialog of the framework is told nothing, and answers zero or nothing.

int dlgDispatch(Window dialog, const DlgEvent& event);
void dlgBroadcastEvent(const DlgEvent& event);
/// As if a control had reported it, but without validation.
void dlgSendCommand(Window dialog, const DlgCommand& command);

DlgEditMenuState dlgSendMenuUpdate(Window dialog);
void dlgEditCommand(Window dialog, EditAction action);
/// Whether its Paste command takes what the Functions and the Variables windows paste.
bool dlgTakesPastedText(Window dialog);
/// For the Text menu and the toolbar; valid while the dialog is open.
DlgTextTarget* dlgTextTarget(Window dialog);
/// Whether the dialog wants the Tab key dispatched, in place of `handleDialogKey`.
bool dlgSendKeyEvent(Window dialog);

}  // namespace loom
