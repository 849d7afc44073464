/*
 * Finds out what a drop on a map means, and carries out the drops that set up an icon.
 * `mapDropTarget` walks down the rows and answers with a place for insertion, with an actor icon
 * that takes the dropped one as its target, or with the locked object that refuses. For an actor,
 * `mapAssignTarget` then writes the dropped icon into its settings. Shift and Control are read
 * during these calls, so the keys held at that moment count.
 */
#include "mapwin/map/drop_target.h"

#include "core/alerts/alerts.h"
#include "mapwin/map/branch_columns.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/painting.h"
#include "platform/windows/keys.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/knowledge_objects.h"
#include "storage/icons/navigate_title.h"
#include "storage/references/reference_update.h"

namespace loom {

using namespace flowline;

namespace {

constexpr int kBranchStartsAt = 3;  ///< Right of the flowline.
constexpr int kColumnReach = 5;     ///< How far right of its line a drop still means the attached icon.

// The objects that stand for icons without a display.
constexpr int16_t kWaitButtonObject = 4;
constexpr int16_t kCalculatedGraphicsObject = 10;
constexpr size_t kMovedObjectSize = 8;

bool canBeMoved(IconId icon) { return iconHasContent(icon) || iconType(icon) == IconType::Calc; }

bool canBeErased(IconId icon) { return canBeMoved(icon) || iconType(icon) == IconType::Wait; }

bool actsOn(IconId actor, IconId dropped) {
    switch (iconType(actor)) {
    case IconType::Motion: return canBeMoved(dropped);
    case IconType::Erase: return canBeErased(dropped) || iconIsMapLike(dropped);
    case IconType::Navigate: return iconIsFrameworkPage(dropped) && actor != dropped;
    default: return false;
    }
}

IconObjectRef mainObjectOf(IconId icon) {
    if (iconType(icon) == IconType::Wait) return {icon, kWaitButtonObject};
    return {icon, iconType(icon) == IconType::Calc ? kCalculatedGraphicsObject : int16_t(0)};
}

Error addToEraseList(IconId erase, IconId dropped) {
    std::vector<IconObjectRef> erased = iconPropGetObjects(erase, PropertyTag::EraseList);
    // A map-like icon stands for its descendants. An icon that is already in the list, with
    // whatever object, is not added again.
    for (IconId icon : iconIsMapLike(dropped) ? iconDescendants(dropped) : std::vector{dropped}) {
        if (canBeErased(icon) && std::ranges::find(erased, icon, &IconObjectRef::icon) == erased.end())
            erased.push_back(mainObjectOf(icon));
    }
    return iconPropSetObjects(erase, PropertyTag::EraseList, erased);
}

Error setMovedObject(IconId motion, IconId dropped) {
    ByteWriter object;
    object.u16(dropped.number()).i16(mainObjectOf(dropped).object);
    return iconPropEdit(motion, PropertyTag::MovedObject, [&](Bytes& stored) {
        // Only the first four bytes, the icon's number and the object, are replaced; the rest of a
        // stored value stays.
        stored.resize(kMovedObjectSize);
        std::ranges::copy(object.view(), stored.begin());
    });
}

DropTarget intoContainer(IconId container, IconId dropped) {
    if (container == dropped) return {};
    // In a locked container a dropped icon finds no place; when nothing is dropped, the place
    // right after the locked object is given along with the refusal.
    if (const IconId locked = iconIsMapLike(container) ? wizFindOwnerIcon(container) : IconId())
        return {.place = dropped ? MapPlace() : mapPlaceOf(locked).shifted(1), .refusedBy = locked};

    const std::span<const ChildList> lists = mapShownLists(container);
    // Shift chooses the last list shown, and Control its start instead of its end.
    const ChildList list = isKeyDown(VirtualKey::Shift) ? lists.back() : lists.front();
    return {isKeyDown(VirtualKey::Control) ? MapPlace{container, list, 1} : mapPlaceAtEnd(container, list)};
}

DropTarget intoBranch(const MapRow& row, int x, IconId dropped) {
    const std::vector<IconId> visible = mapVisibleAttached(row.icon);
    const int dx = x - row.at.x;
    // The caller has made sure that `x` lies right of the flowline, so this is not negative.
    const int columnsPassed = std::min(dx / kColumnPitch, int(visible.size()));

    // An attached icon takes the drop from the left edge of its picture to just right of its line.
    const int nearest = (dx + kPictureHalfWidth) / kColumnPitch;
    if (nearest >= 1 && nearest <= std::ssize(visible) && dx < nearest * kColumnPitch + kColumnReach) {
        const IconId attached = visible[nearest - 1];
        // True at the line or just right of it. Further left on the picture a map-like icon does
        // not open, and the drop goes in front of it.
        const bool onLine = nearest == columnsPassed;
        if (onLine && iconIsMapLike(attached)) return intoContainer(attached, dropped);
        if (actsOn(attached, dropped)) return {.actor = attached};
    }
    // With two icons scrolled out and a drop past the third column in view, the new position is 2
    // + 3 + 1 = 6.
    return {MapPlace{row.icon, ChildList::Main, mapBranchFirstColumn(row.icon) + columnsPassed + 1}};
}

}  // namespace

DropTarget mapDropTarget(Window window, Point point, IconId dropped) {
    const IconId map = mapIconOfWindow(window);
    if (!map) return {};
    MapPlace place{map, mapListAt(map, point.y), 1};
    for (const MapRow& row : mapRows(map, place.list)) {
        if (point.y <= row.at.y) break;
        const bool onPicture = point.y < mapPictureRect(row.icon, row.at).bottom;
        const bool inBranch = iconHasChildLists(row.icon) && row.icon != dropped && point.y < row.end &&
                              point.x > row.at.x + kBranchStartsAt;
        // Tested before the branch and the container, so an icon that can act on the dropped one
        // does so instead of taking it in.
        if (onPicture && actsOn(row.icon, dropped)) return {.actor = row.icon};
        if (inBranch) return intoBranch(row, point.x, dropped);
        if (onPicture && iconIsContainer(row.icon)) return intoContainer(row.icon, dropped);
        // On a picture that does nothing with the drop, the position stays that of this icon; only
        // a drop below the picture counts it as passed.
        if (onPicture) break;
        ++place.position;
    }
    return {place};
}

void mapExplainRefusal(const DropTarget& target) {
    if (!target.refusedBy) return;
    alertShow(Alert::KnowledgeObjectLocked, KnowledgeObjectLockedMessage::CannotOpen,
              titleGet(target.refusedBy));
}

void mapAssignTarget(IconId actor, IconId dropped) {
    // `setMovedObject` stores a bare icon number, which cannot tell one file from another.
    if (actor.file() != dropped.file()) return;
    const ReferenceUpdate references(actor);
    Error error = Error::None;
    if (iconType(actor) == IconType::Navigate) {
        iconSetInfo(actor, sel::kNavKind, NavKind::Specific);
        iconSetInfo(actor, sel::kNavCall, isKeyDown(VirtualKey::Control));
        navSetTarget(actor, dropped);
    } else {
        error = iconType(actor) == IconType::Erase ? addToEraseList(actor, dropped)
                                                   : setMovedObject(actor, dropped);
    }
    if (failed(error)) alertShow(Alert::CannotAddIcon);
    iconChanged(actor);
    mapInvalidateIcon(actor);
}

}  // namespace loom
