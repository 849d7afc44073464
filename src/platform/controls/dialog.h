#pragma once

// Dialogs made from the layout files of resources/dialogs/ (see docs/dialog-layouts.md).

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/control.h"
#include "platform/controls/layout_source.h"
#include "platform/windows/message.h"

namespace loom {

// A dialog's procedure sees all its messages from `Msg::NcCreate` on, and passes those it does not handle to
// `next`. `Msg::InitDialog` comes when the controls exist and the dialog is not yet visible. It may be empty.
//
// By default `Msg::Close` is a Cancel command, and a Cancel or OK command ends a modal dialog with its id.
// The controls of a resizable dialog have been moved when the procedure gets `Msg::Size`.

/// A hidden modeless dialog: a captioned child of `owner`, or a window floating over it when the layout
/// says so or there is no owner. None when the layout is missing or faulty (which is reported on standard
/// error), a control's class is missing, or the procedure refuses.
Window createDialog(int layout, Window owner, ChainedProc proc = {});
Window createDialog(const LayoutNode& layout, Window owner, ChainedProc proc = {});

/// Shows a dialog over `owner`, with all other windows disabled, until `endDialog`; returns the result given
/// there. Nothing when it could not be made. A request to quit cancels it.
std::optional<int> runDialog(int layout, Window owner, ChainedProc proc = {});
std::optional<int> runDialog(const LayoutNode& layout, Window owner, ChainedProc proc = {});
void endDialog(Window dialog, int result);

bool isDialog(Window window);
bool isModalDialog(Window window);

/// The size, with the frame, that the layout gave the dialog.
Size naturalDialogSize(Window dialog);

/// The keyboard rules of dialogs: Tab, the arrows among radio buttons, Enter, Esc, mnemonics and Ctrl+Tab.
/// Give it each key-down message before translating it; when it answers true the key is used up, and must
/// be neither translated nor dispatched. It ignores other messages, and those for windows outside `dialog`.
///
/// Enter clicks the focused push button, or else the default one. Without either it is a `kOkItem` command
/// without a control, as Esc is a `kCancelItem` command.
bool handleDialogKey(Window dialog, const Message& message);

/// Focuses a control as the Tab key does, selecting the text of an edit.
void focusDialogControl(Window control);
/// The control that has the focus, or that gets it back when the dialog is activated.
Window lastFocusedControl(Window dialog);
/// Makes it that control of its dialog. The standard controls do so when they get the focus.
void noteDialogFocus(Window control);
/// The next or previous control that Tab reaches; the first or last one when `from` is none.
Window nextTabStop(Window dialog, Window from, bool backwards = false);
/// The controls in the same container of the layout as `control`, itself included, in tab order.
std::vector<Window> controlsOfSameGroup(Window control);

Window defaultDialogButton(Window dialog);
/// 0 leaves the dialog without a default button.
void setDefaultDialogButton(Window dialog, int item);

/// Moves a control to its point-mirrored place outside the dialog, or back. This hides it in a way that
/// showing its tab page does not undo.
void parkControl(Window control, bool park);
bool isControlParked(Window control);

struct DialogPageControls {
    int id = 0;
    std::string caption;
    bool shown = true;
    std::vector<Window> controls;
};

/// The tab pages of the layout. Their controls exist from the start, hidden.
std::vector<DialogPageControls> dialogPages(Window dialog);

/// For tests: a line for each visible control that reaches outside the dialog, cuts its text off or overlaps
/// another. Empty for a tidy dialog.
std::vector<std::string> dialogLayoutProblems(Window dialog);

}  // namespace loom
