/*
 * Keeps the selected icons of the course, one library and the clip file, each as an ordered list
 * of icon numbers with a bit set beside it. Single icons change in mapSetSelected, which updates
 * both forms, redraws the icon and tells the dialogs and the toolbar. The functions that change
 * many icons call it in a loop, except mapClearSelection, which empties a whole file and announces
 * that once. Queries about a map start from the icons that its window shows and drop those that
 * are not selected.
 */
#include "mapwin/map/selection.h"

#include <bitset>

#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "mapwin/map/branch_columns.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/painting.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/toolbar/toolbar.h"

namespace loom {
namespace {

constexpr size_t kLongestTitleInAlert = 21;

// Both members describe the same set and must change together: the list keeps the order of
// selection, the bits answer mapIsSelected without a search.
struct FileSelection {
    IdSet inOrder;
    // One bit for each 16-bit number, so an icon's number is the index itself.
    std::bitset<UINT16_MAX + 1> members;
};

struct Selections {
    FileSelection course;
    FileSelection library;
    FileSelection clip;
    FileIndex libraryFile = FileIndex::None;
} selections;

FileSelection* selectionOf(FileIndex file) {
    if (file == kCourseFile) return &selections.course;
    if (file == kClipFile) return &selections.clip;
    // None is ruled out first, because libraryFile is None too while no library keeps a selection.
    return file != FileIndex::None && file == selections.libraryFile ? &selections.library : nullptr;
}

// Returns a copy, so that callers can deselect icons while they go through it.
std::vector<IconId> selectedIcons(FileIndex file) {
    std::vector<IconId> icons;
    for (int16_t number : mapSelectionList(file)) icons.emplace_back(file, number);
    return icons;
}

std::vector<IconId> iconsShownFor(IconId map) {
    return iconIsInLibrary(map) ? iconChildren(map).toVector() : iconsOnFlowline(map);
}

void announce(IconId icon, bool selected) {
    dlgBroadcastEvent({DlgEventCode::MapSelectionChanged, icon, selected});
    tbarSetDirty();
}

void deselectAllBut(FileIndex file, const std::function<bool(IconId)>& stays) {
    for (IconId icon : selectedIcons(file)) {
        if (!stays(icon)) mapSetSelected(icon, false);
    }
}

AlertAnswer askAboutHiddenAttached(IconId branching, SelectionUse use) {
    using Word = SomeAttachedIconsSelectedMessage;
    // Indexed by the value of SelectionUse, so the two must keep the same order; Delete stands for
    // Clear.
    constexpr Word kUseWords[] = {Word::Cut, Word::Copy, Word::Delete, Word::ChangeProperties};
    const IconType type = iconType(branching);
    const Word kind = type == IconType::Interaction ? Word::Interaction
                      : type == IconType::Framework ? Word::Framework
                                                    : Word::Decision;
    std::string title = titleGet(branching);
    // A title of 21 characters is shown whole, one of 22 is cut and gets the dots.
    if (title.size() > kLongestTitleInAlert) title = strCopyN(title, kLongestTitleInAlert + 1) + "...";
    const int selected = int(std::ranges::count_if(iconChildren(branching), mapIsSelected));
    return alertShow(Alert::SomeAttachedIconsSelected, kind, kUseWords[raw(use)], title,
                     iconChildCount(branching), selected);
}

bool checkBranch(IconId branching, SelectionUse use) {
    // Also true for a branching icon without attached icons, since all_of accepts an empty list.
    if (std::ranges::all_of(iconChildren(branching), mapIsSelected)) return true;
    const bool removes = use == SelectionUse::Cut || use == SelectionUse::Clear;
    // Removing a branching icon takes its attached icons along, so the author must agree first,
    // and they are then selected with it.
    if (removes && mapIsSelected(branching)) {
        if (alertShow(Alert::AttachedIconsNotSelected) != AlertAnswer::First) return false;
        mapSelectAttached(branching);
    } else if (std::ranges::all_of(mapVisibleAttached(branching), mapIsSelected)) {
        // Here the selection looks complete but is not: with 8 attached icons, 5 in view and those
        // 5 selected, the other 3 would go unnoticed. When one in view is unselected, the gap can
        // be seen and nothing is asked. The second answer cancels, the third selects the rest, and
        // any other goes on with the selection as it is.
        const AlertAnswer answer = askAboutHiddenAttached(branching, use);
        if (answer == AlertAnswer::Second) return false;
        if (answer == AlertAnswer::Third) mapSelectAttached(branching);
    }
    return true;
}

}  // namespace

const IdSet& mapSelectionList(FileIndex file) {
    static const IdSet kNothing;
    const FileSelection* selection = selectionOf(file);
    return selection ? selection->inOrder : kNothing;
}

bool mapIsSelected(IconId icon) {
    const FileSelection* selection = selectionOf(icon.file());
    return selection && selection->members[icon.number()];
}

void mapSetSelected(IconId icon, bool selected) {
    if (!icon || mapIsSelected(icon) == selected) return;
    // Reached only when selecting, because an icon of a file without a selection counts as
    // unselected and a request to deselect it has returned above.
    if (!selectionOf(icon.file())) mapSetLibrarySelectionFile(icon.file());
    FileSelection* selection = selectionOf(icon.file());
    if (!selection) return;

    if (!selected) selection->inOrder.remove(int16_t(icon.number()));
    // Positions count from 1, so this appends. When the list does not take the number, the bit
    // stays clear and both forms still agree.
    if (selected && !selection->inOrder.insertAt(selection->inOrder.count() + 1, int16_t(icon.number())))
        return;
    selection->members[icon.number()] = selected;
    mapRedrawIcon(icon);
    announce(icon, selected);
}

void mapToggleSelected(IconId icon) { mapSetSelected(icon, !mapIsSelected(icon)); }

std::vector<IconId> mapSelectedIn(IconId map) {
    std::vector<IconId> icons = iconsShownFor(map);
    std::erase_if(icons, std::not_fn(mapIsSelected));
    return icons;
}

IconId mapFirstSelectedIn(IconId map) {
    const std::vector<IconId> icons = mapSelectedIn(map);
    return icons.empty() ? IconId() : icons.front();
}

IconId mapSingleSelection(Window window) {
    const std::vector<IconId> icons = mapSelectedIn(mapIconOfWindow(window));
    return icons.size() == 1 ? icons.front() : IconId();
}

bool mapHasSelection(Window window) { return bool(mapFirstSelectedIn(mapIconOfWindow(window))); }

bool mapHasSelectionExceptLinked(Window window) {
    // An empty selection passes all_of, so it gives false, just as one of linked icons alone does.
    return !std::ranges::all_of(mapSelectedIn(mapIconOfWindow(window)), iconLinkIndex);
}

IconId mapActiveSingleSelection() { return mapSingleSelection(mapActiveWindow()); }

bool mapActiveHasSelection() { return mapHasSelection(mapActiveWindow()); }

IconId mapSelectionNestedOwner(FileIndex file) {
    for (IconId icon : selectedIcons(file)) {
        if (const IconId owner = iconFlowOwnerOf(icon); mapIsSelected(owner)) return owner;
    }
    return {};
}

void mapSelectAll(Window window) {
    for (IconId icon : iconsShownFor(mapIconOfWindow(window))) mapSetSelected(icon);
}

void mapDeselectAll(Window window) {
    const IconId map = mapIconOfWindow(window);
    // The map's own icon stays selected, since it marks the active window and not a choice within
    // it.
    deselectAllBut(map.file(), [map](IconId icon) { return icon == map; });
}

void mapDeselectOutside(IconId map) {
    deselectAllBut(kCourseFile, [map](IconId icon) { return icon == map || iconFlowOwnerOf(icon) == map; });
}

void mapClearSelection(FileIndex file) {
    FileSelection* selection = selectionOf(file);
    if (!selection || selection->inOrder.isEmpty()) return;
    // Copied before the reset, which empties the list that tells which icons to redraw.
    const std::vector<IconId> formerly = selectedIcons(file);
    *selection = {};
    for (IconId icon : formerly) mapRedrawIcon(icon);
    // The null icon stands for the whole selection, in place of one event for each icon.
    announce({}, false);
}

void mapSelectionClearAll() {
    for (FileIndex file : {kCourseFile, selections.libraryFile, kClipFile}) mapClearSelection(file);
}

void mapSetLibrarySelectionFile(FileIndex library) {
    if (library == selections.libraryFile) return;
    // This must come before the new file is stored: selectionOf finds the library's selection
    // through libraryFile, and the old numbers would otherwise pass for icons of the new library.
    mapClearSelection(selections.libraryFile);
    selections.libraryFile = library;
}

void mapSelectAttached(IconId icon) {
    if (!iconHasChildLists(icon)) return;
    for (IconId attached : iconChildren(icon)) mapSetSelected(attached);
}

bool mapCheckSelectionFor(SelectionUse use) {
    // Stops at the first branch that the author cancels; icons selected for earlier branches stay
    // selected.
    return std::ranges::all_of(iconsOnFlowline(mapIconOfWindow(mapActiveWindow())), [use](IconId icon) {
        return !iconHasChildLists(icon) || checkBranch(icon, use);
    });
}

void mapSelectionSnapshot(EditOp& op) {
    if (op.selection) return;
    IdSet numbers;
    // The numbers go in by flow order, not by order of selection, because mapSelectedIn walks the
    // map.
    for (IconId icon : mapSelectedIn(op.mapIcon))
        numbers.insertAt(numbers.count() + 1, int16_t(icon.number()));
    op.selection = std::move(numbers);
}

}  // namespace loom
