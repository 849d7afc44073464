#pragma once

// The user-code libraries that are loaded, each by its full path, and what they say of their functions.

#include <optional>
#include <string>
#include <vector>

#include "media/usercode/user_functions.h"
#include "platform/system/shared_library.h"

namespace loom {

/// Who holds a library that was not loaded yet: the program, between calls of its functions until the
/// course closes, or only those who keep the result, such as an object that the library draws.
enum class LibraryHold : uint8_t { BetweenCalls, ByResult };
/// A library by its path, loaded when first asked for. A library that does not load gives way to its new
/// build, of the extension "u32", beside it; the error is then the new build's, and `triedLast` says which
/// file the error speaks of.
Result<SharedLibrary> ucdLoadLibrary(std::string_view path, std::string* triedLast = nullptr,
                                     LibraryHold hold = LibraryHold::BetweenCalls);
/// The path under which `ucdLoadLibrary` finds the library, or nothing when no file is there.
std::optional<std::string> ucdLocateLibrary(std::string_view path);
/// The width in bits of the libraries that this program loads.
inline constexpr int32_t kUserCodeWidth = sizeof(void*) * 8;
/// Whether the file is a shared object of `kUserCodeWidth` and of this machine, which this program can load
/// at all.
bool ucdHasOwnWidth(const std::string& path);
/// Whether the library is held loaded between calls.
bool ucdIsLoaded(std::string_view path);
/// Lets the library go; objects that it placed keep it loaded until they go.
void ucdUnloadLibrary(std::string_view path);
/// Frees every library, as when a file closes.
void ucdUnloadAll();

/// The functions that a library describes: `Error::FileNotFound` when it has no description, and
/// `Error::BadExecutable` when its description cannot be read, since the table or one of its texts lies
/// outside the library's memory or it counts more functions than a file can hold.
Result<std::vector<UserFunction>> ucdDescribedFunctions(const SharedLibrary& library, std::string_view path);

/// The description of a loaded function: the one that the file keeps, else the one that its library gives.
std::string ucdGetDescription(const UserFunction& function);

/// The ordinal that an entry written "@N", N decimal, names; any other entry names itself.
std::optional<uint32_t> ucdEntryOrdinal(std::string_view entry);

/// The address of a function's entry in its library; null when there is none, also when the name or the
/// library's ordinals give an address outside its code.
void* ucdEntryPoint(const SharedLibrary& library, std::string_view entry);

}  // namespace loom
