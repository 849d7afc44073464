/*
 * Moves, deletes and relinks icons, and passes the change on to marks, windows, references and the
 * running piece. A move goes from mapMoveSelection to moveAndRecord, which relocates the icon,
 * wraps it if its new place demands that, fits it to its parent and fills the operation with what
 * reverses it. An undo takes the same path with the former record, and so leaves a record of the
 * opposite move. mapUnlinkIcon has to run while the icon is still in the tree, mapAfterLink once
 * it is back.
 */
#include "mapwin/map/linking.h"

#include <map>

#include "engine/responses/response_options.h"
#include "engine/run/host.h"
#include "engine/run/module_table.h"
#include "mapwin/map/branch_columns.h"
#include "mapwin/map/drop_target.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_walk.h"
#include "storage/references/reference_update.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

using IconProperties = std::map<PropertyTag, Bytes>;

/// What a move changes beside the icon's place, as it was before.
struct BeforeMove {
    IconAttachData attachment{};
    IconProperties changedProperties{};  ///< No bytes for one that the move added.
    bool isWrapped = false;  ///< The move has made a Map around the icon, which goes when it is undone.
};

IconProperties propertiesOf(IconId icon) {
    IconProperties properties;
    for (PropertyTag tag : iconPropTags(icon)) properties[tag] = iconPropGet(icon, tag);
    return properties;
}

// Gives the old values of what differs now. If A=1, B=2 was before and the icon now has A=1, B=3,
// C=4, the result is B=2 and C without bytes: C is added empty, and A drops out as equal.
IconProperties changedSince(IconId icon, IconProperties before) {
    for (PropertyTag tag : iconPropTags(icon)) before.try_emplace(tag);
    std::erase_if(before, [icon](const auto& item) { return iconPropGet(icon, item.first) == item.second; });
    return before;
}

void restoreSettings(IconId icon, const BeforeMove& before) {
    const ReferenceUpdate references(icon);
    iconSetAttachData(icon, before.attachment);
    // They have all been in the icon before, so there is room for them.
    for (const auto& [tag, bytes] : before.changedProperties) (void)iconPropSet(icon, tag, bytes);
}

void destroy(IconId icon) {
    mapCloseWindowsWithin(icon);
    mapMarksAfterDelete(icon);
    mapUnlinkIcon(icon);
    // Collected before the loops, because the second one takes the tree apart. Bottom up, an
    // icon's children are gone before it is deleted itself.
    const std::vector<IconId> doomed = iconSubtreeBottomUp(icon);
    for (IconId each : doomed) {
        // Selection and references are cleared for the whole subtree before the first icon in it
        // is deleted.
        mapSetSelected(each, false);
        bkrefRemoveIcon(each);
    }
    for (IconId each : doomed) {
        iconUnlink(each);
        iconDelete(each);
    }
    fileSetModified(icon.file());
}

/// `place` is counted without the icon.
void relocate(IconId icon, const MapPlace& place) {
    // Must be read before unlinking, since afterwards the icon has no place to tell the marks
    // about.
    const MapPlace from = mapPlaceOf(icon);
    mapUnlinkIcon(icon);
    iconLinkAt(icon, place.map, place.list, place.position);
    mapMarksAfterMove(from, mapPlaceOf(icon));
}

/// Puts a new Map around the icon, in its place.
IconId wrap(IconId icon) {
    const IconId wrapper = mapCreateIconInList(mapPlaceOf(icon), IconType::Map);
    if (!wrapper) return {};
    iconUnlink(icon);
    iconLinkFirst(icon, wrapper);
    return wrapper;
}

