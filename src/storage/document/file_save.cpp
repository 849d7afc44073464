/*
 * Brings what is in memory for a course or a library to disk, under its own name or a new one. A
 * save first flushes: observers hand over their open edits, then the file's slot goes into its
 * records. A plain save commits those records, while Save As copies the file to the target and
 * goes on with that. Names and flags are changed here only after the write has succeeded, and the
 * presentation's state follows last. `lastSaveAs` is the one value kept between calls.
 */
#include "storage/document/file_save.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/fs_paths.h"
#include "core/time/wait_cursor.h"
#include "platform/base/scope.h"
#include "storage/document/course.h"
#include "storage/document/observers.h"
#include "storage/document/space_check.h"
#include "storage/icons/icon_titles.h"
#include "storage/libraries/open_files.h"
#include "storage/records/held_writes.h"
#include "storage/references/back_references.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

std::optional<FileRef> lastSaveAs;

Error reported(Error error, Flags<SaveOption> options) {
    // `Cancelled` stays silent because the observer that refused to hand over its edits has
    // already told the author.
    if (failed(error) && error != Error::Cancelled && !options.has(SaveOption::Quiet)) {
        alertShow(Alert::SaveFailed, SaveFailedMessage::Reason, fileErrorText(error));
    }
    return error;
}

/// The file itself is safe by now, whatever becomes of the state.
Error fileAfterSave(FileIndex file, Flags<SaveOption> options) {
    // The flags are cleared before the observers hear of the save. One that could not store
    // something marks the file modified again, and clearing afterwards would lose that mark.
    fileSetTemporary(file, false);
    fileSetModified(file, false);
    fileSetUntitled(file, false);
    notifyDocumentObservers(&DocumentObserver::fileSaved, file, options.has(SaveOption::Quiet));
    CourseStateHost* engine = documentHosts().state;
    return file == kCourseFile && engine ? engine->saveState() : Error::None;
}

Result<FileRef> askForTarget(FileIndex file, bool compacting) {
    DocumentUserHost* user = documentHosts().user;
    if (!user) return Error::NotSupported;
    const FileRef proposal = fileIsUntitled(file) ? FileRef() : rmFileRef(file).value_or(FileRef());
    const std::optional<FileRef> chosen = user->chooseSaveTarget(file, compacting, proposal);
    // `fileSaveAs` returns this error as it is, without `reported`, so an author who closes the
    // dialog sees no alert.
    if (!chosen) return Error::SaveCancelled;
    return *chosen;
}

/// What cannot be tidied is saved as it is.
void tidyUp(FileIndex file) {
    fileRebuildTitleLists(file);
    // A style that a stale list took for unused would be gone for good.
    if (bkrefRebuildFile(file)) notifyDocumentObservers(&DocumentObserver::dropUnusedStyles, file);
}

Error flushForTarget(FileIndex file, const FileRef& target, Flags<SaveOption> options) {
    // The author may be fleeing from a disk that is full or failing.
    rmHoldWrites(file);
    if (file != kCourseFile) return fileFlushForSave(file, options);
    // A course names its libraries from its own folder.
    const ScopedValue comingName(currentCourse().ref, target);
    // The new name is only on loan here: `comingName` puts the old one back on return. A copy that
    // fails later thus leaves the course under its old name, and `takeName` sets the new one for
    // good.
    if (fileIsUntitled(file)) notifyDocumentObservers(&DocumentObserver::courseGettingName);
    return fileFlushForSave(file, options);
}

/// Save And Compact tells of its progress.
void tellCompacting(const FileRef& target, Flags<SaveOption> options, CompactStep step) {
    if (options.has(SaveOption::Compact))
        notifyDocumentObservers(&DocumentObserver::compacting, target, step);
}

Error moveToTarget(FileIndex file, const FileRef& target, Flags<SaveOption> options) {
    tellCompacting(target, options, CompactStep::Initializing);
    Error error = flushForTarget(file, target, options);
    // Must be read before the copy: with `ContinueOnTarget` the file goes on as the target, and
    // its old place could no longer be asked for.
    const std::optional<FileRef> source = rmFileRef(file);
    if (!failed(error)) {
        tellCompacting(target, options, CompactStep::Writing);
        error = options.has(SaveOption::Compact) ? fileWriteCompacted(file, target)
                                                 : rmCopyFileTo(file, target, AfterCopy::ContinueOnTarget);
    }
    tellCompacting(target, options, failed(error) ? CompactStep::Failed : CompactStep::Done);
    // The temporary flag still speaks of the old file, since `fileAfterSave` clears it later. A
    // failed deletion is ignored because the target is already complete.
    if (!failed(error) && source && fileIsTemporary(file)) (void)fsDelete(*source);
    return error;
}

// Called only once the target is written. Saving a library marks the course modified, and it stays
// so, because `fileAfterSave` clears the mark of the saved file alone.
void takeName(FileIndex file, const FileRef& target) {
    if (file == kCourseFile) {
        currentCourse().ref = target;
        notifyDocumentObservers(&DocumentObserver::courseFileUsed, target);
    } else if (const LibraryIndex library = fileFindIndex(file); library != LibraryIndex::None) {
        fileSetPath(library, target, true);
        fileSetModified(kCourseFile);  // Its links name the library by its path.
    }
    lastSaveAs = target;
}

