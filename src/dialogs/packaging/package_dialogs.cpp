#include "dialogs/packaging/package_dialogs.h"

#include "core/alerts/alerts.h"
#include "core/files/fs_paths.h"
#include "dialogs/packaging/packaged_library_chooser.h"
#include "displayedit/palettes/toolbox.h"
#include "storage/document/course.h"
#include "storage/document/file_save.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/libraries/library_links.h"
#include "storage/libraries/open_files.h"
#include "storage/packaging/packager.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"
#include "sysfuncs/target/package_target.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/calculation_windows.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

constexpr IconId kCourseIcon = topIcon(kCourseFile);

// Package File
constexpr int kRuntimeItem = 3;
constexpr int kResolveLinksItem = 8;
constexpr int kLibrariesInsideItem = 10;
constexpr int kDefaultNamesItem = 11;
constexpr int kMediaInsideItem = 12;

// The pictures of the choices: of Package File the packaged piece and the program that plays it, or the
// player program in front of it; of Package Library the piece or the library's own package.
constexpr int kPackagedPiecePicture = 5;
constexpr int kPlayedByPicture = 6;
constexpr int kPlayerPicture = 7;
constexpr int kInsidePiecePicture = 10;
constexpr int kSeparatePackagePicture = 7;
constexpr Size kPictureSize{32, 32};
constexpr int kPictureGap = 4;
constexpr std::string_view kPackagedPieceArt = "packaging/packaged_piece";
constexpr std::string_view kPackagedLibraryArt = "packaging/packaged_library";

// Package Library
constexpr int kLibraryLabelItem = 3;
constexpr int kReferencedOnlyItem = 5;
constexpr int kDefaultNameItem = 6;
constexpr int kInternalItem = 8;
constexpr int kSeparateItem = 9;
constexpr int kLibraryMediaItem = 12;

constexpr std::string_view kLibraryLabel = "Package Library %s:";
constexpr std::string_view kProgressText = "Packaging %s";
constexpr std::string_view kNoPathText = "The library has no file yet; save it first.";

const std::pair<int, IconFlag> kPieceOptions[] = {
    {kResolveLinksItem, sel::kPackResolveLinksAtRuntime},
    {kLibrariesInsideItem, sel::kPackLibrariesInternally},
    {kMediaInsideItem, sel::kPackMediaInternally},
    {kDefaultNamesItem, sel::kPackDefaultNames},
};

void setPicture(Window dialog, int item, std::string_view art) {
    dlgSetItemIcon(dialog, item, art, kPictureSize);
}

/// The packaging dialogs lead to saving and packaging, so their close box is their Cancel.
class PackagingDialog : public DlgHandler {
    void onCloseBox() override { dlgEnd(dialog(), kCancelItem, kCancelItem, DlgEnding::Cancelled); }
};

class PackageFileDialog : public PackagingDialog {
    bool onFill() override {
        (void)dlgListSelectData(dialog(), kRuntimeItem,
                                ListData(iconGetInfo(kCourseIcon, sel::kPackRuntime)));
        for (const auto& [item, flag] : kPieceOptions)
            dlgCheckButton(dialog(), item, iconGetInfo(kCourseIcon, flag));
        setPicture(dialog(), kPackagedPiecePicture, kPackagedPieceArt);
        setPicture(dialog(), kPlayedByPicture, packRuntimeArt(PackRuntime::None));
        showChoice();
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.changed(kRuntimeItem)) return showChoice();
        PackagingDialog::onCommand(command);
    }

    /// The pictures of the runtime choice, from the combo's right edge leftwards.
    void showChoice() {
        const auto choice = PackRuntime(dlgListSelectedData(dialog(), kRuntimeItem));
        const bool withoutRuntime = packRuntimeKind(choice) == PackRuntimeKind::None;
        if (!withoutRuntime) setPicture(dialog(), kPlayerPicture, packRuntimeArt(choice));
        int right = dlgGetItemRect(dialog(), kRuntimeItem).right;
        for (const int picture : {kPackagedPiecePicture, kPlayedByPicture, kPlayerPicture}) {
            const bool shown = (picture == kPlayerPicture) != withoutRuntime;
            dlgShowItem(dialog(), picture, shown);
            if (!shown) continue;
            const Rect place = dlgGetItemRect(dialog(), picture);
            dlgMoveItem(dialog(), picture, place.moved({right - place.right, 0}));
            right -= place.width() + kPictureGap;
        }
    }

    void onClosing(int item) override {
        if (item != kOkItem) return;
        remember(sel::kPackRuntime, PackRuntime(dlgListSelectedData(dialog(), kRuntimeItem)));
        for (const auto& [control, flag] : kPieceOptions)
            remember(flag, dlgIsButtonChecked(dialog(), control));
    }

