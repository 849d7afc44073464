/*
 * Answers the list control on behalf of a library window: it draws and orders the rows and turns
 * mouse and keys into selecting, opening, dragging, previewing and editing. A press on a picture
 * is remembered with the mouse captured until a move makes it a drag or the release ends it. Field
 * positions come from the row layout, and the selection is kept by the map code. Presses and
 * scrolling first have to end an edit in progress.
 */
#include "mapwin/library/library_view.h"

#include "mapwin/library/library_editor.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/preview.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/palette/icon_drag.h"
#include "platform/controls/tool_tip.h"
#include "platform/windows/focus.h"
#include "platform/windows/keys.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/commands/commands.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

constexpr int kDragDistance = 3;

}  // namespace

LibraryField LibraryView::sortColumn() const {
    const int stored = entry().sortColumn;
    // A stored value outside 1 to 6 falls back to the title, so a bad entry cannot index past the
    // columns.
    return stored >= 1 && stored <= std::ssize(kLibraryColumns) ? LibraryField(stored) : LibraryField::Title;
}

IconId LibraryView::iconOfRow(int row) const {
    return IconId(wlistGetRow(list, row).value_or(ListWindowRow()).value);
}

std::optional<Rect> LibraryView::fieldRect(IconId icon, LibraryField field) const {
    const std::optional<Rect> row = wlistRowRect(list, rowOf(icon));
    if (!row) return std::nullopt;
    return layout().fieldRect(field).moved(row->topLeft());
}

void LibraryView::drawRow(Dc dc, int, const ListWindowRow& row, const Rect& rect) {
    // The columns end where their buttons do, with or without a scroll bar.
    const DcSaver saved(dc);
    intersectClipRect(dc, {rect.left, rect.top, clientRect(window).right - kScrollBarThickness, rect.bottom});
    libWindowDrawRow(dc, IconId(row.value), layout(), rect.topLeft());
}

bool LibraryView::rowPrecedes(const ListWindowRow& a, const ListWindowRow& b) {
    // Descending order swaps the operands. Negating the result instead would let a row precede
    // itself, which a sort must not be told.
    const bool descending = entry().flags.has(LibraryFlag::SortDescending);
    return libRowPrecedes(IconId((descending ? b : a).value), IconId((descending ? a : b).value),
                          sortColumn());
}

bool LibraryView::isOnPicture(const ListWindowMouse& mouse) const {
    const std::optional<LibraryField> field = layout().fieldAt(mouse.inRow);
    // Index 0 means that the mouse is on no row. The colour column counts as part of the picture.
    return mouse.index != 0 && (field == LibraryField::Icon || field == LibraryField::Color);
}

bool LibraryView::onListPress(const ListWindowMouse& press) {
    withdrawToolTip();
    press_.reset();
    // If an edit refuses to end, the press changes no selection.
    if (!mapEndTitleEdits()) return false;
    // Without Shift the old selection goes first, so the toggle below leaves just this icon
    // selected; with Shift it adds the icon or takes it out.
    if (!press.mouse.shift) mapClearSelection(entry().slot);
    const IconId icon(press.row.value);
    if (isOnPicture(press)) {
        if (press.mouse.doubleClick && !press.mouse.rightButton) {
            mapOpenIcon(icon, IconView::Content, keyModifiers());
        } else {
            mapToggleSelected(icon);
            press_ = press;
            // The capture brings moves and the release here even when the mouse leaves the list.
            setMouseCapture(list);
        }
        return false;
    }
    const std::optional<LibraryField> field = layout().fieldAt(press.inRow);
    if (press.mouse.rightButton || press.index == 0 || !field || !isEditableField(*field)) return true;
    libWindowSelectIcon(icon, *field);
    return false;
}

bool LibraryView::onListMove(const ListWindowMouse& move) {
    // A move without a button means that the release went elsewhere, so the remembered press is
    // stale.
    if (!move.mouse.anyButton) press_.reset();
    if (!press_) {
        const IconId icon(move.row.value);
        if (!move.mouse.anyButton && isOnPicture(move))
            offerToolTip(list, wlistRowRect(list, move.index).value_or(Rect()), iconPaletteTipOf(icon));
        return true;
    }
    const Point moved = move.mouse.point - press_->mouse.point;
    // Squares are compared to avoid a root: a move by 2 and 2 gives 8, within 9, and is still a
    // click; 3 and 1 give 10 and end it.
    if (moved.x * moved.x + moved.y * moved.y <= kDragDistance * kDragDistance) return false;
    // The press is emptied before the drag begins, so that later mouse messages cannot start it
    // again.
    const ListWindowMouse start = *std::exchange(press_, std::nullopt);
    releaseMouseCapture();
    // A right press that moves too far is dropped: it gives neither a drag nor, on release, a
    // preview.
    if (!start.mouse.rightButton) iconPaletteBeginDrag(IconId(start.row.value));
    return false;
}

bool LibraryView::onListRelease(const ListWindowMouse&) {
    const std::optional<ListWindowMouse> press = std::exchange(press_, std::nullopt);
    if (press) releaseMouseCapture();
    if (press && press->mouse.rightButton && mapShowPreview(IconId(press->row.value))) setFocusWindow(window);
    // False if the release ended a press on a picture, true for other releases.
    return !press;
}

void LibraryView::onListMarquee(int first, int last, const Rect& area, const MouseEventRecord&) {
    const Rect picture = layout().fieldRect(LibraryField::Icon);
    // The marquee counts only where it crosses the icon column, 34 to 74: one from 80 to 200
    // changes nothing.
    if (area.left >= picture.right || area.right <= picture.left) return;
    for (int row = first; row <= last; ++row) mapToggleSelected(iconOfRow(row));
}

// The edit control lies over a row, so it has to go before the rows move beneath it.
bool LibraryView::onListScroll(ScrollAction, int) { return libWindowEndEdit(); }

std::optional<Answer> LibraryView::onListMessage(const Message& message) {
    if (mapPreviewMessage(message) || libWindowKey(message)) return 0;
    return std::nullopt;
}

// Both the frame's procedure and the list's messages come through here, so the keys work whichever
// of the two has the focus.
bool libWindowKey(const Message& message) {
    if (message.id == Msg::KeyDown && message.key() == VirtualKey::Delete) {
        cmdPost(Command::Clear);
        return true;
    }
    if (message.id != Msg::Char || (message.character() != '\t' && message.character() != '\r')) return false;
    libWindowEditNext(isKeyDown(VirtualKey::Shift));
    return true;
}

}  // namespace loom
