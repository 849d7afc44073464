#include "core/files/code_library.h"

#include <array>

#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"

namespace loom {
namespace {

constexpr std::string_view kElfSignature = "\177ELF";
constexpr size_t kElfTypeOffset = 16;
constexpr uint16_t kElfSharedObject = 3;

}  // namespace

bool dllIsSharedObject(const FileRef& ref) {
    Result<FsFile> file = fsOpen(ref);
    std::array<uint8_t, kElfTypeOffset + sizeof(uint16_t)> header;
    if (!file || failed(fsReadExact(*file, header, 0))) return false;
    return asText(header).starts_with(kElfSignature) &&
           readAt(header, kElfTypeOffset).u16() == kElfSharedObject;
}

Result<SharedLibrary> dllLoad(const FileRef& ref) {
    if (!fsExists(ref)) return Error::FileNotFound;
    if (!dllIsSharedObject(ref)) return Error::BadExecutable;
    return SharedLibrary::load(fileRefGetAbsolutePath(ref));
}

Result<SharedLibrary, DllError> dllLoadChecked(const FileRef& ref) {
    const Result<SharedLibrary> library = dllLoad(ref);
    if (library) return *library;
    switch (library.error()) {
    case Error::FileNotFound: return DllError::FileMissing;
    case Error::BadExecutable: return dllIsSharedObject(ref) ? DllError::LoadFailed : DllError::NotALibrary;
    default: return DllError::LoadFailed;
    }
}

Result<DllProc, DllError> dllProcBind(const SharedLibrary& library, std::string_view entryName) {
    void* address = library.find(entryName);
    if (!address) return DllError::EntryMissing;
    return DllProc{library, address};
}

}  // namespace loom