public:
    /// Whether OK stored options other than those the course had.
    bool changedOptions = false;

private:
    template <class T>
    void remember(IconField<T> field, T value) {
        if (iconGetInfo(kCourseIcon, field) == value) return;
        iconSetInfo(kCourseIcon, field, value);
        changedOptions = true;
    }
};

/// The library's remembered options, in the dialog's words.
Flags<LibraryPackOption> rememberedOptions(LibraryIndex library) {
    Flags<LibraryPackOption> options;
    options.set(LibraryPackOption::Internal, fileRecordHasFlag(library, LibraryFlag::PackInternally));
    options.set(LibraryPackOption::ReferencedOnly,
                fileRecordHasFlag(library, LibraryFlag::PackReferencedOnly));
    options.set(LibraryPackOption::DefaultName, fileRecordHasFlag(library, LibraryFlag::PackUseDefaultName));
    options.set(LibraryPackOption::MediaInternal,
                fileRecordHasFlag(library, LibraryFlag::PackMediaInternally));
    return options;
}

void remember(LibraryIndex library, Flags<LibraryPackOption> options) {
    fileRecordSetFlag(library, LibraryFlag::PackInternally, options.has(LibraryPackOption::Internal));
    fileRecordSetFlag(library, LibraryFlag::PackReferencedOnly,
                      options.has(LibraryPackOption::ReferencedOnly));
    fileRecordSetFlag(library, LibraryFlag::PackUseDefaultName, options.has(LibraryPackOption::DefaultName));
    fileRecordSetFlag(library, LibraryFlag::PackMediaInternally,
                      options.has(LibraryPackOption::MediaInternal));
}

class PackageLibraryDialog : public PackagingDialog {
public:
    PackageLibraryDialog(LibraryIndex library, bool withPiece)
        : options(rememberedOptions(library)), library_(library), withPiece_(withPiece) {
        if (!withPiece) options.clear(LibraryPackOption::Internal);
    }

    Flags<LibraryPackOption> options;

private:
    bool onFill() override {
        dlgSetItemText(dialog(), kLibraryLabelItem, fmtPrintf(kLibraryLabel, fileDisplayName(library_)));
        setPicture(dialog(), kSeparatePackagePicture, kPackagedLibraryArt);
        if (withPiece_) {
            setPicture(dialog(), kInsidePiecePicture, kPackagedPieceArt);
            const bool inside = options.has(LibraryPackOption::Internal);
            dlgCheckRadio(dialog(), kInternalItem, kSeparateItem, inside ? kInternalItem : kSeparateItem);
            showPlace(inside);
        }
        dlgCheckButton(dialog(), kReferencedOnlyItem, options.has(LibraryPackOption::ReferencedOnly));
        dlgCheckButton(dialog(), kDefaultNameItem, options.has(LibraryPackOption::DefaultName));
        dlgCheckButton(dialog(), kLibraryMediaItem, options.has(LibraryPackOption::MediaInternal));
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (withPiece_ && (command.clicked(kInternalItem) || command.clicked(kSeparateItem)))
            showPlace(dlgIsButtonChecked(dialog(), kInternalItem));
        PackagingDialog::onCommand(command);
    }

    /// The picture of where the library goes.
    void showPlace(bool inside) {
        dlgShowItem(dialog(), kInsidePiecePicture, inside);
        dlgShowItem(dialog(), kSeparatePackagePicture, !inside);
    }

