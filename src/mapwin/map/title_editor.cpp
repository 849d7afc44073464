/*
 * Lays an edit control over the title of one icon and stores the text as a Rename operation. The
 * shared `editor` record holds the control and its icon: mapBeginTitleEdit fills it,
 * mapPlaceTitleEdit moves the control along with the layout, and mapTitleEditDiscard empties it.
 * mapTitleEditFinish is the way to keep a changed text; it checks and stores the text, then closes
 * the editor or leaves it open on a refusal.
 */
#include "mapwin/map/title_editor.h"

#include "mapwin/library/library_editor.h"
#include "mapwin/map/branch_columns.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/selection.h"
#include "platform/base/scope.h"
#include "platform/controls/edit.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/interactive_compile.h"
#include "toolkit/dialog/title_edit.h"

namespace loom {
namespace {

constexpr int kTitleEditId = 1;
/// The edit keeps this margin, and its text is to stand exactly where the title stood.
constexpr int kEditMargin = 2;

// The control can be destroyed along with its map window, so mapTitleEditControl tests the handle
// before others rely on it.
struct TitleEditor {
    Window edit;
    IconId icon;
    bool storing = false;  ///< An alert about the text may be up.
} editor;

/// Empty for an icon that is scrolled out of its branch.
Rect editRectOf(IconId icon) {
    const MapRow row = mapRowOf(icon);
    const int paneRight = clientRect(mapWindowOfIcon(icon)).right;
    Rect rect;
    // An attached icon shares the row of the icon it hangs on, so row.icon differs and its title
    // is looked for among the columns below.
    if (row.icon == icon) {
        rect = mapTitleRect(row);
        // Beside a branch it must leave the loop line and the other titles in view.
        const BranchColumns columns = mapBranchColumns(row, paneRight);
        rect.right =
            columns.shown.empty() ? rect.left + mapTitleWidthLimit(icon) : columns.right - flowline::kRowPad;
    }
    for (const BranchColumn& column : mapBranchColumns(row, paneRight).shown) {
        if (column.icon != icon) continue;
        rect = column.titleRow;
        rect.left += flowline::kStatusMarkWidth;
    }
    // Returns before the margin is added, which would give an empty rectangle some width.
    if (rect.empty()) return {};
    return {rect.left - kEditMargin, rect.top, std::min(rect.right, paneRight), rect.bottom};
}

bool isInView(IconId icon, const Rect& rect) {
    // Tested against the pane of the icon's own list, so a title scrolled past the edge of that
    // pane counts as out of view.
    return rect.intersects(mapListRect(iconFlowOwnerOf(icon), mapListOfIcon(icon)));
}

void selectWholeText() {
    setEditSelection(editor.edit, kWholeEditText);
    // An editor in a map window that is not active must not pull the focus over to it.
    if (parentWindow(editor.edit) == mapActiveWindow()) setFocusWindow(editor.edit);
}

/// Until the author types in it, Backspace clears the selected icons as it does in the map itself.
Answer titleEditKey(const Message& message, const WindowProc& next) {
    const bool isKey = message.id == Msg::KeyDown || message.id == Msg::Char;
    if (!isKey || message.key() != VirtualKey::Backspace || teEditActive()) return next(message);
    // One press arrives as KeyDown and then as Char. Only Char goes on to the map, so the
    // selection is cleared once.
    return message.id == Msg::Char ? sendMessage(message.to(parentWindow(message.window))) : 0;
}

/// The title of a Conditional response is also its condition.
TitleEnd checkTitle(IconId icon, const std::string& text) {
    if (!titleCheckUnique(icon, text)) return TitleEnd::Refused;
    // The silent compile comes first, so the author is asked only about a condition that fails it.
    if (!iconIsResponse(icon, AttachKind::Conditional) || exprCompile(icon, text)) return TitleEnd::Done;
    return compileExpressionInteractive(icon, text) ? TitleEnd::DoneAsking : TitleEnd::Refused;
}

}  // namespace

bool titleAcceptable(IconId icon, const std::string& title) {
    return checkTitle(icon, title) != TitleEnd::Refused;
}

Window mapTitleEditControl() { return isWindow(editor.edit) ? editor.edit : Window(); }

IconId mapTitleEditIcon() { return mapTitleEditActive() ? editor.icon : IconId(); }

bool mapTitleEditInUse() { return mapTitleEditActive() && teEditActive(); }

IconId mapTitleEditModifiedIcon() {
    // The icon may have been deleted while its editor was open.
    return iconIsValid(editor.icon) && isEditModified(editor.edit) ? editor.icon : IconId();
}

bool mapTitleEditIsTaken() {
    return mapTitleEditModifiedIcon() && titleIsTaken(editor.icon, windowText(editor.edit));
}

void mapBeginTitleEdit(IconId icon) {
    // Whatever was typed into the previous editor is dropped here; to keep it, mapTitleEditFinish
    // has to run first.
    mapTitleEditDiscard();
    const Window window = mapWindowOfIcon(icon);
    if (!window || iconIsInLibrary(icon)) return;
    editor.edit = teCreateEdit({}, kTitleEditId, titleGet(icon), kMaxTitleLength,
                               uiFontHandle(mapTitleFont(icon)), window);
    subclassWindow(editor.edit, titleEditKey);
    editor.icon = icon;
    mapRedrawIcon(icon);
    // This closes the editor again when the icon is not selected, so select it before calling.
    mapPlaceTitleEdit();
    selectWholeText();
}

void mapEditActiveSelectionTitle() {
    if (mapTitleEditActive()) return;
    if (const IconId icon = mapActiveSingleSelection()) mapBeginTitleEdit(icon);
}

TitleEnd mapTitleEditFinish() {
    // An alert from the check below can activate windows and so lead back here; the inner call is
    // refused instead of checking the same text twice.
    if (editor.storing) return TitleEnd::Refused;
    const IconId icon = mapTitleEditModifiedIcon();
    const std::string text = windowText(editor.edit);
    TitleEnd end = TitleEnd::Done;
    // A text typed back to the stored title closes the editor without adding an operation to undo.
    if (icon && text != titleGet(icon)) {
        const ScopedValue storing(editor.storing, true);
        end = checkTitle(icon, text);
        if (end != TitleEnd::Refused &&
            !editOpPerform({.code = EditOpCode::Rename, .icon = icon, .text = text}))
            end = TitleEnd::Refused;
    }
    if (end == TitleEnd::Refused) {
        // The editor stays open with the rejected text selected, ready to be typed over.
        selectWholeText();
    } else {
        mapTitleEditDiscard();
    }
    return end;
}

// The library's editor is not asked when the map's title has been refused.
bool mapEndTitleEdits() { return mapTitleEditFinish() != TitleEnd::Refused && libWindowEndEdit(); }

void mapTitleEditDiscard() {
    // The record is emptied first, because moving the focus and destroying the control send
    // messages whose handlers look for an open editor.
    const Window edit = std::exchange(editor.edit, {});
    const IconId icon = std::exchange(editor.icon, {});
    if (!isWindow(edit)) return;
    if (focusWindow() == edit) setFocusWindow(parentWindow(edit));
    destroyWindow(edit);
    mapRedrawIcon(icon);
}

void mapTitleEditCancel() {
    mapTitleEditDiscard();
    mapEditActiveSelectionTitle();
}

void mapPlaceTitleEdit() {
    if (!mapTitleEditActive()) return;
    // The icon may now show in another window, or its window may have closed.
    const bool hasLeft = mapWindowOfIcon(editor.icon) != parentWindow(editor.edit);
    // A changed text outlives the deselection of its icon, so that it can still be stored or
    // refused.
    if (hasLeft || !(mapIsSelected(editor.icon) || mapTitleEditModifiedIcon())) return mapTitleEditDiscard();

    // Out of view it stays alive, beyond the window's edge, and so keeps the keyboard and its text.
    const Rect rect = editRectOf(editor.icon);
    const Rect outside = Rect::at({-flowline::kLineX, 0}, {1, 1});
    setWindowRect(editor.edit, isInView(editor.icon, rect) ? rect : outside);
    showWindow(editor.edit);
}

void mapInvalidateIconTitle(IconId icon) {
    // A text that the author has changed is left alone; only an untouched one follows the new
    // title.
    if (icon == mapTitleEditIcon() && !mapTitleEditModifiedIcon()) {
        setWindowText(editor.edit, titleGet(icon));
        setEditSelection(editor.edit, kWholeEditText);
    }
    mapInvalidateIcon(icon);
}

}  // namespace loom
