/*
 * Pastes a model at the paste hand as an edit operation, then runs the new icon's wizard if it has
 * one.
 */
#include "dialogs/knowledge/ko_insert.h"

#include "core/files/file_ref.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/map/marks.h"
#include "media/tools/wizard_run.h"
#include "toolkit/commands/edit_op.h"

namespace loom {

bool koInsertObject(const std::string& modelPath) {
    if (!mapMarkGet(MapMark::PasteHand)) return false;
    EditOp paste{.code = EditOpCode::PasteModel,
                 .window = mapMarkWindow(MapMark::PasteHand),
                 .data = fileRefFromPath(modelPath)};
    if (!editOpPerform(paste)) return false;
    // `icon` is not set above: it is read only once the operation has succeeded.
    if (wizIconHasWizard(paste.icon)) {
        wizRunWizard(paste.icon, false);
        wizMarkWizardRun(paste.icon);
    }
    // Tells of the paste alone; how the wizard ended does not change it.
    return true;
}

}  // namespace loom
