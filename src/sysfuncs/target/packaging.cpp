// There is no packager: these check their arguments, remember the options for the file, and fail.

#include "core/files/fs_paths.h"
#include "lang/functions/binding.h"
#include "storage/document/course.h"
#include "storage/document/file_kinds.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"

namespace loom {
namespace {

/// This code shares its number with another.
constexpr Error kNoLibraryFile = Error::LibraryNotLinked;

/// A location is a list of a library's number and, optionally, the path of its packaged file.
constexpr int kPackagedPathPosition = 2;

Error checkLocation(const Value& location) {
    if (valueListCount(location) == 0) return Error::InvalidArgument;
    const Value* path = location.object()->valueAt(kPackagedPathPosition);
    if (!path) return Error::None;
    Result<FileRef> file = path->isText() ? sfFileArgument(path->text()) : Error::InvalidArgument;
    if (!file) return file.error();
    fileRefSetExtension(*file, fileKindExtension(FileKind::PackagedLibrary));
    return fsExists(*file) ? Error::None : kNoLibraryFile;
}

Error checkLocations(const Value& locations) {
    if (valueListCount(locations) != fileCountOpen(LibraryCount::Open)) return Error::InvalidArgument;
    if (!locations.object()) return Error::None;
    for (const Value& location : locations.object()->values()) {
        if (const Error error = checkLocation(location); failed(error)) return error;
    }
    return Error::None;
}

Error packageCourse(std::string_view output, int /*runtime*/, bool resolveLinks, bool librariesInside,
                    bool mediaInside, bool defaultNames, const Value& locations) {
    const IconId course = topIcon(kCourseFile);
    iconSetInfo(course, sel::kPackResolveLinksAtRuntime, resolveLinks);
    iconSetInfo(course, sel::kPackLibrariesInternally, librariesInside);
    iconSetInfo(course, sel::kPackMediaInternally, mediaInside);
    iconSetInfo(course, sel::kPackDefaultNames, defaultNames);

    Error error = sfFileArgument(output).error();
    if (!failed(error) && !librariesInside) error = checkLocations(locations);
    return failed(error) ? error : Error::NotSupported;
}

Error packageLibrary(int number, std::string_view output, bool referencedOnly, int defaultName,
                     bool mediaInside) {
    const LibraryIndex library = sfLibraryArgument(number);
    if (fileKey(library) == FileIndex::None) return Error::FileNotFound;
    if (const Error error = sfFileArgument(output).error(); failed(error)) return error;
    if (output.empty() && defaultName != 1) return Error::InvalidArgument;
    if (output.empty() && !filePath(library)) return kNoLibraryFile;

    fileRecordSetFlag(library, LibraryFlag::PackReferencedOnly, referencedOnly);
    fileRecordSetFlag(library, LibraryFlag::PackInternally, false);
    fileRecordSetFlag(library, LibraryFlag::PackUseDefaultName, defaultName != 0);
    fileRecord(library)->packMediaInternally = mediaInside;
    return Error::NotSupported;
}

}  // namespace

void bindPackagingFunctions() {
    sysfnBind(SysFn::PackageFile, reportingIoStatus(packageCourse));
    sysfnBind(SysFn::PackageLibrary, reportingIoStatus(packageLibrary));
}

}  // namespace loom
