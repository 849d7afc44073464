/*
 * Opens, creates, saves and closes libraries by tying an entry of the library table to a file
 * slot. An entry may be without a slot, as that of a missing library is, and opening fills the
 * slot in and resolves the links to it. Closing runs the other way: the window goes first, then
 * whatever still uses the icons, then the slot and at last the entry. Switching between read-only
 * and writable does both in turn and keeps the entry, so that links go on naming it.
 */
#include "mapwin/library/library_files.h"

#include <algorithm>

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/host.h"
#include "engine/run/module_table.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/selection.h"
#include "storage/document/course.h"
#include "storage/document/file_kinds.h"
#include "storage/document/file_open.h"
#include "storage/document/file_save.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/library_links.h"
#include "storage/libraries/library_table.h"
#include "storage/libraries/relink.h"
#include "storage/slots/file_slot.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/dialog/calculation_windows.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kLinkNamesToRemind = 5;
constexpr size_t kLongestLinkNameList = 255;
/// Of a library's name in the question whether to save it.
constexpr size_t kLongestNameToSave = 40;

// The chooser that asks for a missing library.
constexpr int kFindLibraryExtras = 1001;
constexpr int kPromptItem = 200;
constexpr size_t kLongestNameToFind = 160;
// String numbers that follow one another: 7126 is the prompt, 7127 the foreign prompt and 7128 the
// foreign caption.
enum FindLibraryText { kPrompt = 7126, kForeignPrompt, kForeignLibraryCaption };

// False for a missing library, which has no slot, and for an internal one. Neither is saved,
// released or switched to read-only by the functions below.
bool hasOwnFile(LibraryIndex library) {
    return fileKey(library) != FileIndex::None && !fileRecordHasFlag(library, LibraryFlag::Internal);
}

// The entry is changed only after the file has opened, so after an error it still has the slot,
// path and flags it had before.
Error openIntoSlot(LibraryIndex library, const FileRef& file, bool readOnly, bool report) {
    OpenRequest request{.ref = file, .slot = librarySlotFor(library)};
    if (request.slot == FileIndex::None) return Error::TooManyOpenFiles;
    const Error error =
        fileSlotOpenChecked(request, {.library = true, .readOnly = readOnly, .interactive = report});
    if (failed(error)) return error;
    fileRecord(library)->slot = request.slot;
    fileRecordSetFlag(library, LibraryFlag::Untitled, false);
    fileSetLibrary(request.slot, true);
    // A library of an older generation was opened as the new file that it was converted into.
    fileSetPath(library, fileRefAbsolute(request.ref), false);
    return Error::None;
}

void relink(FileIndex linkingFile, LibraryIndex library) {
    libRelinkLibrary(linkingFile, library);
    libInvalidateLink(linkingFile, 0);
    libWindowSyncRows(fileKey(library));
}

/// Nothing may go on showing, editing or undoing the icons of a file that closes.
void letGoOfIcons(FileIndex file) {
    if (presentationHooks().editedIcon().file() == file) {
        presentationHooks().closeEditedIcon();
        presentationHooks().closeToolbox();
    }
    // The id of such a dialog holds the number of its icon, which tells the file it belongs to. It
    // closes as if cancelled.
    for (const Window dialog : dlgOpenDialogs()) {
        if (IconId(wndIdOf(dialog)).file() == file) dlgCloseModeless(dialog, kCancelItem);
    }
    // The children are gathered into a list of their own, which serves both the erasing and the
    // broadcast.
    const std::vector<IconId> icons = iconChildren(libraryRoot(file)).toVector();
    std::ranges::for_each(icons, exEraseObjectsOfLink);
    exBroadcastEvent({.kind = AuthoringChange::Kind::IconsRemoved, .removed = icons});
    // Empties the undo record altogether, not just for this file, as a remembered operation could
    // name icons that are about to go.
    undoClear();
    mapClearSelection(file);
    cacheFlush();
}

// The users of the icons let go while the slot is still open. The entry stays in the table without
// a slot, ready for `openIntoSlot` or for removal.
void releaseSlot(LibraryIndex library) {
    const FileIndex file = fileKey(library);
    letGoOfIcons(file);
    OpenRequest request{.ref = rmFileRef(file).value_or(FileRef()), .slot = file};
    fileSlotRelease(request);
    fileRecord(library)->slot = FileIndex::None;
}

void remindOfLinkNames(FileIndex linkingFile, LibraryIndex library) {
    alertShow(Alert::LibraryNameLost, kLinkNamesToRemind, libLinkNamesToRemind(linkingFile, library));
}

FileDialogSpec libraryChooser(FileDialogTitle title) {
    return {.title = title, .filter = FileFilter::Libraries, .folder = FolderKey::Libraries};
}

