// Packaging from scripts: the piece, with the packaged files of its libraries, or one library.

#include "core/files/fs_paths.h"
#include "lang/functions/binding.h"
#include "storage/document/course.h"
#include "storage/document/file_kinds.h"
#include "storage/document/file_save.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/packaging/packager.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"
#include "sysfuncs/target/package_target.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"

namespace loom {
namespace {

/// This code shares its number with another.
constexpr Error kNoLibraryFile = Error::LibraryNotLinked;

/// A location is a list of a library's number and, optionally, the path of its packaged file.
constexpr int kLibraryNumberPosition = 1;
constexpr int kPackagedPathPosition = 2;

Error addLocation(const Value& location, std::vector<LibraryPackaging>& libraries) {
    // An element that is no list gives no location and leaves its library where it is.
    if (!location.isObject()) return Error::None;
    const Value* number = location.object()->valueAt(kLibraryNumberPosition);
    const Value* path = location.object()->valueAt(kPackagedPathPosition);
    if (!number) return Error::InvalidArgument;
    if (!path) return Error::None;
    Result<FileRef> file = path->isText() ? sfFileArgument(path->text()) : Error::InvalidArgument;
    if (!file) return file.error();
    fileRefSetExtension(*file, fileKindExtension(FileKind::PackagedLibrary));
    if (!fsExists(*file)) return kNoLibraryFile;
    // A number that names no open library would name nothing in the piece's search lists.
    const LibraryIndex library = sfLibraryArgument(valueToInteger(*number));
    if (fileKey(library) == FileIndex::None) return Error::InvalidArgument;
    libraries.push_back({.library = library, .packaged = *file});
    return Error::None;
}

Error addLocations(const Value& locations, std::vector<LibraryPackaging>& libraries) {
    if (valueListCount(locations) != fileCountOpen(LibraryCount::Open)) return Error::InvalidArgument;
    if (!locations.object()) return Error::None;
    for (const Value& location : locations.object()->values()) {
        if (const Error error = addLocation(location, libraries); failed(error)) return error;
    }
    return Error::None;
}

PackRuntimeKind runtimeOf(int runtime) {
    if (runtime == 0) return PackRuntimeKind::None;
    return runtime == 1 ? PackRuntimeKind::Run16 : PackRuntimeKind::Run32;
}

/// The package that a script names; a name that ends in a separator, or in "." or "..", names a folder,
/// which no package can be written as.
Result<FileRef> namedOutput(std::string_view output) {
    Result<FileRef> file = sfFileArgument(output);
    if (file && fileRefGetName(*file).find_first_not_of('.') == std::string::npos) return Error::FileUntitled;
    return file;
}

/// An empty name is chosen as the Package commands choose it. An untitled file has no name of its own to
/// give its package, nor an untitled course a folder for one named relatively: a script cannot be asked to
/// save first.
Result<FileRef> outputOf(std::string_view output, FileIndex slot, bool defaultNames, bool withoutRuntime) {
    const bool unplaced = output.empty()
                              ? fileIsUntitled(slot)
                              : fileIsUntitled(kCourseFile) && !fileRefIsAbsolute(fileRefFromPath(output));
    if (unplaced) return Error::FileUntitled;
    if (output.empty()) {
        const std::optional<FileRef> own = rmFileRef(slot);
        if (!own) return kNoLibraryFile;
        const std::optional<FileRef> chosen = sfChoosePackageTarget(*own, slot, defaultNames, withoutRuntime);
        if (!chosen) return Error::SaveCancelled;
        return *chosen;
    }
    Result<FileRef> file = namedOutput(output);
    if (file) *file = packDefaultTarget(*file, slot, withoutRuntime);
    return file;
}

/// A course with options it has not yet been saved with is changed; a packaged piece, which can never be
/// saved, keeps them for the run only.
void noteOptionsChanged() {
    if (!rmFileIsPackaged(kCourseFile)) fileSetModified(kCourseFile);
}

/// The course remembers the options of its last package, and is then saved with them.
void rememberOption(IconFlag flag, bool on) {
    const IconId course = topIcon(kCourseFile);
    if (iconGetInfo(course, flag) == on) return;
    iconSetInfo(course, flag, on);
    noteOptionsChanged();
}

/// The course also holds the packaging options of the libraries that it uses.
void rememberOption(LibraryIndex library, LibraryFlag flag, bool on) {
    if (fileRecordHasFlag(library, flag) == on) return;
    fileRecordSetFlag(library, flag, on);
    noteOptionsChanged();
}

/// What the file holds now goes into the package, also what has not been saved. A packaged piece, which is
/// only ever played, is packaged again as it was opened, as the Package command does.
Error packaged(const PackageRequest& request) {
    if (!rmFileIsPackaged(request.file)) {
        if (const Error error = fileFlushForSave(request.file); failed(error)) return error;
    }
    const std::optional<PackageFailure> failure = packageFile(request);
    if (!failure) return Error::None;
    packReportError(*failure, request);
    return failure->error;
}

Error packageCourse(std::string_view output, int runtime, bool resolveLinks, bool librariesInside,
                    bool mediaInside, bool defaultNames, const Value& locations) {
    rememberOption(sel::kPackResolveLinksAtRuntime, resolveLinks);
    rememberOption(sel::kPackLibrariesInternally, librariesInside);
    rememberOption(sel::kPackMediaInternally, mediaInside);
    rememberOption(sel::kPackDefaultNames, defaultNames);

    PackageRequest request{.file = kCourseFile, .runtime = runtimeOf(runtime)};
    const bool withoutRuntime = request.runtime == PackRuntimeKind::None;
    request.options.set(PackOption::WithoutRuntime, withoutRuntime);
    request.options.set(PackOption::ResolveBrokenLinks, resolveLinks);
    request.options.set(PackOption::LibrariesInternal, librariesInside);
    request.options.set(PackOption::MediaInternal, mediaInside);
    request.options.set(PackOption::DefaultNames, defaultNames);

    if (!librariesInside) {
        if (const Error error = addLocations(locations, request.libraries); failed(error)) return error;
    }
    const Result<FileRef> target = outputOf(output, kCourseFile, defaultNames, withoutRuntime);
    if (!target) return target.error();
    request.output = *target;
    return packaged(request);
}

Error packageLibrary(int number, std::string_view output, bool referencedOnly, int defaultName,
                     bool mediaInside) {
    const LibraryIndex library = sfLibraryArgument(number);
    const FileIndex slot = fileKey(library);
    if (slot == FileIndex::None) return Error::FileNotFound;
    if (!output.empty()) {
        if (const Error error = namedOutput(output).error(); failed(error)) return error;
    }
    if (output.empty() && defaultName != 1) return Error::InvalidArgument;
    if (output.empty() && !filePath(library)) return kNoLibraryFile;
    // A package that cannot be named leaves the library's options as they were.
    const Result<FileRef> target = outputOf(output, slot, true, true);
    if (!target) return target.error();

    rememberOption(library, LibraryFlag::PackReferencedOnly, referencedOnly);
    rememberOption(library, LibraryFlag::PackInternally, false);
    rememberOption(library, LibraryFlag::PackUseDefaultName, defaultName != 0);
    rememberOption(library, LibraryFlag::PackMediaInternally, mediaInside);

    PackageRequest request{.output = *target, .file = slot};
    request.packager.set(PackagerFlag::ReferencedOnly, referencedOnly);
    request.packager.set(PackagerFlag::MediaInternal, mediaInside);
    return packaged(request);
}

}  // namespace

void bindPackagingFunctions() {
    sysfnBind(SysFn::PackageFile, reportingIoStatus(packageCourse));
    sysfnBind(SysFn::PackageLibrary, reportingIoStatus(packageLibrary));
}

}  // namespace loom
