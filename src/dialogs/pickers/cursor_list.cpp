/*
 * Fills and paints an owner-drawn list of cursors, and counts how often a cursor is used
 * elsewhere. Each entry carries a cursor code, which the drawing code turns back into a cursor, so
 * the list and the drawing must be given the same file.
 */
#include "dialogs/pickers/cursor_list.h"

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "dialogs/icon_row.h"
#include "platform/drawing/shapes.h"
#include "toolkit/cursors/cursor_preview.h"
#include "toolkit/cursors/cursors.h"
#include "toolkit/cursors/custom_cursors.h"
#include "toolkit/dialog/dialog_lists.h"

namespace loom {
namespace {

enum Text { kCustomText = 7696, kStandardText, kCallText, kUsesText };

constexpr int kPreviewWidth = 55;
constexpr int kMargin = 3;
constexpr int kUsesIndent = 110;

}  // namespace

void cursorListFill(Window dialog, int item, FileIndex file) {
    dlgListReset(dialog, item);
    // FileIndex::None stands for the standard cursors, which therefore come before those of the
    // file.
    for (const FileIndex owner : {FileIndex::None, file}) {
        for (const CursorRef cursor : cursAvailable(owner)) {
            const int code = raw(cursCodeForRef(cursor));
            dlgListAdd(dialog, item, fmtPrintf(strLoadText(kCallText), code), code);
        }
    }
}

void cursorListDrawRow(const DlgDrawing& row, FileIndex file, CursorRef current) {
    const CursorRef cursor = cursRefForCode(file, CursorCode(row.data));
    const Rect inside = row.rect.inflated(-kMargin);
    // The right edge is measured from the row, not from the inset, so the preview is 55 - 3 = 52
    // pixels wide.
    const Rect preview{inside.left, inside.top, row.rect.left + kPreviewWidth, inside.bottom};
    clearListRow(row);
    fillRect(row.dc, preview, kWhite);
    cursDrawPreview(row.dc, cursor, preview);
    frameRect(row.dc, preview, kBlack);

    const Rect upper{preview.right + 2 * kMargin, inside.top, inside.right, inside.center().y};
    const Rect lower = upper.moved({0, upper.height()});
    drawRowText(row.dc, upper, strLoadText(cursor.custom ? kCustomText : kStandardText));
    drawRowText(row.dc, lower, row.text);
    // Standard cursors have no use count to show.
    if (!cursor.custom) return;
    drawRowText(row.dc, {lower.left + kUsesIndent, lower.top, lower.right, lower.bottom},
                fmtPrintf(strLoadText(kUsesText), cursorOtherUses(cursor, current)));
}

int cursorOtherUses(CursorRef cursor, CursorRef current) {
    constexpr int kHeldByFile = 1;
    for (const StoredCursor& stored : cursFileCursors(cursor.file)) {
        // One use is the file's own hold on the cursor. With a count of 3, the current cursor has
        // 3 - 1 - 1 = 1 other use and any other cursor has 2.
        if (stored.ref == cursor) return std::max(stored.useCount - kHeldByFile - (cursor == current), 0);
    }
    return 0;
}

}  // namespace loom
