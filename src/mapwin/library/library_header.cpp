/*
 * Runs the strip at the top of a library window: the icon count, the lock, view and order buttons,
 * and the column captions that choose the sort order. Most buttons are created without a place and
 * get one from `libWindowPlaceControls`, which also fits the list below them. A click changes the
 * library's table entry, and sorting and button art are then brought in line with it, so the entry
 * holds the state and the buttons only show it.
 */
#include "mapwin/library/library_header.h"

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "graphics/ui_fonts.h"
#include "mapwin/library/library_editor.h"
#include "mapwin/library/library_files.h"
#include "mapwin/map/title_editor.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "platform/windows/window.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/controls/list_window.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {
namespace {

constexpr int kOneItemText = 7107;
constexpr int kItemsText = 7108;
constexpr int kCountMargin = 6;

}  // namespace

void libWindowCreateButtons(const LibraryView& view) {
    const auto create = [&view](int id, const Rect& rect, const std::string& label) {
        bmpbutCreate(view.window, {.id = id, .rect = rect, .label = label, .style = BitmapButtonStyle::Thin});
    };
    using Layout = LibWindowLayout;
    create(kLibraryOrderButton, {}, {});
    create(kLibraryViewButton, {}, {});
    // Gets its place here for good: it depends on the layout alone and not on the width of the
    // window, so `libWindowPlaceControls` leaves it out.
    create(kLibraryLockButton, Rect::at({}, {Layout::columnRight(LibraryField::Link), Layout::countHeight()}),
           {});
    // The id of a caption button is the value of its column, which lets `libWindowCommand` store
    // the id as the sort column.
    for (const LibraryField column : kLibraryColumns) create(raw(column), {}, libColumnCaption(column));
}

void libWindowPlaceControls(const LibraryView& view) {
    using Layout = LibWindowLayout;
    const Rect client = clientRect(view.window);
    // The view and order buttons stand above the scroll bar, and the captions end where they
    // begin. With a client width of 300 and a bar of 16 this is 284: a column from 250 to 320 is
    // cut to 250 to 284, and one from 290 on shrinks to nothing.
    const int buttonsLeft = client.right - kScrollBarThickness;
    setWindowRect(view.list, {0, Layout::listTop(), client.right, client.bottom});
    dlgMoveItem(view.window, kLibraryViewButton, {buttonsLeft, 0, client.right, Layout::countHeight()});
    dlgMoveItem(view.window, kLibraryOrderButton,
                {buttonsLeft, Layout::countHeight(), client.right, Layout::listTop()});
    for (const LibraryField column : kLibraryColumns) {
        dlgMoveItem(view.window, raw(column),
                    {std::min(Layout::columnLeft(column), buttonsLeft), Layout::countHeight(),
                     std::min(Layout::columnRight(column), buttonsLeft), Layout::listTop()});
    }
    // Comes last, since the text being edited has to follow the list to its new place.
    libWindowPlaceEdit();
}

void libWindowShowState(const LibraryView& view) {
    const OpenFileEntry& entry = view.entry();
    const auto setArt = [&view](int id, std::string_view art) {
        bmpbutSetArt(dlgItem(view.window, id), art);
    };
    setArt(kLibraryLockButton, rmFileIsReadOnly(entry.slot) ? "buttons/locked" : "buttons/unlocked");
    setArt(kLibraryOrderButton, entry.flags.has(LibraryFlag::SortDescending) ? "buttons/sort_descending"
                                                                             : "buttons/sort_ascending");
    setArt(kLibraryViewButton, view.layout().compact ? "buttons/view_compact" : "buttons/view_full");
    // An internal library or a temporary file cannot be locked.
    dlgEnableItem(view.window, kLibraryLockButton,
                  !entry.flags.has(LibraryFlag::Internal) && !fileIsTemporary(entry.slot));
    setWindowText(view.window, fileDisplayName(view.library));
    // The count is painted and not held in a control, so it needs a repaint to follow the entry.
    invalidateWindow(view.window, false);
}

void libWindowSortRows(const LibraryView& view) {
    wlistSort(view.list);
    // Exactly the caption of the sort column is checked, so a change also clears the one before.
    for (const LibraryField column : kLibraryColumns)
        bmpbutSetChecked(dlgItem(view.window, raw(column)), column == view.sortColumn());
}

void libWindowPaintHeader(const LibraryView& view) {
    const PaintScope scope(view.window);
    const int width = clientRect(view.window).right;
    // The strip is filled before the text, which is drawn with a transparent background and would
    // otherwise cover the old count.
    fillRect(scope.dc(), {0, 0, width, LibWindowLayout::listTop()}, systemColor(SystemColor::ButtonFace));
    const int count = view.entry().iconCount;
    setFont(scope.dc(), uiFontHandle(UiFont::Label));
    setBackgroundMode(scope.dc(), BackgroundMode::Transparent);
    setTextColor(scope.dc(), systemColor(SystemColor::ButtonText));
    drawText(scope.dc(), {kCountMargin, 0, width - kCountMargin, LibWindowLayout::countHeight()},
             fmtPrintf(strLoadText(count == 1 ? kOneItemText : kItemsText), count),
             {.alignX = AlignX::Center, .alignY = AlignY::Center});
}

void libWindowCommand(LibraryView& view, int id) {
    // An open title edit is ended first, and the command is dropped if that is refused.
    if (id > kLibraryOrderButton || id == kLibraryList || !mapEndTitleEdits()) return;
    // Returns at once, because `libToggleReadOnly` destroys this window and opens another, after
    // which the view must not be used.
    if (id == kLibraryLockButton) return libToggleReadOnly(view.library);

    const auto toggle = [&view](LibraryFlag flag) {
        view.entry().flags.set(flag, !view.entry().flags.has(flag));
    };
    if (id == kLibraryViewButton) {
        toggle(LibraryFlag::CompactView);
        // The flag is switched first, as the row height is worked out from it.
        wlistSetRowHeight(view.list, view.layout().rowHeight());
    } else if (id == kLibraryOrderButton) {
        toggle(LibraryFlag::SortDescending);
    } else {
        view.entry().sortColumn = id;
    }
    // The compact view changes the height of the rows but not their order, so no sorting is
    // needed.
    if (id != kLibraryViewButton) libWindowSortRows(view);
    libWindowShowState(view);
}

}  // namespace loom
