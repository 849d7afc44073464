/*
 * Climbs the parent links to find the locked Knowledge Object that governs an icon.
 */
#include "storage/icons/knowledge_objects.h"

#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"

namespace loom {

IconId wizFindOwnerIcon(IconId icon) {
    while (icon && !(iconType(icon) == IconType::KnowledgeObject && iconGetInfo(icon, sel::kWizardLocked)))
        icon = iconParent(icon);
    return icon;
}

// The search starts at the parent, so a locked object is not hidden by its own lock.
bool wizHidesIcon(IconId icon) { return bool(wizFindOwnerIcon(iconParent(icon))); }

}  // namespace loom
