#pragma once

// The one way in which code is loaded at run time: drivers, importers and authors' user code.

#include <optional>

#include "core/files/file_ref.h"
#include "platform/system/shared_library.h"

namespace loom {

/// Scripts and alerts show these numbers; any other is what the system's loader answered (an `Error`).
enum class DllError : int32_t {
    None = 0,
    FileMissing = 1,
    EntryMissing = 2,
    NotALibrary = 3,  ///< No shared object of this program's kind; a library made for Windows is none.
    LoadFailed = 193,
};

/// Whether the file begins like a shared object of the program's width and machine.
bool dllIsSharedObject(const FileRef& ref);

/// Loads a library once it is known to exist and to be a shared object. It is unloaded when the last
/// copy of the result and the last procedure bound to it are gone.
Result<SharedLibrary, DllError> dllLoadChecked(const FileRef& ref);

/// The same for callers that tell the loader's reasons apart: `Error::FileNotFound` for no file,
/// `Error::BadExecutable` for one that is no shared object of the program's kind, which never reaches the
/// system's loader, else what the loader answers. See `LoadTrial`.
Result<SharedLibrary> dllLoad(const FileRef& ref, LoadTrial trial = LoadTrial::None);

/// An entry point, which keeps its library loaded.
struct DllProc {
    SharedLibrary library;
    void* address = nullptr;

    template <typename Function>
    Function* as() const {
        return reinterpret_cast<Function*>(address);
    }
};

Result<DllProc, DllError> dllProcBind(const SharedLibrary& library, std::string_view entryName);

}  // namespace loom
