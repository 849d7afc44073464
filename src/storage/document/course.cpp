/*
 * Creates, opens, closes and names the one course that can be open at a time, whose request and
 * open mark lie in the shared `course`. `storageStart` has to run first, as it sets up the tables
 * that the rest relies on. Opening fills the request, takes the file slot, links the libraries,
 * restores or starts the learner's state, and then tells the observers. Once a course holds its
 * slot, a failure on the way is undone through `courseClose`, which therefore copes with a course
 * that is only half open.
 */
#include "storage/document/course.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "core/time/wait_cursor.h"
#include "storage/document/file_save.h"
#include "storage/document/observers.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/libraries/relink.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

constexpr int kContinueLabelString = 50;
constexpr int kUntitledString = 1508;

constexpr IconId kCourseIcon = topIcon(kCourseFile);

// The request and the mark are separate because a slot can be held before the course counts as
// open: `courseClose` releases by the slot, and ends a run only when both are set.
struct CourseState {
    OpenRequest request;
    bool open = false;
};

CourseState course;

// Also marks the matter as settled: `linkAndName` calls this only for a course without the
// property, so a button chosen earlier is kept.
Error setNoDefaultButton(FileIndex file) {
    return iconPropSet(topIcon(file), PropertyTag::ButtonInfo, ByteWriter().i16(0).u16(raw(file)).view());
}

// On failure the request keeps its earlier `stateRef`.
Error nameStateFile(CourseStateHost& engine) {
    const Result<FileRef> name = engine.stateFileFor(course.request.ref);
    if (name) course.request.stateRef = *name;
    return name.error();
}

// `stateRef` must be set before this is called. The old state file goes even when the new state is
// not to be kept in a file; the result of deleting is ignored, since there may be no such file.
Error startNewState(CourseStateHost& engine, bool inFile) {
    (void)fsDelete(*course.request.stateRef);
    return engine.createState(inFile ? course.request.stateRef : std::nullopt);
}

// A state file named by the caller wins over the engine's own choice. A fresh opening skips
// restoring and goes straight to a new state.
Error setUpState(CourseStateHost& engine, const CourseOpening& opening) {
    if (!course.request.stateRef) {
        if (const Error error = nameStateFile(engine); failed(error)) return error;
    }
    if (!opening.fresh) {
        const Error error =
            engine.restoreState(*course.request.stateRef, opening.flags.has(CourseOpenFlag::RestoreOption));
        // These three mean that there is no state to go on from, so a new one is started. Success
        // and every other error go back to the caller, which leaves the state file in place.
        const bool nothingToRestore =
            error == Error::PathNotFound || error == Error::FileTooOld || error == Error::MissingRecord;
        if (!nothingToRestore) return error;
    }
    return startNewState(engine, iconGetInfo(kCourseIcon, sel::kResumeOnReturn));
}

// Without a state host a course is created without records, and that is no error. A new course's
// state is always put in a file, while `setUpState` lets the course's resume setting decide.
Error createState() {
    CourseStateHost* engine = documentHosts().state;
    if (!engine) return Error::None;
    engine->prepareRecordsFolder();
    const Error error = nameStateFile(*engine);
    return failed(error) ? error : startNewState(*engine, true);
}

/// The course's libraries linked, and a default button named when it has none.
Error linkAndName(bool interactive, bool& linked) {
    // A library that could not be linked is reported through `linked` and not as an error, so it
    // does not stop the course from opening.
    linked = libRelinkAll(kCourseFile, {.askUser = interactive});
    return iconPropHas(kCourseIcon, PropertyTag::ButtonInfo) ? Error::None : setNoDefaultButton(kCourseFile);
}

/// A course converted from an older version goes to its new file at once, and is opened again from there
/// as any course of today is.
Error reopenConverted(bool interactive, bool& linked) {
    if (const Error error = fileSave(kCourseFile); failed(error)) return error;
    // Copied after the save and before the slot is released. Only the file and the state file are
    // carried over, so the rest of the new request, its `converted` mark included, starts from the
    // defaults.
    const OpenRequest converted = course.request;
    fileSlotRelease(course.request);
    course.request = {converted.ref, kCourseFile, converted.stateRef};
    if (const Error error = fileSlotOpenChecked(course.request, {.interactive = interactive}); failed(error))
        return error;
    return linkAndName(interactive, linked);
}

// A left button held down asks for a fresh start, except for a course picked in the chooser, where
// the button is not even looked at.
bool authorAsksForFreshStart(Flags<CourseOpenFlag> flags) {
    DocumentUserHost* user = documentHosts().user;
    return user && !flags.has(CourseOpenFlag::FromChooser) && user->isLeftButtonDown();
}

