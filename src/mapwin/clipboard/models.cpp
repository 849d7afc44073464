/*
 * Saves selected icons as a model file, pastes such a file, and runs the dialogs for the list of
 * loaded models. Saving takes a snapshot of the top window's selection, has the clip writer fill a
 * replacement file, adds the description and only then swaps the files. Pasting passes the model
 * to the same routine as the clipboard. The dialogs only collect input; the commands at the end
 * act on it after the dialog has been confirmed.
 */
#include "mapwin/clipboard/models.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/time/wait_cursor.h"
#include "graphics/colors/course_colors.h"
#include "mapwin/clipboard/clip_writer.h"
#include "mapwin/clipboard/icon_clipboard.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/selection.h"
#include "mapwin/palette/icon_templates.h"
#include "media/knowledge/ko_bank.h"
#include "platform/system/paths.h"
#include "storage/document/file_kinds.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/models/model_file.h"
#include "storage/models/model_list.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// The extra control of the Load Model chooser.
constexpr int kLoadModelExtras = 1002;
constexpr int kShowDescriptionItem = 200;

class DescriptionDialog : public DlgHandler {
public:
    std::string description;

private:
    static constexpr int kTextItem = 3;

    bool onFill() override {
        dlgLimitText(dialog(), kTextItem, kMaxModelNameLength);
        // The text starts out empty, so OK waits for the first input.
        dlgEnableItem(dialog(), kOkItem, false);
        return true;
    }
    bool onValidate(const DlgCommand&) override { return dlgItemHasText(dialog(), kTextItem); }
    void onCommand(const DlgCommand& command) override {
        description = dlgGetItemText(dialog(), kTextItem);
        dlgEnableItem(dialog(), kOkItem, !description.empty());
        // The base class comes last, so the description is already current when it handles the
        // command.
        DlgHandler::onCommand(command);
    }
};

class UnloadDialog : public DlgHandler {
public:
    std::vector<std::string> unloadedPaths;

private:
    static constexpr int kModelsItem = 3;
    static constexpr int kUnloadItem = 4;

    bool onFill() override {
        // Each row carries its index in the loaded list, because row positions shift as rows are
        // deleted.
        for (size_t index = 0; const LoadedModel& model : modelsLoaded())
            dlgListAdd(dialog(), kModelsItem, model.name + " (" + pathForPeople(model.path) + ')', index++);
        dlgEnableItem(dialog(), kUnloadItem, false);
        return true;
    }
    void onCommand(const DlgCommand& command) override {
        const int position = dlgListCurSel(dialog(), kModelsItem);
        if (position != 0 && (command.clicked(kUnloadItem) || command.doubleClicked(kModelsItem))) {
            // List positions count from 1, and 0 means no selection. After row 1 of three is
            // deleted, the new row 1 still carries index 1 and so finds the second model. This
            // holds because nothing is really unloaded while the dialog is open.
            unloadedPaths.push_back(modelsLoaded().at(dlgListData(dialog(), kModelsItem, position)).path);
            dlgListDelete(dialog(), kModelsItem, position);
        }
        // Worked out again after a deletion, which may leave no row selected.
        dlgEnableItem(dialog(), kUnloadItem, dlgListCurSel(dialog(), kModelsItem) != 0);
        DlgHandler::onCommand(command);
    }
};

// Needs at least one top icon. The first one supplies the type, picture, colour and description
// text for the whole model; the flag tells whether more than one icon is selected.
ModelDescription describe(const ClipSelection& selection, std::string_view name) {
    const IconId first = selection.topIcons.front();
    return {std::string(name),
            {selection.selected.size() > 1, iconType(first), raw(mapIconPicture(first)),
             colorOfIcon(first).value},
            iconPropGetString(first, PropertyTag::ModelDescription)};
}

FileDialogSpec modelChooser(FileDialogTitle title) {
    return {.title = title, .filter = FileFilter::Models, .folder = FolderKey::Models};
}

/// Nothing when the author cancels, or has been told why it failed.
std::optional<FileRef> saveSelectionAs(std::string_view name) {
    // An unset or vanished folder is replaced by the usual one before the chooser opens. The
    // setting changes only if that folder could be made.
    if (const std::string folder = stdfilReadFolder(FolderKey::Models);
        folder.empty() || !fsExists(fileRefFromFolder(folder))) {
        const FileRef usual = knowledgeObjectsFolder();
        if (!failed(fsMakeFolders(usual))) stdfilWriteFolder(FolderKey::Models, fileRefGetPath(usual));
    }
    const std::optional<FileRef> file = stdfilSaveAs(modelChooser(FileDialogTitle::SaveInModel));
    // Cancelling counts as no error, so the empty result is returned below without an alert.
    const Error error = file ? modelsWriteSelection(*file, name) : Error::None;
    if (file && !failed(error) && koBankWouldList(fileRefGetAbsolutePath(*file))) koBankRefresh();
    if (!failed(error)) return file;
    alertShow(Alert::SaveFailed, SaveFailedMessage::Reason, fileErrorText(error));
    return std::nullopt;
}

}  // namespace

