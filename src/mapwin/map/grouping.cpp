/*
 * Puts a run of icons into a new Map, and puts a Map's contents back where the Map stood.
 * `mapGroup` and `mapUngroup` run as each other's Undo: each leaves a Regrouping in `op.data`,
 * which `keptIn` reads back for the other. Both take what they need from the selection, the place
 * and the titles before they deselect and move icons, because the move changes the answers. Marks,
 * response settings and references are then brought into line with the new tree, and the result is
 * selected.
 */
#include "mapwin/map/grouping.h"

#include "core/alerts/alerts.h"
#include "engine/responses/response_options.h"
#include "engine/run/module_table.h"
#include "graphics/colors/course_colors.h"
#include "lang/code/source_text.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/icon_expressions.h"
#include "mapwin/map/branch_columns.h"
#include "mapwin/map/icon_edits.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/linking.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/references/reference_update.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

/// What Group and Ungroup leave each other, so that Undo brings back what they changed on the way.
struct Regrouping {
    std::string firstTitle;  ///< Of the first icon in the Map.
    // This and the next two are filled in by Ungroup alone. Group leaves them at their defaults,
    // since its Undo takes the Map away and needs no more than the first icon's title.
    std::string mapTitle{};
    std::string mapDescription{};
    IconColor mapColor = IconColor::White;
};

// Returns a copy, because the callers overwrite `op.data` before they use what was kept. Data of
// another type, or none, counts as nothing kept.
std::optional<Regrouping> keptIn(const EditOp& op) {
    const Regrouping* kept = op.isUndo() ? std::any_cast<Regrouping>(&op.data) : nullptr;
    return kept ? std::optional(*kept) : std::nullopt;
}

// A null icon gives false, which is what ends the search for the run in `mapGroup` at the end of
// the flowline.
bool isAmongSelected(const EditOp& op, IconId icon) {
    return icon && op.selection && op.selection->contains(int16_t(icon.number()));
}

// Walks the map's list and not the set of numbers, so that first means first on the flowline.
IconId firstSelectedOf(const EditOp& op) {
    for (IconId icon : iconsOnFlowline(op.mapIcon)) {
        if (isAmongSelected(op, icon)) return icon;
    }
    return {};
}

/// A script groups also in a map that has no window.
void deselectIn(IconId map) {
    mapDeselectAll(mapWindowOfMap(map));
    for (IconId icon : mapSelectedIn(map)) mapSetSelected(icon, false);
}

/// The Map stands in for its first icon as a response, a path or a page.
void takeOverAttachment(IconId map, IconId first) {
    // Navigate destinations pass to the Map, which is now the page; other references go on naming
    // the icon inside it.
    if (iconIsFrameworkPage(map)) mapRetargetReferences(first, map, Retargeting::DestinationsOnly);
    if (!iconParentOwnsLists(map)) return;
    ansCopyResponse(first, map);
    ansClearResponse(first, true);
}

// A Map of several icons gets the reserved title, and a Map of one takes over that icon's title.
// An icon named in an expression is first given a unique title of its own, so that it does not
// share one with the Map.
void nameGroup(IconId map, IconId first, const std::string& firstTitle, int count) {
    if (count > 1) {
        iconSetTitle(map, reservedTitle(ReservedTitle::Untitled));
        return;
    }
    if (iconGetInfo(first, sel::kNamedInExpression))
        titleSet(first, titleMakeUnique(first.file(), firstTitle));
    titleSet(map, firstTitle);
}

/// Empty without a calculation; nothing when it cannot be read.
std::optional<std::string> calculationText(IconId icon) {
    if (!iconPropHas(icon, PropertyTag::Calculation)) return "";
    const Result<CompiledCode> code = iconPropCode(icon, PropertyTag::Calculation);
    return code ? std::optional(exprTokensToText(icon, *code)) : std::nullopt;
}

