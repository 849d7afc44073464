#include "mapwin/palette/knowledge_insert.h"

#include "core/files/file_ref.h"
#include "mapwin/map/drop_target.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/title_editor.h"
#include "media/tools/wizard_run.h"
#include "toolkit/commands/edit_op.h"

namespace loom {

namespace {

bool pasteAndRunWizard(Window window, const std::string& modelPath) {
    EditOp paste{.code = EditOpCode::PasteModel, .window = window, .data = fileRefFromPath(modelPath)};
    if (!editOpPerform(paste)) return false;
    if (paste.secondIcon) wizRunWizard(paste.secondIcon, false);
    return true;
}

}  // namespace

bool koInsertObject(const std::string& modelPath) {
    if (!mapMarkGet(MapMark::PasteHand)) return false;
    return pasteAndRunWizard(mapMarkWindow(MapMark::PasteHand), modelPath);
}

bool koDropObject(Window map, Point point, const std::string& modelPath) {
    const DropTarget target = mapDropTarget(map, point);
    mapExplainRefusal(target);
    if (!target.place || !mapEndTitleEdits()) return false;
    mapMarkSet(MapMark::PasteHand, target.place);
    return pasteAndRunWizard(map, modelPath);
}

}  // namespace loom
