// Cut, Copy, Clear and Paste of icons. They are editing operations (toolkit/commands/edit_op.h):
//
//     editOpPerform({.code = EditOpCode::Copy});                        // the active window's selection
//     editOpPerform({.code = EditOpCode::PasteModel, .data = fileRef});  // at the paste hand
//
// A paste that brought a single icon leaves it in `op.icon`. With `EditOpFlag::WithoutWindow` it does not ask
// for the type of a first response.
#pragma once

#include "core/files/file_ref.h"
#include "platform/windows/clipboard.h"
#include "toolkit/commands/edit_op.h"

namespace loom {

/// Installs the operations. Needs the map windows.
void iconClipInit();
void iconClipTerm();

ClipboardFormat iconClipFormat();
bool iconClipAvailable();
/// Empties the desktop's clipboard.
void iconClipEmpty();

// The handlers of the operations. False when nothing was changed; the author knows why.

/// `Cut`, `Copy` and `Clear`.
bool iconClipCopy(EditOp& op);
/// `UndoCut` and `UndoClear`. The icons get their former numbers again where these are still free.
bool iconClipUndoRemove(EditOp& op);

struct PasteRequest {
    std::optional<FileRef> model{};  ///< The clipboard is pasted when there is none.
    IconId receiver{};               ///< Out: the icon into whose list the icons went.
    /// Out, for a model: the first knowledge object that went straight into `receiver` and runs its wizard.
    IconId wizard{};
};
/// `Paste` and `PasteModel`: into the library that `op.mapIcon` is the root of, or else at the paste hand.
bool iconClipPaste(EditOp& op, PasteRequest& request);

/// Tells the author that an operation had to be given up.
void iconClipReportFailure(Error error);

}  // namespace loom