// The Map's text goes first, since the Map's calculation came before its contents. A line break is
// put in when both texts hold something: "a := 1" before an empty text stays "a := 1". The joined
// text is compiled before anything is stored, so text that does not compile leaves the target as
// it was.
bool prependCalculation(IconId map, IconId target) {
    const std::optional<std::string> first = calculationText(map);
    const std::optional<std::string> second = calculationText(target);
    if (!first || !second) return false;
    const auto code =
        exprCompileCalculation(target, *first + (first->empty() || second->empty() ? "" : "\r\n") + *second);
    if (!code) return false;

    const ReferenceUpdate references(target);
    if (failed(iconPropSet(target, PropertyTag::Calculation, code->bytes()))) return false;
    iconSetInfo(target, sel::kHasCalculation, true);
    return true;
}

/// Moves the Map's calculation into its first icon, or into a new one before that. A failure changes nothing.
bool handDownCalculation(IconId map) {
    if (!iconPropHas(map, PropertyTag::Calculation)) return true;
    const IconId first = iconFirstChild(map);
    if (first && !iconHasChildLists(first)) return prependCalculation(map, first);

    // Also reached by a Map that holds nothing but a calculation. The new Calc icon then becomes
    // the content without which `mapUngroup` gives up.
    const IconId holder = mapCreateIconInList({map, ChildList::Main, 1}, IconType::Calc);
    if (!holder) return false;
    iconSetTitle(holder, reservedTitle(ReservedTitle::CalcsFromMap));
    mapMarksAfterInsert(holder);
    if (prependCalculation(map, holder)) return true;
    mapDeleteIcon(holder);
    return false;
}

}  // namespace

IconId mapActiveSelectionIsRun() {
    const std::vector<IconId> selected = mapSelectedIn(mapIconOfWindow(mapActiveWindow()));
    if (selected.empty()) return {};
    // An attached icon can be grouped just by itself, because its siblings are other columns and
    // not a run on a flowline.
    if (iconIsAttached(selected.front())) return selected.size() == 1 ? selected.front() : IconId();

    IconId last;
    for (IconId icon : selected) {
        // Relies on the selection being listed in flow order. For an Interaction with two
        // responses and then a Display, the responses are skipped as children of `last`, and the
        // Display is compared with the Interaction's next sibling. With A and C selected around an
        // unselected B, A's next sibling is not C and the answer is null.
        if (last && iconParent(icon) == last) continue;
        if (last && iconNextSibling(last) != icon) return {};
        if (!std::ranges::all_of(mapVisibleAttached(icon), mapIsSelected)) return {};
        last = icon;
    }
    return selected.front();
}

IconId mapSelectedMap(const EditOp* op) {
    const IconId map = op && op->selection
                           ? firstSelectedOf(*op)
                           : mapFirstSelectedIn(op ? op->mapIcon : mapIconOfWindow(mapActiveWindow()));
    if (iconType(map) != IconType::Map) return {};
    if (!iconIsAttached(map)) return map;
    // A column has room for just one plain icon.
    const IconId first = iconFirstChild(map);
    // The Map's calculation needs no column of its own beside a plain icon, as
    // `handDownCalculation` merges it into that icon. An empty Map fits when it has a calculation,
    // which becomes one Calc icon.
    const bool fits = first ? !iconNextSibling(first) && !iconHasChildLists(first)
                            : iconPropHas(map, PropertyTag::Calculation);
    return fits ? map : IconId();
}

// A Map with just a calculation can be ungrouped, since `handDownCalculation` makes an icon of it.
bool mapCannotUngroup(const EditOp* op) {
    const IconId map = mapSelectedMap(op);
    return !iconFirstChild(map) && !iconPropHas(map, PropertyTag::Calculation);
}

