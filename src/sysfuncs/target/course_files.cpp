// Opening and saving the course and its libraries.

#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/pending_action.h"
#include "engine/presentation/presentation_window.h"
#include "engine/run/host.h"
#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "mapwin/library/library_files.h"
#include "mapwin/map/title_editor.h"
#include "media/toolink/tool_link.h"
#include "storage/document/course.h"
#include "storage/document/file_commands.h"
#include "storage/document/file_save.h"
#include "storage/icons/icon_types.h"
#include "storage/libraries/library_links.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"
#include "sysfuncs/reporting.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"
#include "toolkit/dialog/calculation_windows.h"

namespace loom {
namespace {

// ---- Opening

/// Reads the file in a spare slot, so that the open course is never given up for one that is none; a
/// packaged course passes, to be played. One of the release before is refused (5001): its conversion asks
/// for a new file, and a cancel or a failure there would lose the open course, which goes unasked.
Error checkIsCourse(const FileRef& file) {
    if (!fsExists(file)) return Error::FileNotFound;
    if (rmSameFile(kCourseFile, file) != FileOpenState::NotOpen) return Error::None;
    Error error = rmOpenFile(file, kClipFile, {}, FileSignature::Course);
    if (error == Error::WrongFileType) error = rmOpenFile(file, kClipFile, {}, FileSignature::PackagedCourse);
    if (failed(error)) return error;
    error = fileSlotLoad(kClipFile, SlotContent::Course);
    (void)fileSlotClose(kClipFile);
    return error;
}

Error replaceCourse(const FileRef& file) {
    engineHooks().closeCourseForJump();
    simClose();
    const Error error = fileOpenCourse(file, CourseOpenFlag::AsConverted);
    if (!isCourseOpen()) fileNewCommand(false);
    return error;
}

Error startNewCourse() { return fileNewCommand(false) ? Error::None : Error::SaveCancelled; }

/// The calculation belongs to the course that goes, so it ends here. A calculation of the piece first lets
/// its step finish. A tool calls between the steps of a piece that its start paused, where none follows
/// until the author goes on, so the course goes at once; a wizard that a step started waits for the step.
Error leaveCourse(const std::function<Error()>& leave) {
    const bool byTool = wizRequestingPeer() != LinkPeer::None && !exIsStepping();
    const bool afterStep = simGetWindow() && !byTool;
    if (afterStep) exSetPendingAction([leave] { (void)leave(); });
    const Error error = afterStep ? Error::None : leave();
    exprSetStatus(ExprError::StoppedEarly);
    return error;
}

Error openCourse(std::string_view name) {
    if (name.empty()) return leaveCourse(startNewCourse);
    const Result<FileRef> file = sfFileArgument(name);
    if (!file) return file.error();
    if (const Error error = checkIsCourse(*file); failed(error)) return error;
    return leaveCourse([target = *file] { return replaceCourse(target); });
}

Error openLibrary(std::string_view name) {
    const Result<FileRef> file = sfFileArgument(name);
    if (!file) return file.error();
    return libOpenFile(*file, false) ? Error::None : Error::FileNotFound;
}

// ---- Saving

/// This code shares its number with another.
constexpr Error kEditsNotApplied = Error::LibraryNotFound;

Result<FileRef> saveTarget(FileIndex file, std::optional<std::string_view> name) {
    if (!name) {
        if (fileIsUntitled(file)) return Error::FileUntitled;
        return rmFileRef(file).value_or(FileRef());
    }
    const FileRef given = fileRefFromPath(*name);
    if (fileRefGetName(given).empty() || (!fileRefIsAbsolute(given) && fileIsUntitled(kCourseFile)))
        return Error::FileUntitled;
    return sfFileArgument(*name);
}

bool isAnotherOpenFile(FileIndex file, const FileRef& target) {
    using enum FileOpenState;
    return rmSameFile(file, target) == NotOpen &&
           (rmSameFile(kCourseFile, target) != NotOpen || fileOpenState(target) != NotOpen);
}

Error save(FileIndex file, std::optional<std::string_view> name) {
    if (!fileSlotIsOpen(file)) return Error::FileNotFound;
    const Result<FileRef> target = saveTarget(file, name);
    if (!target) return target.error();
    if (isAnotherOpenFile(file, *target) || (fsExists(*target) && failed(fsCanWrite(*target))))
        return Error::AccessDenied;
    // A script that saves has the calculations stored as they stand, without asking the author.
    if (!mapEndTitleEdits() || !applyCalculationWindows({}, CalcApply::Quietly)) return kEditsNotApplied;
    return name ? fileSaveAs(file, *target, SaveOption::Quiet) : fileSave(file, SaveOption::Quiet);
}

/// An empty name is the library's own, which an untitled one has none of.
Error saveLibrary(int library, std::optional<std::string_view> name) {
    if (name && name->size() > kMaxPathLength) return Error::InvalidArgument;
    const FileIndex file = fileKey(sfLibraryArgument(library));
    if (name && name->empty()) {
        if (!fileSlotIsOpen(file) || fileIsUntitled(file)) return Error::FileNotFound;
        name.reset();
    }
    return save(file, name);
}

// ---- Asking

bool isLibraryChanged(const Value& library) {
    const FileIndex file =
        library.isInteger() ? fileKey(sfLibraryArgument(library.integer())) : FileIndex::None;
    const Error unknown = library.isInteger() ? Error::FileNotFound : kBadParameterStatus;
    return !failed(reportIoStatus(file == FileIndex::None ? unknown : Error::None)) && fileIsModified(file);
}

Value describeLibrary(LibraryIndex library) {
    const OpenFileEntry& entry = *fileRecord(library);
    const auto flag = [&](LibraryFlag which) { return int32_t(entry.flags.has(which)); };
    return sfPropertyList({{"FileName", fileRefGetPath(fileDisplayPath(library))},
                           {"LibraryID", raw(library)},
                           {"RootIconID", Value(libraryRoot(entry.slot))},
                           {"IconCount", libCountIcons(entry.slot)},
                           {"ReferenceCount", fileLinkCount(library)},
                           {"kxPackRefdOnly", flag(LibraryFlag::PackReferencedOnly)},
                           {"kxPackDefaultNames", flag(LibraryFlag::PackUseDefaultName)},
                           {"kxPackLibInternal", flag(LibraryFlag::PackInternally)},
                           {"kxPackMediaInternal", flag(LibraryFlag::PackMediaInternally)}});
}

Value libraryInfo() {
    std::vector<Value> libraries;
    for (const LibraryIndex library : fileEntries()) {
        if (fileKey(library) != FileIndex::None && fileKey(library) != kCourseFile)
            libraries.push_back(describeLibrary(library));
    }
    return valueNewList(libraries);
}

}  // namespace

void bindCourseFileFunctions() {
    sysfnBind(SysFn::OpenFile, reportingIoStatus(openCourse));
    sysfnBind(SysFn::OpenLibrary, reportingIoStatus(openLibrary));
    sysfnBind(SysFn::SaveFile,
              [](std::optional<std::string_view> name) { return reportIoStatus(save(kCourseFile, name)); });
    sysfnBind(SysFn::SaveLibrary, reportingIoStatus(saveLibrary));
    sysfnBind(SysFn::IsCourseChanged, [] { return fileIsModified(kCourseFile); });
    sysfnBind(SysFn::IsLibraryChanged, isLibraryChanged);
    sysfnBind(SysFn::GetLibraryInfo, libraryInfo);
}

}  // namespace loom
