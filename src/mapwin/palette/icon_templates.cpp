/*
 * Decides what a new icon dropped from the palette brings with it, and saves or deletes the models
 * that serve as templates. Each type of icon has one model file, whose path is built from string
 * table texts and the type's name; whether that file exists is the sole record that there is a
 * template.
 */
#include "mapwin/palette/icon_templates.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/settings/folders.h"
#include "core/text/string_table.h"
#include "mapwin/clipboard/models.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/palette/knowledge_insert.h"
#include "media/knowledge/ko_bank.h"
#include "storage/document/file_kinds.h"
#include "storage/icons/icon_titles.h"

namespace loom {
namespace {

constexpr int kTemplatesFolderText = 7027;
constexpr int kModelExtensionText = 1475;
constexpr int kDefaultFrameworkText = 7023;

// Keeps the alert about the missing model to one showing per run.
bool missingFrameworkReported = false;

/// The build leaves it beside the program; an installed program has it among its shared files.
FileRef defaultFrameworkPath() {
    const std::string folder = fileRefGetPath(moduleFolderRef());
    const std::string& name = strLoadText(kDefaultFrameworkText);
    const FileRef installed = fileRefAbsolute(fileRefFromPath(folder + "..\\share\\courseloom\\" + name));
    const FileRef beside = fileRefFromPath(folder + name);
    // The copy beside the program wins whenever it exists. If neither does, its path is returned
    // all the same, and the alert names it.
    return !fsExists(beside) && fsExists(installed) ? installed : beside;
}

void pasteTemplate(const FileRef& model, Window window, Point point) {
    const std::optional<EditOp> paste = mapDropModel(window, point, model);
    // Without a result nothing was pasted, so selection and titles stay untouched.
    if (!paste) return;
    // What went into a closed map is shown by that map.
    if (!paste->window) {
        mapDeselectAll(window);
        mapSetSelected(paste->mapIcon);
    }
    mapEditActiveSelectionTitle();
}

}  // namespace

FileRef knowledgeObjectsFolder() { return fileRefFromFolder(koFolder()); }

FileRef iconPaletteTemplatePath(IconType type) {
    return fileRefFromPath(fileRefGetPath(knowledgeObjectsFolder()) + strLoadText(kTemplatesFolderText) +
                           '\\' + iconTypeName(type) + '.' + strLoadText(kModelExtensionText));
}

void iconPaletteSaveTemplate(IconType type) {
    const FileRef target = iconPaletteTemplatePath(type);
    Error error = fsMakeFolders(target);
    // Folders come first, since the file cannot be written without them. A cancelled save ends
    // without an alert.
    if (!failed(error)) error = modelsWriteSelection(target);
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
    // Reached also when useTemplate is false: that skips the author's own template but not the
    // default model. If this is missing too, a plain icon is dropped.
    if (type == IconType::Framework) {
        const FileRef usual = defaultFrameworkPath();
        if (fsExists(usual)) return pasteTemplate(usual, window, point);
        if (!std::exchange(missingFrameworkReported, true))
            alertShow(Alert::ModelMissing, fileRefForPeople(usual));
    }
    mapDropNewIcon(window, type, point);
}

}  // namespace loom