bool mapGroup(EditOp& op) {
    const IconId first = firstSelectedOf(op);
    if (!first) return false;
    // Created before anything is changed, so that a failure leaves the map and its selection
    // alone.
    const IconId map = iconCreate(first.file(), IconType::Map);
    if (!map) {
        alertShow(Alert::CannotAddIcon);
        return false;
    }
    // The run ends at the first sibling that is not selected: of icons 2, 3 and 5, icons 2 and 3
    // are grouped. An attached icon is grouped alone.
    IconId last = first;
    while (!iconIsAttached(first) && isAmongSelected(op, iconNextSibling(last))) last = iconNextSibling(last);
    // The place and the count must be taken before `iconGroupRange` moves the icons. Positions 3
    // to 5 give a count of 3.
    const MapPlace run = mapPlaceOf(first);
    const int count = iconPosition(last) - run.position + 1;
    const std::optional<Regrouping> kept = keptIn(op);
    const std::string shownTitle = titleGet(first);
    op.data = Regrouping{mapOwnTitle(first)};

    mapTitleEditDiscard();
    deselectIn(op.mapIcon);
    // Sent while the icon is still attached to its parent; after the move the Map is there
    // instead.
    if (iconParentOwnsLists(first))
        exBroadcastEvent({.kind = AuthoringChange::Kind::IconsRemoved, .removed = {first}});
    iconGroupRange(first, last, map);
    mapMarksAfterGroup(run, count, map);
    takeOverAttachment(map, first);
    // As the Undo of Ungroup, the new Map gets back the title, description and colour of the one
    // that was deleted.
    if (kept) {
        titleSet(first, kept->firstTitle);
        titleSet(map, kept->mapTitle);
        iconSetDescription(map, kept->mapDescription);
        colorSetIconColor(map, kept->mapColor);
    } else {
        nameGroup(map, first, shownTitle, count);
    }

    mapAfterLink(map);
    mapSetSelected(map);
    mapEditActiveSelectionTitle();
    return true;
}

bool mapUngroup(EditOp& op) {
    const IconId map = mapSelectedMap(&op);
    // The calculation is handed down before the contents are read, so that a Calc icon made for it
    // counts among them and may be the first.
    if (!map || !handDownCalculation(map) || !iconFirstChild(map)) return false;
    const IconId first = iconFirstChild(map);
    const MapPlace run = mapPlaceOf(map);
    const int count = iconChildCount(map);
    const std::vector<IconId> contents = iconsOnFlowline(map);
    const std::optional<Regrouping> kept = keptIn(op);
    const std::string mapTitle = titleGet(map);
    op.data =
        Regrouping{mapOwnTitle(first), mapTitle, iconGetDescription(map), iconGetInfo(map, sel::kIconColor)};

    exBroadcastEvent({.kind = AuthoringChange::Kind::IconsRemoved, .removed = {map}});
    mapTitleEditDiscard();
    mapCloseWindowsWithin(map);
    deselectIn(op.mapIcon);
    mapSetSelected(map, false);
    mapMarksAfterUngroup(run, count, map);
    // From here the contents stand in the Map's place. The Map itself must last until its response
    // settings and the references to it have passed to the first icon.
    iconUngroup(map);
    if (iconParentOwnsLists(first)) ansCopyResponse(map, first);
    mapRetargetReferences(map, first, Retargeting::AllReferences);
    bkrefRemoveIcon(map);
    iconDelete(map);
    // An attached icon takes the Map's title, which was the title of the column. On a flowline the
    // first icon keeps its own, unless an Undo has one to bring back.
    if (kept || iconIsAttached(first)) titleSet(first, kept ? kept->firstTitle : mapTitle);

    for (IconId icon : contents) mapSetSelected(icon);
    fileSetModified(first.file());
    mapInvalidateIcon(first);
    if (iconIsAttached(first))
        exBroadcastEvent({.kind = AuthoringChange::Kind::OptionsChanged, .icon = first});
    return true;
}

void mapRetargetReferences(IconId from, IconId to, Retargeting which) {
    for (IconId referrer : bkrefReferrers(IconReference::toIcon(from))) {
        const ReferenceUpdate references(referrer);
        iconForEachReference(referrer, [&](ReferenceEntry& entry) {
            // A referrer may hold references to several icons, so each entry is compared with
            // `from` and the others stay as they are.
            const bool wanted =
                which == Retargeting::AllReferences || entry.origin == ReferenceOrigin::NavigateDestination;
            if (wanted && entry.reference.namesIcon() && entry.reference.id == from) entry.reference.id = to;
            return true;
        });
        mapInvalidateIcon(referrer);
    }
}

}  // namespace loom
