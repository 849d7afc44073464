/*
 * Reads from an icon how it places an object, and tells which position properties count for that
 * kind.
 */
#include "engine/motion/placement.h"

#include "storage/icons/icon_info.h"

namespace loom {

Placement placementOf(IconId icon) { return Placement(iconGetInfo(icon, sel::kPositioning)); }

bool placementUses(Placement kind, PropertyTag tag) {
    using enum PropertyTag;
    // PathToEnd has a path but no range, so it uses none of the base, end and initial values.
    const bool hasRange = kind == Placement::OnPath || hasSpan(kind);
    switch (tag) {
    case MotionPath: return hasPath(kind);
    case MotionLine: return hasSpan(kind);
    case MotionWhen: return kind == Placement::PathToEnd;
    case InitialX: return hasRange || kind == Placement::AtPoint;
    case InitialY: return kind == Placement::InArea || kind == Placement::AtPoint;
    case BaseX:
    case EndX: return hasRange;
    case BaseY:
    case EndY: return kind == Placement::InArea;
    default: return false;
    }
}

}  // namespace loom