std::optional<FileRef> askWhereLibraryIs(const std::string& name, bool isForeign) {
    FileDialogSpec spec = libraryChooser(isForeign ? FileDialogTitle::Custom : FileDialogTitle::FindLibrary);
    if (isForeign) spec.titleFormat = strLoadText(kForeignLibraryCaption);
    spec.extras = kFindLibraryExtras;
    // The prompt can be set only once the chooser is open, so it waits for that event. The hook
    // refers to the parameters of this function and must not outlive the call.
    spec.hook = [&](FileChooser& chooser, const FileChooserEvent& event) {
        if (event.note == FileChooserNote::Opened)
            chooser.setText(kPromptItem, fmtPrintf(strLoadText(isForeign ? kForeignPrompt : kPrompt),
                                                   strCopyN(name, kLongestNameToFind + 1)));
        return true;
    };
    return stdfilOpen(spec);
}

}  // namespace

LibraryIndex libNewCommand() {
    const Result<FileRef> file = fileRefNewTemp();
    // The entry comes first, because the slot is chosen for it; every failure below has to remove
    // it again.
    const LibraryIndex library = fileEntryAdd();
    OpenRequest request{.ref = file.valueOr({}), .slot = librarySlotFor(library)};
    // Joins two causes into one error, with a lack of slots going before a failed temporary file.
    // The file is created only if neither occurred.
    const Error unready = request.slot == FileIndex::None ? Error::TooManyOpenFiles : file.error();
    if (failed(unready)) alertShow(Alert::FileError, FileErrorMessage::CannotCreate, fileErrorText(unready));
    if (failed(unready) || failed(fileSlotCreateOnDisk(request, FileKind::Library))) {
        fileEntryRemove(library);
        return LibraryIndex::None;
    }
    fileRecord(library)->slot = request.slot;
    fileSetPath(library, *file, true);
    // Marked untitled in both the table and the slot. `libConfirmClose` later sees the mark and
    // asks for a name in place of saving to the temporary path.
    fileRecordSetFlag(library, LibraryFlag::Untitled, true);
    fileSetUntitled(request.slot, true);
    fileSetLibrary(request.slot, true);
    libWindowOpen(library);
    return library;
}

void libOpenCommand() {
    // After a file that fails to open, the chooser comes back; cancelling it ends the loop.
    while (const std::optional<FileRef> file = stdfilOpen(libraryChooser(FileDialogTitle::OpenLibrary))) {
        if (libOpenFile(*file)) return;
    }
}

bool libOpenFile(const FileRef& file, bool report) {
    // A path already in the table uses its entry again. Only an entry that was added here is
    // removed on failure, since an older one may have links.
    LibraryIndex library = fileFindByPath(file);
    const bool isNew = library == LibraryIndex::None;
    if (isNew) library = fileEntryAdd();
    if (library == LibraryIndex::None) {
        if (report) alertShow(Alert::OperationCancelled, OperationCancelledMessage::AddingLibrary);
        return false;
    }
    if (failed(libOpenEntry(kCourseFile, file, library, report))) {
        if (isNew) fileEntryRemove(library);
        return false;
    }
    // An entry found in the table has its settings already. The record is checked because
    // `libOpenEntry` can fold a new entry into one that holds the file.
    if (isNew && fileRecord(library)) libLoadSettings(library);
    libWindowOpen(library);
    return true;
}

Error libOpenEntry(FileIndex linkingFile, const FileRef& file, LibraryIndex library, bool report) {
    if (fileKey(library) == FileIndex::None) {
        const FileRef found = fileLocate(file).value_or(file);
        // The file may be found at another path than the one given, so the table is searched
        // again. If entry 3 turns out to name the file of entry 1, the links to 3 are renumbered
        // to 1, entry 3 is removed and the rest works on 1.
        if (const LibraryIndex holder = fileFindByPath(found);
            holder != LibraryIndex::None && holder != library) {
            libRenumberLinks(linkingFile, library, holder);
            fileEntryRemove(std::exchange(library, holder));
        }
        // Asked of the entry that is left: a holder that is open already needs no second opening.
        const Error error = hasOwnFile(library) ? Error::None : openIntoSlot(library, found, false, report);
        if (failed(error)) return error;
    }
    OpenFileEntry& entry = *fileRecord(library);
    // Regroups only while the root has no children. The flag is cleared below in either case, so
    // this is tried once.
    if (entry.flags.has(LibraryFlag::RegroupOnOpen) && !iconFirstChild(libraryRoot(entry.slot)))
        libRegroupIcons(entry.slot);
    entry.flags = entry.flags.without(LibraryFlag::RegroupOnOpen | LibraryFlag::OtherPlatform);
    relink(linkingFile, library);
    return Error::None;
}