Error modelsWriteFile(const FileRef& file, const ModelDescription& description,
                      const std::function<Error(const FileRef&)>& writeIcons) {
    // Tested first, so that a target that may not be replaced costs no writing.
    if (const Error error = fsCheckMayTakePlace(file); failed(error)) return error;
    const Result<FileRef> replacement = fsCreateReplacement(file);
    if (!replacement) return replacement.error();
    // Each step runs only if the one before it succeeded. The target is touched by the last one
    // alone, and a failure at any point deletes the replacement.
    Error error = writeIcons(*replacement);
    if (!failed(error)) error = modelsWriteDescription(*replacement, description);
    if (!failed(error)) error = fsReplace(*replacement, file);
    if (failed(error)) (void)fsDelete(*replacement);
    return error;
}

Error modelsWriteSelection(const FileRef& file, std::string_view name) {
    // No command supplies an operation here, so one is made up for the top window just to receive
    // the selection snapshot.
    EditOp op{.mapIcon = mapIconOfWindow(wndTopDocumentWindow())};
    mapSelectionSnapshot(op);
    const ClipSelection selection(op.mapIcon, *op.selection);
    if (selection.topIcons.empty()) return Error::Cancelled;

    const WaitCursor busy;
    return modelsWriteFile(file, describe(selection, name), [&](const FileRef& target) {
        // Written as for Copy: unselected icons of a branch stay out, and the clipboard is not
        // involved.
        return iconClipWrite(selection, ClipPurpose::Copy, target).error();
    });
}

bool modelsPasteModel(EditOp& op) {
    // Gives null when the data holds another type, and the operation then does nothing.
    const FileRef* model = std::any_cast<FileRef>(&op.data);
    if (!model) return false;
    if (!fsExists(*model)) {
        alertShow(Alert::ModelMissing, fileRefForPeople(*model));
        return false;
    }
    PasteRequest request{.model = *model};
    if (!iconClipPaste(op, request)) return false;
    op.secondIcon = request.wizard;
    return true;
}

void modelsFolderSetup() {
    if (mapCheckSelectionFor(SelectionUse::Copy)) saveSelectionAs({});
}

void modelsSaveSelection() {
    // Asked before the dialog, so that nobody types a description for a model that could not be
    // loaded.
    if (!modelsHaveRoom()) {
        alertShow(Alert::ModelNotice, ModelNoticeMessage::TooManyLoaded);
        return;
    }
    DescriptionDialog dialog;
    if (!mapCheckSelectionFor(SelectionUse::Copy) ||
        dlgRunModal(DialogId::ModelDescription, dialog) != kOkItem)
        return;
    if (const std::optional<FileRef> file = saveSelectionAs(dialog.description)) modelsAddFile(*file);
}

void modelsLoadCommand() {
    if (const auto file = stdfilOpen(modelChooser(FileDialogTitle::ConvertModel))) modelsOpenFile(*file);
}

void modelsLoadDialog() {
    FileDialogSpec spec = modelChooser(FileDialogTitle::SelectFile);
    spec.extras = kLoadModelExtras;
    // Serves the description button while the chooser stays open. A typed name without an
    // extension is given that of a model before it is looked up.
    spec.hook = [](FileChooser& chooser, const FileChooserEvent& event) {
        if (event.note != FileChooserNote::Command || event.item != kShowDescriptionItem) return true;
        if (std::optional<FileRef> file = stdfilSelectionRef(chooser)) {
            if (fileRefGetExtension(*file).empty())
                fileRefSetExtension(*file, fileKindExtension(FileKind::Model));
            modelsShowDescription(*file);
        }
        return true;
    };
    if (const std::optional<FileRef> file = stdfilOpen(spec)) modelsAddFile(*file);
}

void modelsUnloadDialog() {
    UnloadDialog dialog;
    if (dlgRunModal(DialogId::UnloadModel, dialog) != kOkItem) return;
    // Unloads by path, since indexes would shift with each model removed. Cancelling has discarded
    // the paths by now, and the settings are written once at the end.
    for (const std::string& path : dialog.unloadedPaths) modelsUnload(path);
    modelsWriteSettings();
}

}  // namespace loom
