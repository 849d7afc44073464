/*
 * Runs a modal dialog in which a cursor is chosen and the file's own cursors are added, replaced
 * or deleted. Edits go straight to the file's cursors while the dialog is open, so the cursor
 * records are copied first and put back on Cancel. The list is refilled after an add or a delete,
 * and the buttons follow its selection. OK marks the file as modified if anything changed, and the
 * selection is read as the dialog closes.
 */
#include "dialogs/pickers/cursors_dialog.h"

#include "core/alerts/alerts.h"
#include "core/files/fs_file.h"
#include "dialogs/pickers/cursor_list.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "toolkit/cursors/cursor_preview.h"
#include "toolkit/cursors/cursor_record.h"
#include "toolkit/cursors/cursors.h"
#include "toolkit/cursors/custom_cursors.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item { kList = 3, kAdd = 4, kEdit = 5, kDelete = 6 };

// The records that are saved on opening and restored on Cancel; a record that edits here can alter
// has to be listed.
constexpr std::array kCursorTables = {HeaderWord::CustomCursors, HeaderWord::SmallCursors};

/// Asks again after a file that holds no cursor.
std::optional<Bytes> cursorFileRead() {
    while (const std::optional<FileRef> file = cursChooseCurFile()) {
        if (auto record = cursReadCurFile(*file)) return std::move(*record);
        alertShow(Alert::CursorError, CursorErrorMessage::NoneInFile, fileRefGetName(*file));
    }
    return std::nullopt;
}

class CursorsDialog : public DlgHandler {
public:
    // Whether a current cursor was given is kept apart in offersArrow_, because current_ falls
    // back to an empty reference and no longer tells.
    CursorsDialog(FileIndex file, std::optional<CursorRef> current)
        : file_(file), current_(current.value_or(CursorRef())), offersArrow_(current) {}

    CursorRef chosen;

private:
    void onPlace() override {}

    bool onFill() override {
        // The copies must be taken before the first edit, as Cancel has nothing else to go back
        // to.
        for (const HeaderWord table : kCursorTables)
            saved_[table] = rmCopyRecord(fileRecordOf(file_, table)).valueOr({});
        fill(current_);
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.doubleClicked(kList)) return dlgEnd(dialog(), kOkItem, kOkItem);
        if (command.changed(kList)) enableButtons();
        if (command.clicked(kAdd)) add();
        if (command.clicked(kEdit)) edit();
        if (command.clicked(kDelete)) remove();
        DlgHandler::onCommand(command);
    }

    /// As Cancel: the file's cursors go back to what they were.
    void onCloseBox() override { dlgEnd(dialog(), kCancelItem, kCancelItem, DlgEnding::Cancelled); }

    void onClosing(int item) override {
        // Read here while the list can still be asked; cursorDialogRun picks it up after the
        // dialog has ended.
        chosen = selected();
        if (item == kOkItem && changed_) fileSetModified(file_, true);
    }

    void onCancel() override {
        if (!changed_) return;
        for (const auto& [table, bytes] : saved_) {
            // An empty copy stands for a record the file did not have, so one that was created
            // meanwhile is deleted rather than written back empty.
            bytes.empty() ? fileDeleteRecordOf(file_, table)
                          : static_cast<void>(filePutRecord(file_, table, bytes));
        }
        // The loaded cursors still reflect the edits. They are dropped and loaded again only after
        // the records are back, or the edits would be read in once more.
        cursFreeFileCursors(file_);
        cursLoadFileCursors(file_);
    }

    int onMeasureItem(int) override { return kCursorRowHeight; }

    void onDrawItem(const DlgDrawing& row) override { cursorListDrawRow(row, file_, current_); }

    CursorRef selected() const {
        return cursRefForCode(file_, CursorCode(dlgListSelectedData(dialog(), kList)));
    }

    void fill(CursorRef selection) {
        cursorListFill(dialog(), kList, file_);
        if (!offersArrow_) dlgListDeleteData(dialog(), kList, raw(CursorCode::Arrow));
        // Falls back to position 1 when the wanted cursor is not in the list, as when the arrow
        // has been taken out.
        if (!dlgListSelectData(dialog(), kList, raw(cursCodeForRef(selection))))
            dlgListSetCurSel(dialog(), kList, 1);
        dlgListShowSelection(dialog(), kList);
        enableButtons();
    }

    void enableButtons() {
        dlgEnableItem(dialog(), kEdit, selected().custom);
        // The use by the current cursor does not block deletion, since remove() gives that use up
        // first.
        dlgEnableItem(dialog(), kDelete, selected().custom && cursorOtherUses(selected(), current_) == 0);
    }

    void add() {
        const std::optional<Bytes> record = cursorFileRead();
        if (!record) return;
        // An equal cursor leads to a question only if it is one of this file's own. Any answer but
        // the first selects that cursor and adds nothing; an equal one from elsewhere is added
        // without asking.
        const CursorRef equal = cursFindEqual(*record);
        if (equal.custom && equal.file == file_ &&
            alertShow(Alert::IdenticalCursor, cursCodeForRef(equal)) != AlertAnswer::First)
            return fill(equal);
        changed_ = true;
        fill(cursAddFromHandle(file_, *record));
    }

    void edit() {
        if (const std::optional<Bytes> record = cursorFileRead())
            changed_ |= cursReplaceData(selected(), *record);
        dlgInvalidateItem(dialog(), kList);
    }

    void remove() {
        changed_ = true;
        // The current use is released before the deletion, which would otherwise find the cursor
        // still in use. Clearing current_ also keeps that use from being subtracted again in later
        // counts.
        if (selected() == current_) cursReleaseRef(std::exchange(current_, {}));
        cursDeleteIfUnused(selected());
        // The list has not been refilled yet, so the position still belongs to the deleted cursor
        // and the entry above it becomes the new selection.
        fill(cursRefForCode(file_,
                            CursorCode(dlgListData(dialog(), kList, dlgListCurSel(dialog(), kList) - 1))));
    }

    FileIndex file_;
    CursorRef current_;
    bool offersArrow_;
    std::map<HeaderWord, Bytes> saved_;
    bool changed_ = false;
};

}  // namespace

std::optional<CursorRef> cursorDialogRun(FileIndex file, std::optional<CursorRef> current) {
    CursorsDialog dialog(file, current);
    return dlgRunModal(DialogId::Cursors, dialog) == kOkItem ? std::optional(dialog.chosen) : std::nullopt;
}

}  // namespace loom