std::string libLinkNamesToRemind(FileIndex linkingFile, LibraryIndex library) {
    std::string names;
    int count = 0;
    for (const LinkNumber link : libLinkNumbers(linkingFile)) {
        if (libLinkLibraryIndex(linkingFile, link) != library) continue;
        const std::string next = (names.empty() ? "'" : ", '") + libLinkName(linkingFile, link) + '\'';
        // The sixth name ends the list, and so does the first that would take it beyond 255
        // characters, quotes and commas included; shorter names after it are not tried. Links A
        // and B give 'A', 'B', which counts as 8.
        if (++count > kLinkNamesToRemind || names.size() + next.size() > kLongestLinkNameList) break;
        names += next;
    }
    return names;
}

bool libLocateDialog(FileIndex linkingFile, LibraryIndex library) {
    if (!fileRecord(library)) return false;
    const bool isForeign = fileRecordHasFlag(library, LibraryFlag::OtherPlatform);
    const std::string name = isForeign ? fileStoredName(library) : fileDisplayName(library);
    if (name.empty()) remindOfLinkNames(linkingFile, library);
    while (const std::optional<FileRef> file = askWhereLibraryIs(name, isForeign)) {
        if (!failed(libOpenEntry(linkingFile, *file, library, true))) return true;
        // A failed opening may have folded this entry into another and removed it, which leaves
        // nothing to ask about.
        if (!fileRecord(library)) break;
    }
    return false;
}

bool libConfirmClose(LibraryIndex library, SaveChangesMessage occasion, std::string_view name) {
    const FileIndex file = fileKey(library);
    if (!hasOwnFile(library)) return true;
    // Comes before the test for changes, because applying the calculation windows can itself
    // change the file.
    if (!applyCalculationWindows(file)) return false;
    // Changes made to a locked library are asked about too, and kept under another name.
    if (!fileIsModified(file)) return true;
    const std::string shown = strCopyN(fileDisplayName(library), kLongestNameToSave + 1);
    const AlertAnswer answer = alertShow(Alert::SaveChanges, occasion, shown, name);
    // The first answer saves, the third goes on without saving, and any other keeps the library
    // open.
    if (answer != AlertAnswer::First) return answer == AlertAnswer::Third;
    const bool needsName = fileIsUntitled(file) || rmFileIsReadOnly(file);
    return !failed(needsName ? fileSaveAs(file, std::nullopt) : fileSave(file));
}

// Stops at the first library that refuses. Those before it stay saved, and none is closed here.
bool libConfirmCloseAll(SaveChangesMessage occasion, std::string_view name) {
    return std::ranges::all_of(
        fileEntries(), [&](LibraryIndex library) { return libConfirmClose(library, occasion, name); });
}

void libCloseEntry(LibraryIndex library) {
    libWindowDestroy(library);
    if (hasOwnFile(library)) releaseSlot(library);
    fileEntryRemove(library);
}

void libCloseAll() { std::ranges::for_each(fileEntries(), libCloseEntry); }

void libToggleReadOnly(LibraryIndex library) {
    if (!hasOwnFile(library)) return;
    const FileIndex file = fileKey(library);
    const bool wasReadOnly = rmFileIsReadOnly(file);
    // Unsaved changes in a locked library cannot survive the reopening, so the author has to agree
    // to lose them. A writable library gets the usual offer to save.
    const bool losesChanges = wasReadOnly && fileIsModified(file);
    if (losesChanges &&
        alertShow(Alert::AccessChangeDiscards, fileDisplayName(library)) != AlertAnswer::First)
        return;
    // Changes to a locked library were given up above.
    if (!wasReadOnly && !libConfirmClose(library, SaveChangesMessage::BeforeReadOnly)) return;

    // Read before the slot is released, which knows the path, and after the offer to save, which
    // may have given the file another name.
    const FileRef path = rmFileRef(file).value_or(FileRef());
    libWindowDestroy(library);
    releaseSlot(library);
    // Tries the other mode first and falls back to the old one. Only the attempt to open it as
    // writable reports its errors: the first when unlocking, the second when locking.
    if (failed(openIntoSlot(library, path, !wasReadOnly, wasReadOnly)))
        (void)openIntoSlot(library, path, wasReadOnly, !wasReadOnly);
    relink(kCourseFile, library);
    libWindowOpen(library);
    // While links name it, it stays in the table as a missing library does.
    if (!hasOwnFile(library) && fileLinkCount(library) == 0) fileEntryRemove(library);
}

}  // namespace loom
