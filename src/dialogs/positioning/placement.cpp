/*
 * Removes the properties and expressions that the icon's current placement has no use for, so it
 * must run after the final placement and field values have been stored.
 */
#include "dialogs/positioning/placement.h"

#include "dialogs/properties/expression_fields.h"
#include "storage/icons/icon_info.h"

namespace loom {

void motionPropsPrune(IconId icon) {
    using enum PropertyTag;
    const Placement kind = placementOf(icon);
    for (PropertyTag tag : {MotionPath, MotionLine}) {
        if (!placementUses(kind, tag)) (void)iconPropDelete(icon, tag);
    }
    for (PropertyTag tag : {MotionWhen, InitialX, InitialY, BaseX, BaseY, EndX, EndY}) {
        if (!placementUses(kind, tag)) iconDeleteExpression(icon, tag);
    }
}

}  // namespace loom