/// Takes the icon to a place, and leaves in the record what brings it back.
bool moveAndRecord(EditOp& op, const MapPlace& place, const BeforeMove* undone) {
    const IconId icon = op.icon;
    const IconId formerWrapper = undone && undone->isWrapped ? iconParent(icon) : IconId();
    // If the last move wrapped the icon, it is the Map that stands in the branch, so its place is
    // the one to come back to.
    const MapPlace from = mapPlaceOf(formerWrapper ? formerWrapper : icon);
    const IconProperties properties = propertiesOf(icon);
    BeforeMove before{.attachment = iconGetAttachData(icon)};

    const MapPlace origin = mapPlaceOf(icon);
    relocate(icon, place);
    // The Map stays if other icons have been put into it since the move.
    if (formerWrapper && !iconFirstChild(formerWrapper)) destroy(formerWrapper);
    const bool wraps = mapNeedsWrapping(iconType(icon), place);
    const IconId wrapper = wraps ? wrap(icon) : IconId();
    // Without a wrapper the branching icon cannot stay in the branch, so it goes back and the
    // operation's record is left untouched.
    if (wraps && !wrapper) {
        relocate(icon, origin);
        mapAfterLink(icon);
        return false;
    }

    const IconId outermost = wrapper ? wrapper : icon;
    const bool needsType = mapFitToParent(outermost);
    // After the fitting, so that the icon's former settings win over those copied from its new
    // neighbour.
    if (undone) restoreSettings(icon, *undone);
    mapAfterLink(outermost);
    if (needsType && !undone) mapAskResponseType(outermost);

    before.isWrapped = bool(wrapper);
    // Compared at the end, so that what fitting and restoring changed is in the record.
    before.changedProperties = changedSince(icon, properties);
    op.listMap = from.map;
    op.list = from.list;
    op.position = from.position;
    op.data = std::move(before);
    return true;
}

bool undoMove(EditOp& op) {
    const BeforeMove* kept = std::any_cast<BeforeMove>(&op.data);
    // The map to return to may have been deleted since; the undo then does nothing.
    if (!kept || !iconIsValid(op.listMap)) return false;
    // A copy, because `kept` points into op.data, which moveAndRecord replaces with the new
    // record.
    const BeforeMove undone = *kept;
    return moveAndRecord(op, {op.listMap, op.list, op.position}, &undone);
}

}  // namespace

// The subtree, the title being edited and the area to repaint all follow from the icon's place in
// the tree, so unlinking comes last.
void mapUnlinkIcon(IconId icon) {
    exBroadcastEvent({.kind = AuthoringChange::Kind::IconsRemoved, .removed = iconSubtree(icon)});
    if (iconIsWithin(mapTitleEditIcon(), icon)) mapTitleEditDiscard();
    mapInvalidateIcon(icon);
    iconUnlink(icon);
}

void mapDeleteIcon(IconId icon) {
    destroy(icon);
    // destroy leaves the undo record alone because undoing a move uses it to remove a wrapper; a
    // deletion for good must clear the record here.
    undoClear();
}

void mapRelinkIcon(IconId icon, const MapPlace& place) {
    iconLinkAt(icon, place.map, place.list, place.position);
    const bool needsType = mapFitToParent(icon);
    mapAfterLink(icon);
    if (needsType) mapAskResponseType(icon);
}

bool mapFitToParent(IconId icon) {
    if (!iconParentOwnsLists(icon)) {
        // In a plain map an icon has no use for response or path settings, so any it brought along
        // are cleared.
        if (iconAttachKind(icon) != AttachKind::None) ansClearResponse(icon, true);
        return false;
    }
    const IconId model = iconPrevSibling(icon);
    // Has to be worked out before ansInitResponse, which changes the settings it looks at. The
    // first response of an Interaction gives true if its kind does not fit; with a sibling before
    // it, that one is the model and nothing need be asked.
    const bool needsType = iconIsResponse(icon) && !ansKindFitsParent(icon) && !model;
    ansInitResponse(icon, model);
    return needsType;
}

void mapAfterLink(IconId icon) {
    fileSetModified(icon.file());
    mapScrollBranchTo(icon);
    mapInvalidateIcon(icon);
    // The levels of the maps in it may have changed.
    for (IconId within : iconSubtree(icon)) mapInvalidateMap(within);
    exBroadcastEvent({.kind = AuthoringChange::Kind::IconsInserted, .icon = icon});
    engineHooks().controlPanelOutdated();
}

bool mapMoveSelection(EditOp& op) {
    if (!iconIsValid(op.icon)) return false;
    if (op.isUndo()) return undoMove(op);

    const DropTarget target = mapDropTarget(op.window, op.dropPoint, op.icon);
    mapExplainRefusal(target);
    if (target.actor) mapAssignTarget(target.actor, op.icon);
    // An icon cannot go into itself: linking it below itself would cut it off from the flowline.
    if (!target.place || iconIsWithin(target.place.map, op.icon)) return false;

    const MapPlace from = mapPlaceOf(op.icon);
    // Drop positions are counted with the icon still in the list, but relocate counts without it.
    // An icon at 2 dropped at 5 in the same list goes to 4; dropped at 1 it goes to 1.
    const bool passesItself = target.place.sharesListWith(from) && target.place.position > from.position;
    return moveAndRecord(op, target.place.shifted(passesItself ? -1 : 0), nullptr);
}

}  // namespace loom
