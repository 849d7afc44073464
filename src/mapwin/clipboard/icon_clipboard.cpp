/*
 * Connects the editing operations to their handlers and looks after the clipboard format and the
 * states kept for Paste and Undo. Cut, Copy and Clear share one handler, as do their undo
 * operations, and each handler tells them apart by the operation's code or the stored state. Init
 * must be matched by Term, which stops observing documents before it drops both states.
 */
#include "mapwin/clipboard/icon_clipboard.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "mapwin/clipboard/clip_state.h"
#include "mapwin/clipboard/models.h"
#include "storage/document/host.h"
#include "toolkit/commands/host.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr std::string_view kFormatName = "Courseloom 6 Icons";

// Clip states name their source by file index, so a file being released has to be forgotten.
class ClosingFiles : public DocumentObserver {
    void fileReleased(FileIndex file) override { iconClipForgetFile(file); }
} closingFiles;

}  // namespace

void iconClipInit() {
    using enum EditOpCode;
    for (const EditOpCode code : {Cut, Copy, Clear}) editOpSetHandler(code, iconClipCopy);
    for (const EditOpCode code : {UndoCut, UndoClear, RestoreCut}) editOpSetHandler(code, iconClipUndoRemove);
    editOpSetHandler(PasteModel, modelsPasteModel);
    editOpSetHandler(Paste, [](EditOp& op) {
        PasteRequest fromClipboard;
        return iconClipPaste(op, fromClipboard);
    });
    // Dropping the undo state gives up the removed icons for good.
    editOpHooks().forgetRemovedIcons = [] { iconClipSetUndoState({}); };
    addDocumentObserver(closingFiles);
}

void iconClipTerm() {
    removeDocumentObserver(closingFiles);
    iconClipSetUndoState({});
    iconClipSetClipboardState({});
}

ClipboardFormat iconClipFormat() { return registerClipboardFormat(kFormatName); }

bool iconClipAvailable() { return isClipboardFormatAvailable(iconClipFormat()); }

void iconClipEmpty() {
    emptyClipboard(wndMainWindow());
    iconClipSetClipboardState({});
}

void iconClipReportFailure(Error error) {
    if (error == Error::OutOfMemory || error == Error::DiskFull) {
        alertShow(Alert::NoRoom, error == Error::DiskFull ? NoRoomMessage::Disk : NoRoomMessage::Memory);
    } else {
        alertShow(Alert::OperationFailed, fileErrorText(error));
    }
}

}  // namespace loom
