/*
 * Puts a new icon, or an unlinked existing one, on a flowline and brings the map windows up to
 * date. The paste hand and drops from the palette both come through mapInsertNewIcon, which
 * refuses before it changes anything if the place is null, a title edit cannot end or space is
 * short. It then wraps if necessary, links, fits the outermost icon to its parent, and records the
 * insertion or announces it directly. Marks, the question for a response type and the selection
 * follow in that order.
 */
#include "mapwin/map/insertion.h"

#include "core/alerts/alerts.h"
#include "mapwin/map/drop_target.h"
#include "mapwin/map/icon_navigation.h"
#include "mapwin/map/linking.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "storage/document/space_check.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kBytesForNewIcon = 500;

IconId linkExisting(IconId icon, const MapPlace& place) {
    iconLinkAt(icon, place.map, place.list, place.position);
    // The title may have been taken while the icon was unlinked, so it is checked again now that
    // the icon is back in the file.
    if (const std::string title = iconGetTitle(icon); titleIsTaken(icon, title))
        iconSetTitle(icon, titleMakeUnique(icon.file(), title));
    return icon;
}

/// Undo clears the icon, which is the only selected one.
void recordInsertion(IconId icon) {
    mapDeselectAll(mapActiveWindow());
    mapSetSelected(icon);
    editOpPerform({.code = EditOpCode::Insert,
                   .flags = EditOpFlag::WithoutWindow,
                   .window = mapWindowOfIcon(icon),
                   .windowType = WindowType::Map,
                   .mapIcon = iconFlowOwnerOf(icon),
                   .icon = icon});
}

/// An icon that went into a closed map is shown by that map.
void showInserted(IconId icon) {
    if (mapWindowOfIcon(icon)) return mapSelectOnlyIcon(icon);
    mapSetSelected(icon, false);
    mapSetSelected(iconFlowOwnerOf(icon));
}

}  // namespace

IconId mapCreateIconInList(const MapPlace& place, IconType type) {
    // Wait and Navigate icons start with an empty title, the other types with the reserved one for
    // untitled icons.
    const bool titled = type != IconType::Wait && type != IconType::Navigate;
    const IconId icon =
        iconCreate(place.map.file(), type, titled ? reservedTitle(ReservedTitle::Untitled) : "");
    if (!icon) {
        alertShow(Alert::CannotAddIcon);
        return {};
    }
    iconLinkAt(icon, place.map, place.list, place.position);
    iconApplyNewDefaults(icon);
    return icon;
}

bool mapNeedsWrapping(IconType type, const MapPlace& place) {
    return place.isInBranch() && iconTypeHasBranches(type);
}

InsertedIcon mapInsertNewIcon(const MapPlace& place, const InsertRequest& request) {
    if (!place || !mapEndTitleEdits()) return {};
    // An existing icon already has its storage, so space is checked for new ones alone.
    if (!request.existing && !spaceCheck(kBytesForNewIcon, kBytesForNewIcon)) return {};

    const IconType type = request.existing ? iconType(request.existing) : request.type;
    const bool wrapped = mapNeedsWrapping(type, place);
    const IconId wrapper = wrapped ? mapCreateIconInList(place, IconType::Map) : IconId();
    if (wrapped && !wrapper) return {};
    // From here on the icon goes into the wrapper, while fitting, marks and selection concern the
    // wrapper, which is what stands in the branch.
    const MapPlace inner = wrapped ? mapPlaceAtEnd(wrapper) : place;
    const IconId icon =
        request.existing ? linkExisting(request.existing, inner) : mapCreateIconInList(inner, type);
    const IconId outermost = wrapped ? wrapper : icon;
    if (!outermost) return {};

    const bool needsType = mapFitToParent(outermost);
    if (request.undoable) {
        recordInsertion(outermost);
    } else {
        mapAfterLink(outermost);
        // This insertion leaves no record of its own, so an older one must not be undone across
        // it.
        undoClear();
    }
    // Only now, so that Undo brings the marks back to where they were.
    mapMarksAfterInsert(outermost);
    if (needsType && request.askResponseType) mapAskResponseType(outermost);
    showInserted(outermost);
    // Says that a type is still needed just when the caller asked for no question; otherwise it
    // has been asked above.
    return {icon, needsType && !request.askResponseType};
}

InsertedIcon mapInsertIconAtPasteHand(const InsertRequest& request) {
    if (!mapMarkWindow(MapMark::PasteHand)) return {};
    return mapInsertNewIcon(mapMarkGet(MapMark::PasteHand), request);
}

InsertedIcon mapDropNewIcon(Window window, IconType type, Point point) {
    const DropTarget target = mapDropTarget(window, point);
    // A refused drop is explained here; the null place then makes mapInsertNewIcon return an empty
    // result.
    mapExplainRefusal(target);
    return mapInsertNewIcon(target.place, {.type = type});
}

}  // namespace loom
