/*
 * Runs one `PasteModel` operation at the paste hand, then starts the wizard of the icon that the
 * paste reports as `secondIcon`, if there is one. Inserting uses the hand where it stands;
 * dropping first turns the point into a place and moves the hand there. Both paths end in the same
 * helper.
 */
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

bool pasteAndRunWizard(EditOp& paste) {
    if (!editOpPerform(paste)) return false;
    if (paste.secondIcon) wizRunWizard(paste.secondIcon, false);
    return true;
}

}  // namespace

bool koInsertObject(const std::string& modelPath) {
    if (!mapMarkGet(MapMark::PasteHand)) return false;
    EditOp paste{.code = EditOpCode::PasteModel,
                 .window = mapMarkWindow(MapMark::PasteHand),
                 .data = fileRefFromPath(modelPath)};
    return pasteAndRunWizard(paste);
}

bool koDropObject(Window map, Point point, const std::string& modelPath) {
    return mapDropModel(map, point, fileRefFromPath(modelPath)).has_value();
}

std::optional<EditOp> mapDropModel(Window map, Point point, const FileRef& model) {
    const DropTarget target = mapDropTarget(map, point);
    mapExplainRefusal(target);
    // Title edits end before the hand moves, so a refused place, or an edit that will not end,
    // leaves the hand where it was.
    if (!target.place || !mapEndTitleEdits()) return std::nullopt;
    mapMarkSet(MapMark::PasteHand, target.place);
    EditOp paste{.code = EditOpCode::PasteModel, .window = map, .data = model};
    return pasteAndRunWizard(paste) ? std::optional(std::move(paste)) : std::nullopt;
}

}  // namespace loom
