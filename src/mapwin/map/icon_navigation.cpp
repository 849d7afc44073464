/*
 * Selects icons and brings them into view, and steps round the icons of one list.
 * `mapSelectAndShow` and `mapGoToIcon` first end any title edit and give up when the text is
 * refused; `mapSelectOnlyIcon` leaves that to its caller. Icons of a library are handed to the
 * library window instead of a map window.
 */
#include "mapwin/map/icon_navigation.h"

#include "engine/presentation/presentation_window.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/branch_columns.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/scrolling.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/title_edit.h"
#include "toolkit/windows/child_windows.h"

namespace loom {

void mapSelectOnlyIcon(IconId icon) {
    if (iconIsInLibrary(icon)) {
        mapClearSelection(icon.file());
        return mapSetSelected(icon);
    }
    mapDeselectAll(mapWindowOfIcon(icon));
    mapSetSelected(icon);
    mapScrollBranchTo(icon);
    mapScrollToIcon(icon);
    mapBeginTitleEdit(icon);
}

void mapSelectAndShow(IconId icon) {
    if (!mapEndTitleEdits()) return;
    // The icon may lie in a map whose window is closed, as the paste hand may.
    mapDeselectAll(mapActiveWindow());
    if (iconIsInLibrary(icon)) return libWindowShowIcon(icon);
    mapSelectOnlyIcon(icon);
}

void mapGoToIcon(IconId icon, Window behind) {
    const IconId owner = iconFlowOwnerOf(icon);
    if (!iconIsValid(owner) || !mapEndTitleEdits()) return;
    // Comes before any window is opened, so that a refusal to close leaves the windows as they
    // are.
    if (simSizeFitsScreen(true, true) && !simCloseAll()) return;
    if (iconIsInLibrary(icon)) return libWindowShowIcon(icon);

    const Window window = mapOpenWindowChain(owner, behind);
    if (!window) return;
    if (!behind) wndBringToFront(window);
    mapSelectOnlyIcon(icon);
}

IconId mapNextIconInFlow(IconId icon) {
    IconId next = iconNextInFlow(icon);
    // Past the end it starts again at the head of the same list. A lone icon so finds itself,
    // which is turned into null.
    if (!next) next = iconFirstChild(iconFlowOwnerOf(icon), mapListOfIcon(icon));
    return next == icon ? IconId() : next;
}

// Goes forward all the way round and keeps the last icon met before the start. In a list A, B, C,
// the one before A is found by way of B and C, and is C.
IconId mapPrevIconInFlow(IconId icon) {
    IconId previous;
    for (IconId next = mapNextIconInFlow(icon); next && next != icon; next = mapNextIconInFlow(next))
        previous = next;
    return previous;
}

void mapSelectNextIcon(Window window, bool forward) {
    const IconId map = mapIconOfWindow(window);
    const IconId selected = mapSingleSelection(window);
    const IconId from = selected ? selected : iconFirstChild(map, mapShownLists(map).front());
    if (!from) return;

    // With nothing selected, `from` is the first icon of the first shown list. Tab then selects
    // that icon itself, and Shift+Tab goes round to the last.
    const IconId next = !forward ? mapPrevIconInFlow(from) : selected ? mapNextIconInFlow(from) : from;
    mapSelectAndShow(next ? next : from);
    teSetEditActive(true);
}

}  // namespace loom