    void onClosing(int item) override {
        if (item != kOkItem) return;
        options.set(LibraryPackOption::Internal, withPiece_ && dlgIsButtonChecked(dialog(), kInternalItem));
        options.set(LibraryPackOption::ReferencedOnly, dlgIsButtonChecked(dialog(), kReferencedOnlyItem));
        options.set(LibraryPackOption::DefaultName, dlgIsButtonChecked(dialog(), kDefaultNameItem));
        options.set(LibraryPackOption::MediaInternal, dlgIsButtonChecked(dialog(), kLibraryMediaItem));
    }

    LibraryIndex library_;
    bool withPiece_;
};

/// Packages with a progress window, and reports a failure; `Error::Cancelled` when the author stopped it.
Error packageWithProgress(PackageRequest request) {
    const ProgressScope progress(fmtPrintf(kProgressText, fileRefGetName(request.output)), 0, 100);
    request.progress = [](size_t done, size_t total) {
        thermSetPos(int(done * 100 / std::max<size_t>(total, 1)));
        return !thermPump();
    };
    const std::optional<PackageFailure> failure = packageFile(request);
    if (!failure) return Error::None;
    packReportError(*failure, request);
    return failure->error;
}

bool saveForPackaging(FileIndex file) {
    if (!applyCalculationWindows(file)) return false;
    if (fileIsUntitled(file)) return !failed(fileSaveAs(file, std::nullopt));
    if (!fileIsModified(file) || rmFileIsReadOnly(file)) return true;
    return !failed(fileSave(file));
}

bool saveAllFiles() {
    for (const LibraryIndex library : fileEntries()) {
        const FileIndex file = fileKey(library);
        if (file != FileIndex::None && file != kCourseFile && !saveForPackaging(file)) return false;
    }
    return saveForPackaging(kCourseFile);
}

/// Packages the library by itself at `target`, with its options.
Error packageLibraryAt(LibraryIndex library, const FileRef& target, Flags<LibraryPackOption> options) {
    PackageRequest request{.output = target, .file = fileKey(library)};
    request.packager.set(PackagerFlag::ReferencedOnly, options.has(LibraryPackOption::ReferencedOnly));
    request.packager.set(PackagerFlag::MediaInternal, options.has(LibraryPackOption::MediaInternal));
    return packageWithProgress(request);
}

/// Where the packaged library of a piece is: its default file when that exists and the piece uses default
/// names, else one that the author finds or packages. The library's own "Use Default Name" goes to the
/// packager with its options; it asks nothing away here.
std::optional<FileRef> findPackagedLibrary(LibraryIndex library, Flags<LibraryPackOption> options,
                                           bool defaultNames) {
    const FileRef preset = packDefaultTarget(*filePath(library), fileKey(library), true);
    if (defaultNames && fsExists(preset)) return preset;
    return askForPackagedLibrary(library, preset, [&](const FileRef& target) {
        return !failed(packageLibraryAt(library, target, options));
    });
}

/// One entry for each library that the piece links to; nothing when the author stopped.
std::optional<std::vector<LibraryPackaging>> libraryOptions(bool defaultNames) {
    std::vector<LibraryPackaging> list;
    for (const LibraryIndex library : fileEntries()) {
        if (libLinksCount(kCourseFile, LinkState::Either, library) == 0) continue;
        if (fileKey(library) == FileIndex::None || !filePath(library)) {
            alertShow(Alert::PackageFailed, PackageFailedMessage::LibraryMissing, fileDisplayName(library));
            return std::nullopt;
        }
        Flags<LibraryPackOption> options = rememberedOptions(library);
        if (!defaultNames) {
            PackageLibraryDialog dialog(library, true);
            if (dlgRunModal(DialogId::PackageLibrary, dialog) != kOkItem) return std::nullopt;
            options = dialog.options;
            remember(library, options);
        }
        LibraryPackaging entry{.library = library, .options = options};
        if (!options.has(LibraryPackOption::Internal)) {
            const std::optional<FileRef> packaged = findPackagedLibrary(library, options, defaultNames);
            if (!packaged) return std::nullopt;
            entry.packaged = *packaged;
        }
        list.push_back(entry);
    }
    return list;
}

