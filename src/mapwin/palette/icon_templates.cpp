#include "mapwin/palette/icon_templates.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/fs_paths.h"
#include "core/settings/folders.h"
#include "core/text/string_table.h"
#include "mapwin/map/drop_target.h"
#include "mapwin/map/host.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/palette/default_framework.h"
#include "storage/icons/icon_titles.h"

namespace loom {
namespace {

constexpr int kKnowledgeObjectsFolderText = 7039;
constexpr int kTemplatesFolderText = 7027;
constexpr int kModelExtensionText = 1475;

Error writeTemplate(const FileRef& target) {
    if (const Error error = fsMakeFolders(target); failed(error)) return error;
    const Result<FileRef> replacement = fsCreateReplacement(target);
    if (!replacement) return replacement.error();
    Error error = mapHooks().writeSelectionAsModel(*replacement);
    if (!failed(error)) error = fsReplace(*replacement, target);
    if (failed(error)) (void)fsDelete(*replacement);
    return error;
}

void pasteTemplate(const FileRef& model, Window window, Point point) {
    const DropTarget target = mapDropTarget(window, point);
    mapExplainRefusal(target);
    const MapPlace& place = target.place;
    if (!place || !mapEndTitleEdits()) return;
    mapMarkSet(MapMark::PasteHand, place);
    EditOp paste{.code = EditOpCode::PasteModel, .window = window, .data = model};
    // What went into a closed map is shown by that map.
    if (editOpPerform(paste) && !paste.window) {
        mapDeselectAll(window);
        mapSetSelected(paste.mapIcon);
    }
    mapEditActiveSelectionTitle();
}

}  // namespace

FileRef knowledgeObjectsFolder() {
    return fileRefFromFolder(fileRefGetPath(appDataFolderRef(true)) +
                             strLoadText(kKnowledgeObjectsFolderText));
}

FileRef iconPaletteTemplatePath(IconType type) {
    return fileRefFromPath(fileRefGetPath(knowledgeObjectsFolder()) + strLoadText(kTemplatesFolderText) +
                           '\\' + iconTypeName(type) + '.' + strLoadText(kModelExtensionText));
}

void iconPaletteSaveTemplate(IconType type) {
    const Error error = writeTemplate(iconPaletteTemplatePath(type));
    if (!failed(error) || error == Error::Cancelled) return;
    alertShow(Alert::FileError, FileErrorMessage::CannotCreate, fileErrorText(error));
}

void iconDefaultsReset() {
    // Most types have no template, which is no failure.
    for (int type = raw(IconType::Display); type <= raw(IconType::Sprite); ++type)
        (void)fsDelete(iconPaletteTemplatePath(IconType(type)));
}

void iconPaletteDropOnMap(Window window, IconType type, Point point, bool useTemplate) {
    const FileRef model = iconPaletteTemplatePath(type);
    if (useTemplate && fsExists(model)) return pasteTemplate(model, window, point);
    if (type == IconType::Framework) {
        const FileRef usual = defaultFrameworkPath();
        if (fsExists(usual) || !failed(defaultFrameworkWrite(usual)))
            return pasteTemplate(usual, window, point);
        alertShow(Alert::ModelMissing, fileRefGetPath(usual));
    }
    mapDropNewIcon(window, type, point);
}

}  // namespace loom
