/*
 * Turns the author's position into the choices of a scope list, and a chosen scope into the icons
 * to search. `FindOrigin::now` takes a snapshot of the windows and the selection. The two
 * functions for choices offer scopes that this snapshot or the marks of the map can fill, and
 * `findSetupScope` makes the icons from the same snapshot. The flags and the paste hand are not
 * part of it: they are read again when the scope is set up, so they count as they stand at that
 * moment.
 */
#include "dialogs/find/find_scope.h"

#include "core/text/strings.h"
#include "dialogs/calculation/calc_window.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/text_in_edit.h"
#include "mapwin/library/library_editor.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "platform/controls/edit.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/open_files.h"
#include "storage/records/file_indexes.h"
#include "text/display/text_display_object.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// Every scope outside a library is measured against the tree below this icon.
constexpr IconId kCourseTop = topIcon(kCourseFile);
constexpr size_t kCourseLabelSize = 41;
constexpr size_t kLibraryLabelSize = 127;

/// The icons of `roots` and all below them, each once, in the order of the flow.
std::vector<IconId> subtreesOf(const std::vector<IconId>& roots, IconId top) {
    // One pass is enough because the walk gives a parent before what it holds: an icon joins as
    // soon as its parent is in the set. With B as a root, its child C joins through B, and D
    // inside C joins through C. A root that lies below another root is still listed once, since
    // the walk, not `roots`, drives the output.
    std::set<IconId> inside(roots.begin(), roots.end());
    std::vector<IconId> icons;
    for (const IconId icon : iconSubtree(top)) {
        if (inside.contains(iconParent(icon))) inside.insert(icon);
        if (inside.contains(icon)) icons.push_back(icon);
    }
    return icons;
}

/// How many of the icons come before the mark.
std::optional<size_t> positionOf(MapMark mark, const std::vector<IconId>& icons) {
    // A mark after an icon also lies after all that the icon holds, so the whole subtree, the icon
    // included, is skipped. For an icon at index 4 with two icons inside, a mark before it gives 4
    // and a mark after it gives 4 + 3 = 7.
    const MarkedIcon marked = mapMarkIcon(mark);
    const auto found = std::ranges::find(icons, marked.icon);
    if (found == icons.end()) return std::nullopt;
    return size_t(found - icons.begin()) + (marked.after ? iconSubtree(marked.icon).size() : 0);
}

/// A mark that is missing stands for that end of the course.
std::vector<IconId> iconsBetween(std::optional<MapMark> from, std::optional<MapMark> to) {
    const std::vector<IconId> all = iconSubtree(kCourseTop);
    // A mark whose icon is not in the course falls back to the same end as a missing one. Marks in
    // the wrong order, such as a start at 5 and an end at 3, give an empty list instead of a
    // reversed range.
    const size_t start = from ? positionOf(*from, all).value_or(0) : 0;
    const size_t end = to ? positionOf(*to, all).value_or(all.size()) : all.size();
    return start < end ? std::vector(all.begin() + start, all.begin() + end) : std::vector<IconId>();
}

/// The texts of the Toolbox's display are counted as the search counts them, groups included.
std::optional<FindHighlight> toolboxHighlight(IconId icon) {
    // While a text is being edited, it alone counts, and its selected characters become the range.
    // Otherwise the texts selected as objects count in full, without a range.
    const TextObject* edited = tbGetEditText();
    std::set<DisplayObjectId> chosen;
    if (!edited)
        tbForEachSelected<TextDisplayObject>([&](TextDisplayObject& text) { chosen.insert(text.id()); });
    std::vector<int> selected;
    int index = 0;
    // The index moves on for every text, chosen or not, because it names the text's place in the
    // whole display. With a group of two texts followed by a single one, the single one has index
    // 2.
    for (const DisplayObjectPtr& object : tbEditedObjects()) {
        dispForEachOfKind<TextDisplayObject>(*object, [&](TextDisplayObject& text) {
            if (edited ? &text.text() == edited : chosen.contains(text.id())) selected.push_back(index);
            ++index;
        });
    }
    // A mere insertion point in the edited text highlights nothing.
    if (selected.empty() || (edited && edited->selection.empty())) return std::nullopt;
    FindWithin within{FindPlace::Display, std::move(selected)};
    if (edited) within.range = edited->selection;
    return FindHighlight{icon, std::move(within)};
}

// A title or a calculation is one text, hence the single index 0. A null icon or an empty
// selection gives no highlight.
std::optional<FindHighlight> rangeIn(IconId icon, FindPlace place, EditRange selection) {
    if (!icon || selection.empty()) return std::nullopt;
    return FindHighlight{icon, {place, {0}, TextRange{selection.start, selection.end}}};
}

