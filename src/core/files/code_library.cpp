#include "core/files/code_library.h"

#include <array>

#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "platform/base/enums.h"

namespace loom {

bool dllIsSharedObject(const FileRef& ref) {
    Result<FsFile> file = fsOpen(ref);
    std::array<uint8_t, kSharedObjectHeadSize> head;
    return file && !failed(fsReadExact(*file, head, 0)) && isOwnSharedObject(head);
}

Result<SharedLibrary> dllLoad(const FileRef& ref, LoadTrial trial) {
    if (!fsExists(ref)) return Error::FileNotFound;
    if (!dllIsSharedObject(ref)) return Error::BadExecutable;
    return SharedLibrary::load(fileRefGetAbsolutePath(ref), trial);
}

Result<SharedLibrary, DllError> dllLoadChecked(const FileRef& ref) {
    const Result<SharedLibrary> library = dllLoad(ref);
    if (library) return *library;
    switch (library.error()) {
    case Error::FileNotFound: return DllError::FileMissing;
    case Error::PathNotFound: return DllError::FileMissing;
    case Error::BadExecutable: return dllIsSharedObject(ref) ? DllError::LoadFailed : DllError::NotALibrary;
    // What the system's loader answered.
    default: return DllError(raw(library.error()));
    }
}

Result<DllProc, DllError> dllProcBind(const SharedLibrary& library, std::string_view entryName) {
    void* address = library.find(entryName);
    if (!address) return DllError::EntryMissing;
    return DllProc{library, address};
}

}  // namespace loom