// Closes before the alert comes up, so no half-made course is open while the author reads it. The
// error is handed back so that callers can return it directly.
Error abandonNewCourse(FileErrorMessage message, Error error) {
    courseClose();
    alertShow(Alert::FileError, message, fileErrorText(error));
    return error;
}

// Releases the slots but leaves the entries, which `courseClose` removes later. Entries without a
// slot have nothing to release, and the course's own slot is left to `courseClose`.
void closeLibraries() {
    for (const LibraryIndex library : fileEntries()) {
        const FileIndex slot = fileKey(library);
        if (slot == FileIndex::None || slot == kCourseFile) continue;
        OpenRequest request{rmFileRef(slot).value_or(FileRef()), slot};
        fileSlotRelease(request);
    }
}

}  // namespace

void storageStart() {
    course = {};
    fileSlotTableInit();
    openFileTableInit();
    rmInit();
    // The query reads `course` at each call, so it is set once and still follows every opening and
    // closing.
    setCourseFileQuery([]() -> std::optional<FileRef> {
        if (course.request.slot == FileIndex::None) return std::nullopt;
        return course.request.ref;
    });
}

void storageEnd() {
    // Comes first, since closing a course still needs the tables that are freed below.
    courseClose();
    fileSlotTableFree();
    fileTableFree();
    rmCloseAll();
    setCourseFileQuery({});
}

bool isCourseOpen() { return course.open && course.request.slot != FileIndex::None; }

OpenRequest& currentCourse() { return course.request; }

Error courseNew(const std::optional<FileRef>& ref) {
    // The course has one fixed slot, so an open course has to be closed by the caller first; it is
    // not replaced.
    if (rmFileIsOpen(kCourseFile)) return Error::TooManyOpenFiles;
    const WaitCursor busy;
    // Without a name the course lives in a temporary file and counts as untitled.
    const Result<FileRef> file = ref ? fileRefAbsolute(*ref) : fileRefNewTemp();
    if (!file) return abandonNewCourse(FileErrorMessage::CannotCreate, file.error());

    course = {.request = {*file, kCourseFile}};
    if (const Error error = fileSlotCreateOnDisk(course.request, FileKind::Course); failed(error)) {
        // Only the temporary file is removed; one that the caller named is left alone.
        if (!ref) (void)fsDelete(*file);
        return error;
    }
    course.open = true;
    fileSetUntitled(kCourseFile, !ref);

    if (const Error error = courseSetDefaults(kCourseFile); failed(error)) {
        return abandonNewCourse(FileErrorMessage::CannotCreate, error);
    }
    if (const Error error = createState(); failed(error)) {
        return abandonNewCourse(FileErrorMessage::CannotCreateRecords, error);
    }
    iconSetInfo(kCourseIcon, sel::kHighlightFoundWords, true);
    notifyDocumentObservers(&DocumentObserver::courseCreated);
    // Cleared last, after the defaults, the new state and the observers have had their turn, so
    // that a new course starts out unmodified.
    fileSetModified(kCourseFile, false);
    return Error::None;
}

Error courseOpen(const FileRef& ref, Flags<CourseOpenFlag> flags, const std::optional<FileRef>& stateFile) {
    if (rmFileIsOpen(kCourseFile)) return Error::TooManyOpenFiles;
    const WaitCursor busy;
    const bool interactive = !flags.has(CourseOpenFlag::Quiet);
    // Asked before any alert comes up, since a click on that says nothing.
    CourseOpening opening{flags, !stateFile && authorAsksForFreshStart(flags)};
    const FileRef file = fileRefAbsolute(ref);

    // Stored before the file is opened, so that the observers and `courseClose` find the slot and
    // file in question.
    course = {.request = {file, kCourseFile, stateFile}};
    notifyDocumentObservers(&DocumentObserver::courseOpening);
    if (const Error error = fileSlotOpenChecked(course.request, {.interactive = interactive});
        failed(error)) {
        courseClose();
        return error;
    }
    bool linked = false;
    Error error = linkAndName(interactive, linked);
    if (!failed(error) && course.request.converted) {
        // Goes to the observers with the other flags, since the request no longer tells of the
        // conversion once the course is reopened.
        opening.flags.set(CourseOpenFlag::AsConverted);
        // Saving and opening have told the author of what went wrong.
        if (error = reopenConverted(interactive, linked); failed(error)) {
            courseClose();
            return error;
        }
    }
    // Set only now, so a failure above closes the course without ending a run that never began. An
    // error from `linkAndName` passes through here too and is handled below with those of the
    // state.
    course.open = true;

    // The course itself opened: what fails from here on is the learner's records file, and is told as such.
    bool ofRecords = false;
    if (!failed(error) && documentHosts().state) {
        error = setUpState(*documentHosts().state, opening);
        ofRecords = failed(error);
    }
    // Cancelling closes the course without an alert, and a quiet opening leaves it to the caller
    // to report the error.
    if (failed(error)) {
        courseClose();
        if (interactive && error != Error::Cancelled) {
            if (ofRecords) {
                alertShow(Alert::FileError, FileErrorMessage::CannotCreateRecords, fileErrorText(error));
            } else {
                alertShow(Alert::FileError, FileErrorMessage::CannotOpen, fileRefGetName(file),
                          fileErrorText(error));
            }
        }
        return error;
    }
    notifyDocumentObservers(&DocumentObserver::courseLoaded);
    notifyDocumentObservers(&DocumentObserver::courseNeedsWindows, opening);
    notifyDocumentObservers(&DocumentObserver::courseOpened, opening);
    // A quiet caller gets `LibraryNotLinked` although the course is open and stays so; it is a
    // notice, not a failed opening.
    return linked || interactive ? Error::None : Error::LibraryNotLinked;
}