/// The state file follows the course's name. When it cannot, it keeps the one it has.
void renameStateFile(CourseStateHost& engine, bool wasUntitled) {
    std::optional<FileRef>& stateRef = currentCourse().stateRef;
    const Result<FileRef> renamed = engine.stateFileFor(currentCourse().ref);
    // Equal names must stop here: the old state file of an untitled course is deleted below, and
    // that would then be the new one too.
    if (!stateRef || !renamed || fileRefEqual(*renamed, *stateRef) || !engine.stateIsIntact()) return;
    // `stateRef` is still untouched when the copy fails. If no state file is open there is nothing
    // to copy, and just the name changes.
    if (rmFileRef(kStateFile) && failed(rmCopyFileTo(kStateFile, *renamed, AfterCopy::ContinueOnTarget)))
        return;
    // A course that had a name still exists under it, so its state file is left in place.
    if (wasUntitled) (void)fsDelete(*stateRef);
    stateRef = *renamed;
}

}  // namespace

Error fileFlushForSave(FileIndex file, Flags<SaveOption> options) {
    if (!options.has(SaveOption::NoHooks)) {
        // Asked in a loop of its own because the answers count. The first refusal ends the save
        // before any observer is told to finish editing.
        for (DocumentObserver* observer : documentObservers()) {
            if (!observer->storeOpenEdits(file)) return Error::Cancelled;
        }
        notifyDocumentObservers(&DocumentObserver::finishEditing, file);
        notifyDocumentObservers(&DocumentObserver::fileSaving, file);
    }
    // Tidying follows the hooks, so that the lists are rebuilt with the edits just handed over,
    // and precedes the flush.
    if (options.has(SaveOption::Compact)) tidyUp(file);
    return fileSlotFlush(file);
}

Error fileSave(FileIndex file, Flags<SaveOption> options) {
    if (file == FileIndex::None) return Error::None;
    const WaitCursor busy;
    // A read-only file is refused before the flush, so no editor is asked to give up its edits for
    // nothing.
    Error error = rmFileIsReadOnly(file) ? Error::AccessDenied : fileFlushForSave(file, options);
    if (!failed(error)) error = rmCommitFile(file);
    // An error from here concerns the presentation's state; the file has been committed.
    if (!failed(error)) error = fileAfterSave(file, options);
    return reported(error, options);
}

Error fileSaveCompactedInPlace(FileIndex file, Flags<SaveOption> options) {
    if (!fileSlotIsOpen(file)) return reported(Error::InvalidHandle, options);
    if (fileIsUntitled(file)) return Error::BadFileName;
    // Set even if the caller left it out, because `tellCompacting` and the tidying in
    // `fileFlushForSave` depend on it.
    options.set(SaveOption::Compact);
    const WaitCursor busy;
    // Dereferenced without a test; the checks above have ensured that the file is open and has
    // been given a name.
    const FileRef own = *rmFileRef(file);
    tellCompacting(own, options, CompactStep::Initializing);
    Error error = rmFileIsReadOnly(file) ? Error::AccessDenied : fileFlushForSave(file, options);
    if (!failed(error)) {
        tellCompacting(own, options, CompactStep::Writing);
        error = rmCommitFile(file, Compaction::WholeFile);
    }
    tellCompacting(own, options, failed(error) ? CompactStep::Failed : CompactStep::Done);
    if (!failed(error)) error = fileAfterSave(file, options);
    return reported(error, options);
}

Error fileWriteCompacted(FileIndex file, const FileRef& target) {
    return rmCopyFileTo(file, target, AfterCopy::ContinueOnTarget);
}

Error fileSaveAs(FileIndex file, const std::optional<FileRef>& chosen, Flags<SaveOption> options) {
    if (!fileSlotIsOpen(file)) return reported(Error::InvalidHandle, options);
    const bool compacting = options.has(SaveOption::Compact);
    const Result<FileRef> answer = chosen ? *chosen : askForTarget(file, compacting);
    if (!answer) return answer.error();
    const FileRef target = fileRefAbsolute(*answer);
    if (rmSameFile(file, target) != FileOpenState::NotOpen) {
        return compacting ? reported(Error::SameFile, options) : fileSave(file, options);
    }

    const WaitCursor busy;
    const int64_t size = rmFileContentSize(file);
    // `fileCheckDiskSpace` shows its own alert, so its error is returned without `reported`, which
    // would show a second one. The quiet check shows none and also looks at memory.
    const Error room =
        options.has(SaveOption::Quiet) ? fileCheckRoom(target, size) : fileCheckDiskSpace(size, target);
    if (failed(room)) return room;
    // Must be read now, as `fileAfterSave` clears the flag that `renameStateFile` needs to know
    // about.
    const bool wasUntitled = fileIsUntitled(file);
    if (const Error error = moveToTarget(file, target, options); failed(error))
        return reported(error, options);

    takeName(file, target);
    // The state is saved under its old name first; `renameStateFile` then copies that file to the
    // new one.
    const Error stateError = fileAfterSave(file, options);
    if (file == kCourseFile && documentHosts().state) renameStateFile(*documentHosts().state, wasUntitled);
    notifyDocumentObservers(&DocumentObserver::fileRenamed, file);
    return reported(stateError, options);
}

std::optional<FileRef> fileLastSaveAs() { return lastSaveAs; }
void fileSaveStateFree() { lastSaveAs.reset(); }

}  // namespace loom
