/*
 * Works out where a package is written, in three layers that call one another. The innermost swaps
 * the extension of a given file, the next lets the author replace that proposal in a save dialog,
 * and the outermost checks the result and reports a refusal. An empty result means that the author
 * cancelled or that the target was refused, so a caller must stop there without reporting again.
 */
#include "sysfuncs/target/package_target.h"

#include "storage/document/file_kinds.h"
#include "storage/records/record_files.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

constexpr std::string_view kProgramExtension = "exe";
/// Below the files of the chooser for a piece's package: its OK button packages.
constexpr int kPackageAsExtras = 1007;

}  // namespace

// Only the extension changes; folder and name stay those of `file`. For a library slot
// `withoutRuntime` makes no difference.
FileRef packDefaultTarget(const FileRef& file, FileIndex slot, bool withoutRuntime) {
    FileRef target = file;
    if (slot != kCourseFile) {
        fileRefSetExtension(target, fileKindExtension(FileKind::PackagedLibrary));
    } else {
        fileRefSetExtension(target,
                            withoutRuntime ? fileKindExtension(FileKind::PackagedCourse) : kProgramExtension);
    }
    return target;
}

std::optional<FileRef> sfAskPackageTarget(const FileRef& file, FileIndex slot, bool defaultNames,
                                          bool withoutRuntime) {
    FileRef target = packDefaultTarget(file, slot, withoutRuntime);
    if (!defaultNames) {
        const bool library = slot != kCourseFile;
        const std::optional<FileRef> chosen = stdfilSaveAs({
            .title = library ? FileDialogTitle::PackageLibraryAs : FileDialogTitle::PackageFileAs,
            .filter = library          ? FileFilter::PackagedLibraries
                      : withoutRuntime ? FileFilter::PackagedFiles
                                       : FileFilter::Programs,
            .initialName = fileRefGetName(target),
            .folder = FolderKey::Packages,
            .file = target,
            .extras = library ? 0 : kPackageAsExtras,
        });
        if (!chosen) return std::nullopt;
        // The author's choice replaces the proposal whole; its extension is not set again here.
        target = *chosen;
    }
    return target;
}

std::optional<FileRef> sfChoosePackageTarget(const FileRef& file, FileIndex slot, bool defaultNames,
                                             bool withoutRuntime) {
    const std::optional<FileRef> target = sfAskPackageTarget(file, slot, defaultNames, withoutRuntime);
    if (!target) return std::nullopt;
    // The check also covers a target made from default names, where no dialog was shown.
    if (const Error refused = packCheckTarget(slot, *target); failed(refused)) {
        packReportError({refused}, {.output = *target, .file = slot});
        return std::nullopt;
    }
    return target;
}

}  // namespace loom