// Adds the preparing of the records folder, which `courseOpen` leaves to its caller, as
// `createState` does it for a new course.
Error fileOpenCourse(const FileRef& ref, Flags<CourseOpenFlag> flags) {
    if (documentHosts().state) documentHosts().state->prepareRecordsFolder();
    return courseOpen(ref, flags);
}

// May be called with no course open. The order matters: the run ends before its libraries go, and
// the library slots are released while the entries that lead to them still exist.
void courseClose() {
    // The run may still be using the libraries.
    if (isCourseOpen() && documentHosts().state) documentHosts().state->endRun();
    closeLibraries();
    if (course.request.slot != FileIndex::None) fileSlotRelease(course.request);
    course = {};
    for (const LibraryIndex library : fileEntries()) fileEntryRemove(library);
}

Error courseSetDefaults(FileIndex file) {
    const IconId icon = topIcon(file);
    for (const IconFlag flag :
         {sel::kMenuBar, sel::kTitleBar, sel::kLongFileNames, sel::kUncPaths, sel::kTrackAllInteractions,
          sel::kConnectionsTo, sel::kConnectionsFrom, sel::kConnectionsWithin}) {
        iconSetInfo(icon, flag, true);
    }
    iconSetInfo(icon, sel::kOverlayMenu, false);
    iconSetInfo(icon, sel::kMapScrollBars, false);
    iconSetInfo(icon, sel::kPresentationSize, PresentationSize::Fixed640x480);
    iconSetInfo(icon, sel::kPackRuntime, PackRuntime::None);

    // The first property that cannot be set ends the chain, and the observers hear of the defaults
    // only when all three are in place.
    Error error = iconPropSetString(icon, PropertyTag::CourseGuid, fileNewGuid());
    if (!failed(error))
        error = iconPropSetString(icon, PropertyTag::ButtonLabel, strLoadText(kContinueLabelString));
    if (!failed(error)) error = setNoDefaultButton(file);
    if (!failed(error)) notifyDocumentObservers(&DocumentObserver::courseDefaultsSet, file);
    return error;
}

FileRef courseRelativeRef(const FileRef& file, FileIndex owner) {
    FileRef named = file;
    const std::optional<FileRef> course = currentCourseFileRef();
    // A relative path needs two files with lasting places, so if either the course or `owner` is
    // untitled, the reference is returned as it came.
    if (course && !fileIsUntitled(kCourseFile) && !fileIsUntitled(owner)) fileRefMakeRelative(named, *course);
    return named;
}

// Drops the extension only where it is one of the usual three, so lesson.exe gives lesson, while a
// file with another extension shows its full name.
std::string courseTitle(bool keepExtension) {
    if (fileIsUntitled(kCourseFile)) return strLoadText(kUntitledString);
    const FileRef& ref = course.request.ref;
    const std::string extension = fileRefGetWholeExtension(ref);
    const bool usual = strEqualNoCase(extension, fileKindExtension(FileKind::Course)) ||
                       strEqualNoCase(extension, fileKindExtension(FileKind::PackagedCourse)) ||
                       strEqualNoCase(extension, "exe");
    return usual && !keepExtension ? fileRefGetBaseName(ref) : fileRefGetName(ref);
}

// Worked out at each call, so a course without a title of its own follows the name of its file.
std::string courseDisplayTitle() {
    const std::string title = iconPropGetString(kCourseIcon, PropertyTag::CourseTitle);
    return title.empty() ? courseTitle() : title;
}

Error courseSetDisplayTitle(std::string_view title) {
    return iconPropSetString(kCourseIcon, PropertyTag::CourseTitle, title == courseTitle() ? "" : title);
}

}  // namespace loom
