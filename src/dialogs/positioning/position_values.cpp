/*
 * Converts both ways between the object's place on the screen and the numbers in the fields.
 * animShowDestination measures how far along its path, line or area the object is and scales that
 * to the base and end values. layoutMoveToInitial stores the fields and lets the engine work out
 * the place from them.
 */
#include "dialogs/positioning/position_values.h"

#include <cmath>

#include "engine/executors/display_icon.h"
#include "engine/motion/positioning.h"
#include "graphics/paths/path_geometry.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

/// `part` of `whole` of the way from the base value to the end value.
double valueBetween(const LayoutFields& fields, LayoutItem base, LayoutItem end, double part, double whole) {
    // Avoids dividing by zero when base and end coincide, or when no span is stored.
    if (whole == 0) return 0;
    // With base 10 and end 30, a part of 25 in 100 gives 10 + 20 * 25 / 100 = 15. An empty or
    // unusable value counts as 0.
    const double first = fields.valueOf(base).value_or(0);
    return first + (fields.valueOf(end).value_or(0) - first) * part / whole;
}

double lengthOf(Point way) { return std::hypot(way.x, way.y); }

std::optional<Point> placeByValues(IconId icon, ObjectGeometry& geometry) {
    // The setting for values beyond the range is read from Motion icons alone; others stop at the
    // ends.
    const BeyondRange beyond = iconType(icon) == IconType::Motion ? iconGetInfo(icon, sel::kMotionBeyondRange)
                                                                  : BeyondRange::StopAtEnds;
    switch (placementOf(icon)) {
    case Placement::AtPoint: return exPositionByOption(icon);
    case Placement::OnPath: return exPosOnPath(icon, beyond, geometry);
    case Placement::OnLine: return exPosOnLine(icon, beyond, geometry);
    case Placement::InArea: return exPosInArea(icon, beyond, geometry);
    default: return std::nullopt;
    }
}

}  // namespace

void animShowDestination(IconId icon, const PlacedObject& object, LayoutFields& fields) {
    using enum LayoutItem;
    const std::optional<Point> center = object.center();
    if (!center) return;
    const auto offerX = [&](double part, double whole) {
        fields.offerNumber(InitialX, valueBetween(fields, BaseX, EndX, part, whole));
    };
    const Rect span = iconPropGetRect(icon, PropertyTag::MotionLine).value_or(Rect());
    // Both differences keep their signs, so an area may run in any direction: with base x 200, end
    // x 100 and the centre at 150, -50 of -100 is still half way.
    const Point fromBase = *center - span.topLeft(), baseToEnd = span.bottomRight() - span.topLeft();

    switch (placementOf(icon)) {
    case Placement::AtPoint:
        fields.offerNumber(InitialX, center->x);
        return fields.offerNumber(InitialY, center->y);
    case Placement::OnPath: {
        const MotionPath path = exIconPath(icon);
        const PathPlace nearest = curveNearestSegment(path, *center);
        // The position along the path is a fixed-point number, so kFixedOne stands for its whole
        // length.
        return offerX(curvePositionOf(path, nearest.point, nearest.segment), kFixedOne);
    }
    // A line has a single value, offered in the X field, so the distance from the base is compared
    // with the full length.
    case Placement::OnLine: return offerX(lengthOf(fromBase), lengthOf(baseToEnd));
    case Placement::InArea:
        offerX(fromBase.x, baseToEnd.x);
        return fields.offerNumber(InitialY, valueBetween(fields, BaseY, EndY, fromBase.y, baseToEnd.y));
    default: return;
    }
}

void layoutMoveToInitial(IconId icon, PlacedObject& object, LayoutFields& fields) {
    // The order matters: fields with a fault are not stored, and sound ones are stored even if
    // there is no object to move.
    if (!fields.areSound() || !fields.store() || !object.find()) return;
    // Taken before the move and handed by reference to the positioning functions, then written
    // back to the object at its new place.
    ObjectGeometry geometry = exObjectGetGeometry(*object.find());
    // A plain point needs no owner; in the other placements the geometry names this icon.
    geometry.owner = placementOf(icon) == Placement::AtPoint ? IconId() : icon;
    const std::optional<Point> center = placeByValues(icon, geometry);
    if (!center) return;
    object.moveTo(*center);
    // Looked up again, because moveTo() ends any move under way and the earlier pointer is not
    // relied on after it.
    if (DisplayObject* moved = object.find()) exObjectSetGeometry(*moved, geometry);
}

}  // namespace loom
