/*
 * Lets the author choose folder, scope and linking for a media export, then starts it. The dialog
 * edits one shared settings record directly, keeping a copy from before so that Cancel can restore
 * it. OK reads the folder from its field and has it checked, and perhaps created, before the
 * dialog may close; the export itself starts while the dialog is closing. The settings outlast the
 * dialog, so it opens next time as it was left.
 */
#include "dialogs/export/export_media.h"

#include "core/alerts/alerts.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "core/settings/folders.h"
#include "mapwin/map/place.h"
#include "mapwin/map/selection.h"
#include "platform/controls/file_chooser.h"
#include "platform/system/paths.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_types.h"
#include "storage/icons/icon_walk.h"
#include "storage/slots/file_slot.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/help/help_pages.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

enum Item { kHelpButton = 3, kFolderItem = 5, kBrowseItem, kSelectedItem = 8, kAllItem, kLinkItem };
constexpr std::string_view kBrowseTitle = "Export to:";

class ExportMediaDialog : public DlgHandler {
private:
    bool onCreate() override {
        // Has to be taken before any control can change the shared settings.
        before_ = expSettings();
        return true;
    }

    bool onFill() override {
        const ExportSettings& settings = expSettings();
        dlgSetItemText(dialog(), kFolderItem, pathForField(settings.folder));
        dlgCheckButton(dialog(), kLinkItem, settings.link);
        dlgCheckRadio(dialog(), kSelectedItem, kAllItem, settings.all ? kAllItem : kSelectedItem);
        dlgSetFocusItem(dialog(), kFolderItem);
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        ExportSettings& settings = expSettings();
        if (command.clicked(kHelpButton)) return helpForWindow(dialog());
        if (command.clicked(kBrowseItem)) return browse();
        if (command.clicked(kSelectedItem) || command.clicked(kAllItem)) {
            // The group is set by hand here, and the scope follows the button clicked.
            dlgCheckRadio(dialog(), kSelectedItem, kAllItem, command.item);
            settings.all = command.item == kAllItem;
            return;
        }
        if (command.clicked(kLinkItem)) {
            settings.link = dlgIsButtonChecked(dialog(), kLinkItem);
            return;
        }
        DlgHandler::onCommand(command);
    }

    bool onValidate(const DlgCommand& command) override {
        if (command.item != kOkItem) return true;
        // Stored before the check, even if the check then fails: the dialog stays open, and Cancel
        // still brings back the former folder.
        expSettings().folder = pathFromField(dlgGetItemText(dialog(), kFolderItem));
        // May ask the author and create the folder, so an accepted folder exists once this returns
        // true.
        accepted_ = exportFolderValid(expSettings().folder);
        if (!accepted_) dlgSetFocusItem(dialog(), kFolderItem);
        return accepted_;
    }

    void onCancel() override { expSettings() = before_; }
    /// Closing the window asks for nothing and exports nothing.
    void onCloseBox() override { dlgEnd(dialog(), kCancelItem, kCancelItem, DlgEnding::Cancelled); }

    void onClosing(int item) override {
        // Closing with any other item, or without an accepted folder, starts no export.
        if (item != kOkItem || !accepted_) return;
        stdfilWriteFolder(FolderKey::Export, expSettings().folder);
        // Hidden first, because the export runs inside this call and the dialog would otherwise
        // stay on the screen until it ends.
        showWindow(dialog(), ShowCommand::Hide);
        expRun(expSettings(), iconsToExport(icon(), expSettings().all));
    }

    void browse() {
        const FileChoice choice =
            runFileChooser({.owner = dialog(),
                            .folders = true,
                            .title = std::string(kBrowseTitle),
                            .folder = fileRefGetHostPath(
                                fileRefFromFolder(pathFromPeople(dlgGetItemText(dialog(), kFolderItem))))});
        // Leaving the chooser without a choice keeps both the setting and the field as they were.
        if (choice.result != kOkItem || choice.path.empty()) return;
        // Setting and field change together, as OK reads the folder from the field again.
        expSettings().folder =
            fileRefGetPath(fileRefFromFolder(fileRefGetPath(fileRefFromHost(choice.path))));
        dlgSetItemText(dialog(), kFolderItem, pathForField(expSettings().folder));
    }

    static std::vector<IconId> iconsToExport(IconId target, bool all) {
        // Without "all", the scope is what is selected in the target; otherwise it is everything
        // under the root of the target's own file, be it a library or the course.
        if (!all) return mapSelectedIn(target);
        const IconId root = iconIsInLibrary(target) ? libraryRoot(target.file()) : topIcon(target.file());
        return iconSubtree(root);
    }

    ExportSettings before_;
    bool accepted_ = false;
};

/// Made when the dialog is first used in a run of the program.
std::optional<ExportSettings>& storedSettings() {
    static std::optional<ExportSettings> settings;
    return settings;
}

}  // namespace

FileRef expFolderRef(const std::string& folder) {
    // Trailing separators are dropped, so "media\" becomes "media"; the length test keeps a lone
    // separator.
    std::string_view text = folder;
    while (text.size() > 1 && (text.back() == '\\' || text.back() == '/')) text.remove_suffix(1);
    const FileRef ref = fileRefFromPath(text);
    if (fileRefIsAbsolute(ref)) return ref;
    // An untitled course lies in a working file among the temporary ones, which is no place for its media.
    const std::optional<FileRef> course = currentCourseFileRef();
    const FileRef base = course && !fileIsUntitled(kCourseFile) ? *course : moduleFolderRef();
    // A relative folder is taken from the saved course's own folder, or from the program's when
    // there is no saved course: "media" then lies beside the course file.
    return fileRefFromPath(fileRefGetFolder(base) + std::string(text));
}

ExportSettings& expSettings() {
    std::optional<ExportSettings>& settings = storedSettings();
    // Read at first use rather than at registration; link and scope start with their defaults.
    if (!settings) settings = ExportSettings{.folder = stdfilReadFolder(FolderKey::Export)};
    return *settings;
}

bool exportFolderValid(const std::string& folder) {
    if (folder.empty()) {
        alertShow(Alert::NoExportFolder);
        return false;
    }
    const FileRef ref = expFolderRef(folder);
    const std::string shown = pathForField(folder);
    // A folder problem keeps the dialog open: a plain file of that name is no place to write into, and the
    // run would only fail at its first icon.
    if (fsFileType(ref) == FileType::Folder) return true;
    // Folders have already returned above, so whatever exists under this name is something else.
    if (fsExists(ref)) {
        alertShow(Alert::BadFolderName, shown);
        return false;
    }
    // Nothing is created unless the author agrees. A refusal returns false, which leaves the
    // dialog open with the folder field in focus.
    if (alertShow(Alert::CreateExportFolder, shown) != AlertAnswer::First) return false;
    if (!fileRefIsUsable(ref)) {
        alertShow(Alert::BadFolderName, shown);
        return false;
    }
    // Missing folders above the last one are created as well.
    if (failed(fsMakeFolders(fileRefFromFolder(fileRefGetPath(ref))))) {
        alertShow(Alert::ExportFolderNotCreated, shown);
        return false;
    }
    return true;
}

void exportMediaDialog(IconId target) { dlgRunModal(DialogId::ExportMedia, {.userValue = target.bits()}); }
void exportMediaRegister() {
    // Makes the next call of expSettings start from the stored folder and the defaults.
    storedSettings().reset();
    dlgSetHandler<ExportMediaDialog>(DialogId::ExportMedia);
}

}  // namespace loom