/// A selection in a title being edited in a map or a library window, or in the frontmost calculation window.
std::optional<FindHighlight> editorHighlight() {
    // The first open editor decides. A map title being edited without a selection gives no
    // highlight, and the library and calculation windows are then not asked.
    if (const Window editor = mapTitleEditControl())
        return rangeIn(mapTitleEditIcon(), FindPlace::Title, editSelection(editor));
    if (const Window editor = libWindowEditControl(); editor && libWindowEditField() == LibraryField::Title)
        return rangeIn(libWindowEditIcon(), FindPlace::Title, editSelection(editor));
    const Window calculation = wndFindByType(WindowType::Calculation);
    if (!calculation) return std::nullopt;
    const IconId icon(wndIdOf(calculation));
    // A calculation window without a selection yields an empty range, which `rangeIn` turns into
    // no highlight.
    return rangeIn(icon, FindPlace::Calculation, calcWindowSelection(icon).value_or(EditRange()));
}

}  // namespace

// With a display open for editing, the highlight comes from that display alone, and title editors
// and calculation windows are passed over.
FindOrigin FindOrigin::now() {
    const IconId map = mapIconOfWindow(wndTopDocumentWindow());
    const IconId edited = dispEditCurrentIcon();
    return {map, edited, mapSelectedIn(map), edited ? toolboxHighlight(edited) : editorHighlight()};
}

// The icon whose display is being edited goes before the topmost window, which may belong to
// another file.
IconId FindOrigin::library() const {
    const IconId icon = editedIcon ? editedIcon : map;
    return iconIsInLibrary(icon) ? libraryRoot(icon.file()) : IconId();
}

// Inside a library the flags, the paste hand and the map window are not offered, as those scopes
// are worked out for the course.
std::vector<ScopeChoice> findScopeChoices(const FindOrigin& origin) {
    std::vector<ScopeChoice> choices;
    if (const IconId library = origin.library()) {
        choices.push_back(
            {FindScope::ThisLibrary,
             strCopyN("[lib] " + fileDisplayName(fileFindIndex(library.file())), kLibraryLabelSize)});
    } else {
        choices.push_back({FindScope::ThisFile, strCopyN(titleGet(kCourseTop), kCourseLabelSize)});
        if (origin.map) choices.push_back({FindScope::CurrentMap, "Current Map Window"});
        if (mapMarkIsSet(MapMark::PasteHand))
            choices.push_back({FindScope::FromPasteHand, "From Paste Hand"});
        // One flag is enough, because `iconsBetween` lets a missing flag stand for that end of the
        // course.
        if (mapMarkIsSet(MapMark::StartFlag) || mapMarkIsSet(MapMark::StopFlag))
            choices.push_back({FindScope::BetweenFlags, "Between Flags"});
    }
    if (origin.editedIcon || !origin.selection.empty())
        choices.push_back({FindScope::SelectedIcons, "Selected Icons"});
    return choices;
}

std::vector<ScopeChoice> findSpellingScopeChoices(const FindOrigin& origin) {
    // The check offers the icons selected in the map, and them only, before the flags.
    std::vector<ScopeChoice> choices = findScopeChoices(origin);
    const auto isSelection = [](const ScopeChoice& choice) {
        return choice.scope == FindScope::SelectedIcons;
    };
    const auto selection = std::ranges::find_if(choices, isSelection);
    if (selection != choices.end()) {
        // Copied first, since erasing makes the iterator invalid. The choice returns only for
        // icons selected in the map; an edited display has its own entry below. Without a flags
        // entry the search for it gives the end, so the choice goes last.
        const ScopeChoice selected = *selection;
        choices.erase(selection);
        if (!origin.selection.empty())
            choices.insert(std::ranges::find(choices, FindScope::BetweenFlags, &ScopeChoice::scope),
                           selected);
    }
    if (origin.editedIcon) choices.push_back({FindScope::ToolboxDisplay, "ToolBox Display"});
    if (origin.highlight) choices.push_back({FindScope::HighlightedText, "Highlighted Text"});
    return choices;
}

SearchIcons findSetupScope(FindScope scope, const FindOrigin& origin, bool backwards) {
    switch (scope) {
    case FindScope::ThisLibrary: return SearchIcons::below(origin.library());
    case FindScope::CurrentMap: return subtreesOf(iconsOnFlowline(origin.map), origin.map);
    case FindScope::BetweenFlags: return iconsBetween(MapMark::StartFlag, MapMark::StopFlag);
    // Backwards covers the course from its start to the paste hand, forwards from the paste hand
    // to its end. The list itself runs in the order of the flow either way.
    case FindScope::FromPasteHand:
        return backwards ? iconsBetween({}, MapMark::PasteHand) : iconsBetween(MapMark::PasteHand, {});
    case FindScope::SelectedIcons:
        return origin.editedIcon ? std::vector{origin.editedIcon} : subtreesOf(origin.selection, origin.map);
    case FindScope::HighlightedText:
        return origin.highlight ? std::vector{origin.highlight->icon} : std::vector<IconId>();
    case FindScope::ToolboxDisplay:
        return origin.editedIcon ? std::vector{origin.editedIcon} : std::vector<IconId>();
    case FindScope::ThisFile: break;
    }
    return SearchIcons::below(kCourseTop);
}

// In a library the map of the window itself must hold an icon. In the course any map will do, as
// long as the course as a whole is not empty, because the search can cover the whole file.
bool findScopeWindow() {
    const IconId map = mapIconOfWindow(wndTopDocumentWindow());
    return map && iconFirstChild(iconIsInLibrary(map) ? map : kCourseTop);
}

}  // namespace loom