bool packageCourseRun() {
    if (!saveAllFiles()) return false;
    const PackRuntime choice = iconGetInfo(kCourseIcon, sel::kPackRuntime);
    const bool defaultNames = iconGetInfo(kCourseIcon, sel::kPackDefaultNames);
    PackageRequest request{.file = kCourseFile, .runtime = packRuntimeKind(choice)};
    const bool withoutRuntime = request.runtime == PackRuntimeKind::None;
    request.options.set(PackOption::WithoutRuntime, withoutRuntime);
    for (const auto& [option, flag] :
         {std::pair(PackOption::ResolveBrokenLinks, sel::kPackResolveLinksAtRuntime),
          std::pair(PackOption::LibrariesInternal, sel::kPackLibrariesInternally),
          std::pair(PackOption::MediaInternal, sel::kPackMediaInternally),
          std::pair(PackOption::DefaultNames, sel::kPackDefaultNames)}) {
        request.options.set(option, iconGetInfo(kCourseIcon, flag));
    }

    const std::optional<FileRef> target =
        sfChoosePackageTarget(currentCourse().ref, kCourseFile, defaultNames, withoutRuntime);
    if (!target) return false;
    request.output = *target;
    if (!request.options.has(PackOption::LibrariesInternal)) {
        std::optional<std::vector<LibraryPackaging>> libraries = libraryOptions(defaultNames);
        if (!libraries) return false;
        request.libraries = std::move(*libraries);
    }
    return !failed(packageWithProgress(request));
}

/// The library's file; none after telling the author that it has none yet.
std::optional<FileRef> libraryPathToPackage(LibraryIndex library) {
    std::optional<FileRef> path = filePath(library);
    if (!path)
        alertShow(Alert::PackageFailed, PackageFailedMessage::Reason, fileDisplayName(library), kNoPathText);
    return path;
}

bool packageLibraryRun(FileIndex file) {
    const LibraryIndex library = fileFindIndex(file);
    if (!libraryPathToPackage(library)) return false;
    PackageLibraryDialog dialog(library, false);
    if (dlgRunModal(DialogId::PackageLibraryAlternate, dialog) != kOkItem) return false;
    remember(library, dialog.options);
    if (!saveForPackaging(file)) return false;
    // Saving may have given the library its file, or found it gone.
    const std::optional<FileRef> path = libraryPathToPackage(library);
    if (!path) return false;

    // After a failure the author is asked for another name, also when the default name was taken or is a
    // file that may not be packaged into, which the packager refuses and tells; a stop in the progress
    // window ends it.
    bool defaultName = dialog.options.has(LibraryPackOption::DefaultName);
    for (;; defaultName = false) {
        const std::optional<FileRef> target = sfAskPackageTarget(*path, file, defaultName, true);
        if (!target) return false;
        const Error error = packageLibraryAt(library, *target, dialog.options);
        if (!failed(error) || error == Error::Cancelled) return !failed(error);
    }
}

}  // namespace

bool packageDialogOpen(FileIndex file) {
    if (file != kCourseFile) return packageLibraryRun(file);
    if (libLinksCount(kCourseFile, LinkState::Unresolved) > 0 &&
        alertShow(Alert::PackageBrokenLinks, courseTitle()) != AlertAnswer::First)
        return false;
    if (iconGetInfo(kCourseIcon, sel::kPackRuntime) > PackRuntime::Run32)
        iconSetInfo(kCourseIcon, sel::kPackRuntime, PackRuntime::None);

    PackageFileDialog dialog;
    if (dlgRunModal(DialogId::PackageFile, dialog, {.userValue = kCourseIcon.bits()}) != kOkItem)
        return false;
    // A course with changes is saved with the new options before it is packaged; one without keeps them
    // as a change of its own once it is packaged, so that closing offers to save them. A packaged piece,
    // which can never be saved, keeps them for the run only.
    const bool savedWithThem =
        fileIsModified(kCourseFile) || fileIsUntitled(kCourseFile) || rmFileIsPackaged(kCourseFile);
    const bool suspend = tbIsOpen();
    if (suspend) tbSuspend(false);
    const bool packaged = packageCourseRun();
    if (suspend) tbSuspend(true);
    if (packaged && dialog.changedOptions && !savedWithThem) fileSetModified(kCourseFile);
    return packaged;
}

}  // namespace loom
