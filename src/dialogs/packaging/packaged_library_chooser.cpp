/*
 * Runs a file-open dialog with a prompt and a Package command of its own, and gives back the file
 * that was settled on. A hook fills in the prompt when the dialog opens and passes a Package press
 * to packageAtTypedName, which calls the caller's packaging function and ends the dialog as OK if
 * that succeeds.
 */
#include "dialogs/packaging/packaged_library_chooser.h"

#include "core/alerts/alerts.h"
#include "core/files/fs_paths.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

constexpr int kFindPackagedExtras = 1009;
constexpr int kPromptItem = 200;
constexpr int kPackageItem = 201;
constexpr std::string_view kPrompt = "Find packaged version of %s:";

/// Package: the typed name is packaged at once, unless it is a folder or the author keeps the file there.
void packageAtTypedName(FileChooser& chooser, const PackageLibraryAt& package) {
    const std::optional<FileRef> target = stdfilSelectionRef(chooser);
    if (!target || !stdfilCheckName(chooser) || fsFileType(*target) == FileType::Folder) return;
    // The question comes up only for a file that exists; any answer but the first leaves the
    // dialog open with nothing written.
    if (fsExists(*target) && alertShow(Alert::ReplaceFile, fileRefGetName(*target)) != AlertAnswer::First)
        return;
    if (package(*target)) chooser.end(kOkItem);
}

}  // namespace

std::optional<FileRef> askForPackagedLibrary(LibraryIndex library, const FileRef& preset,
                                             const PackageLibraryAt& package) {
    const std::string name = fileDisplayName(library);
    FileDialogSpec spec{.title = FileDialogTitle::FindPackagedVersion,
                        .filter = FileFilter::PackagedLibraries,
                        .initialName = fileRefGetName(preset),
                        .folder = FolderKey::Packages,
                        .file = preset,
                        .extras = kFindPackagedExtras};
    // The hook holds `name` and `package` by reference, so it must not be kept beyond this call.
    spec.hook = [&](FileChooser& chooser, const FileChooserEvent& event) {
        if (event.note == FileChooserNote::Opened) chooser.setText(kPromptItem, fmtPrintf(kPrompt, name));
        if (event.note == FileChooserNote::Command && event.item == kPackageItem)
            packageAtTypedName(chooser, package);
        return true;
    };
    return stdfilOpen(spec, name);
}

}  // namespace loom
