#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/error.h"

namespace loom {

/// Whether an object is first loaded and unloaded in a child process of the program, for code of a kind that
/// others hand authors and learners: the code that runs as it loads and unloads cannot be told sound without
/// running it, and where it falls or never ends, it takes only the child with it.
enum class LoadTrial : uint8_t { None, Apart };

/// A loaded shared object. Copies share it, and the last one unloads it.
class SharedLibrary {
public:
    /// `Error::BadExecutable` when the system's loader refuses the file, or before it sees the file when the
    /// file is cut off or the tables that the loader follows lie outside it, or the path names no file (a
    /// pipe, a folder); `Error::ModuleNotFound` when a library that it needs is not there and
    /// `Error::ProcedureNotFound` when a function that it needs is in none of them. `Error::AccessDenied`,
    /// without loading it, when someone other than root or its owner may change the file or its folder, or
    /// may move another in their place through a folder above them that is open to all without the sticky
    /// bit. Tried apart, and not loaded already, `Error::BadExecutable` also when the child fell as it loaded
    /// or unloaded it, or did not end within half a minute; and then at once, without another trial, until
    /// the file changes.
    static Result<SharedLibrary> load(std::string_view path, LoadTrial trial = LoadTrial::None);
    /// The loaded shared object that holds an address, such as that of one of its functions or data;
    /// `Error::FileNotFound` when no shared object that the program loaded holds it.
    static Result<SharedLibrary> containing(const void* address);

    /// The address of a name that the library itself exports; null when there is none, also when only a
    /// library that it needs has it.
    void* find(std::string_view name) const;
    /// Whether an address lies in the library's own code, where a function of it may begin: for entries
    /// that the library names by address, such as those of a table it exports.
    bool holdsCode(const void* address) const;

private:
    explicit SharedLibrary(std::shared_ptr<void> handle) : handle_(std::move(handle)) {}

    std::shared_ptr<void> handle_;
};

/// For tests: how many trials apart have been made.
size_t libraryTrialsForTesting();

/// How many bytes of a file's start `isOwnSharedObject` reads.
inline constexpr size_t kSharedObjectHeadSize = 20;
/// Whether a file that starts with these bytes is a shared object of the kind that this program loads: of
/// its width, byte order and machine.
bool isOwnSharedObject(std::span<const uint8_t> head);

/// The program's own module, named as modules name theirs: by an address inside it. Modules are given it
/// where they ask for the host's module.
void* programModule();

/// The NUL-terminated text at an address that a module gave, read without trusting the address; none when
/// any of it lies in memory that cannot be read. A text longer than `most` bytes is cut there.
std::optional<std::string> readModuleText(const char* text, size_t most = size_t(1) << 20);

/// Copies `size` bytes from an address that a module gave, without trusting the address; false, with
/// nothing copied, when any of them lies in memory that cannot be read.
bool readModuleBytes(const void* from, void* to, size_t size);

/// True when every one of `size` bytes at an address that a module gave can be read, without reading them
/// all: for pixels that a module lends and the host draws from later.
bool moduleBytesReadable(const void* from, size_t size);

/// Copies `size` bytes to an address that a module gave, without trusting the address; false when any of
/// them lies in memory that cannot be written, and then those before it may have been written.
bool writeModuleBytes(void* to, const void* from, size_t size);

/// An out argument that a module gave: true when it is null or the value could be written there.
template <typename Value>
bool writeModuleOut(Value* to, const Value& value) {
    return !to || writeModuleBytes(to, &value, sizeof value);
}

/// Hears of a folder whose modules are refused, with its host path, once for each folder for as long as it
/// is set. Gives the one it replaces.
using UnsafeModuleListener = std::function<void(const std::string& hostFolder)>;
UnsafeModuleListener setUnsafeModuleListener(UnsafeModuleListener listener);

}  // namespace loom
