#include "media/usercode/user_libraries.h"

#include <charconv>
#include <map>

#include <courseloom/user_code.h>
#include "core/files/code_library.h"
#include "core/files/file_ref.h"
#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "core/text/strings.h"
#include "lang/functions/function_ids.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "storage/document/file_kinds.h"

namespace loom {
namespace {

constexpr std::string_view kOldExtension = "ucd";
constexpr std::string_view kLibraryExtension = "u32";
/// An entry written "@N" names the Nth of the library's ordinals.
constexpr char kOrdinalMark = '@';

struct {
    std::map<std::string, SharedLibrary> loaded;
} state;

/// A text of a library's table is cut here: no name, letters or description is as long.
constexpr size_t kLongestDescribedText = 64 * 1024;

/// Loads the library with the course's folder current, so that it finds what lies beside the course, and
/// makes the folder before current again.
Result<SharedLibrary> loadBesideCourse(const std::string& located) {
    const std::string before = currentFolder();
    const std::optional<FileRef> course = currentCourseFileRef();
    const bool moved = course && setCurrentFolder(fileRefGetFolder(*course)) == Error::None;
    // A course brings its libraries from anywhere: one whose start or end code falls is refused, where it
    // would take the program with it.
    Result<SharedLibrary> library = dllLoad(fileRefFromPath(located), LoadTrial::Apart);
    if (moved) (void)setCurrentFolder(before);
    return library;
}

Result<SharedLibrary> loadOnce(const std::string& located, LibraryHold hold) {
    if (const auto found = state.loaded.find(located); found != state.loaded.end()) return found->second;
    Result<SharedLibrary> library = loadBesideCourse(located);
    if (library && hold == LibraryHold::BetweenCalls) state.loaded.emplace(located, *library);
    return library;
}

/// Which libraries may have a new build beside them: one with the old extension also when it is not there,
/// any other only when it does not load.
enum class OldBuild : uint8_t { Missing, Unloadable };

/// The new build that may lie beside an old library, found as the library itself would be.
std::optional<std::string> newBuildBeside(const std::string& located, OldBuild old) {
    FileRef ref = fileRefFromPath(located);
    const auto extension = fileRefGetExtension(ref);
    if (strEqualNoCase(extension, kLibraryExtension) ||
        (old == OldBuild::Missing && !strEqualNoCase(extension, kOldExtension)))
        return std::nullopt;
    fileRefSetExtension(ref, kLibraryExtension);
    const std::optional<FileRef> found = fileLocate(ref);
    return found ? std::optional(fileRefGetPath(*found)) : std::nullopt;
}

}  // namespace

std::optional<std::string> ucdLocateLibrary(std::string_view path) {
    FileRef ref = fileRefFromPath(path);
    // Where it was, else by its name along the search path, beside the course and in the standard places.
    if (const std::optional<FileRef> found = fileLocate(ref)) return fileRefGetPath(*found);
    return newBuildBeside(std::string(path), OldBuild::Missing);
}

Result<SharedLibrary> ucdLoadLibrary(std::string_view path, std::string* triedLast, LibraryHold hold) {
    const std::optional<std::string> located = ucdLocateLibrary(path);
    if (triedLast) *triedLast = located.value_or(std::string(path));
    if (!located) return Error::FileNotFound;
    Result<SharedLibrary> library = loadOnce(*located, hold);
    if (library) return library;
    // A library that does not load, such as one built for another system, may have its new build beside it.
    const std::optional<std::string> newBuild = newBuildBeside(*located, OldBuild::Unloadable);
    if (!newBuild) return library;
    if (triedLast) *triedLast = *newBuild;
    return loadOnce(*newBuild, hold);
}

bool ucdHasOwnWidth(const std::string& path) { return dllIsSharedObject(fileRefFromPath(path)); }

bool ucdIsLoaded(std::string_view path) {
    const std::optional<std::string> located = ucdLocateLibrary(path);
    return located && state.loaded.contains(*located);
}

void ucdUnloadLibrary(std::string_view path) {
    state.loaded.erase(std::string(path));
    const std::optional<std::string> located = ucdLocateLibrary(path);
    if (!located) return;
    state.loaded.erase(*located);
    if (const std::optional<std::string> newBuild = newBuildBeside(*located, OldBuild::Unloadable))
        state.loaded.erase(*newBuild);
}

void ucdUnloadAll() { state.loaded.clear(); }

Result<std::vector<UserFunction>> ucdDescribedFunctions(const SharedLibrary& library, std::string_view path) {
    const void* symbol = library.find(COURSELOOM_USER_CODE_SYMBOL);
    if (!symbol) return Error::FileNotFound;
    // The table and its texts are read without trusting their addresses: a damaged library may point
    // anywhere, or count more functions than it holds.
    CourseloomUserCode described{};
    if (!readModuleBytes(symbol, &described, sizeof described)) return Error::BadExecutable;
    if (described.version != COURSELOOM_USER_CODE_VERSION) return Error::FileNotFound;
    if (described.count > kMaxUserFunction || (described.count && !described.functions))
        return Error::BadExecutable;
    std::vector<UserFunction> functions;
    for (uint32_t i = 0; i < described.count; ++i) {
        CourseloomUserFunction entry{};
        if (!readModuleBytes(described.functions + i, &entry, sizeof entry)) return Error::BadExecutable;
        const std::array<const char*, 6> from = {entry.name,      entry.entry,       entry.result,
                                                 entry.arguments, entry.description, entry.library};
        std::array<std::string, 6> texts;
        for (size_t at = 0; at < texts.size(); ++at) {
            if (!from[at]) continue;
            std::optional<std::string> read = readModuleText(from[at], kLongestDescribedText);
            if (!read) return Error::BadExecutable;
            texts[at] = std::move(*read);
        }
        // A result of more than one letter stays as it is written, so that loading refuses it.
        UserFunction function{texts[0], texts[1], texts[2], texts[3], texts[4], std::string(path)};
        if (!texts[5].empty()) function.library = texts[5];
        functions.push_back(std::move(function));
    }
    return functions;
}

std::string ucdGetDescription(const UserFunction& function) {
    if (!function.description.empty()) return function.description;
    const Result<SharedLibrary> library = ucdLoadLibrary(function.library);
    if (!library) return {};
    const auto described = ucdDescribedFunctions(*library, function.library);
    if (!described) return {};
    const std::string& entry = function.entry.empty() ? function.name : function.entry;
    // Functions of other letters may share an entry: the one of the same name is meant, unless the author
    // renamed it.
    const UserFunction* sameEntry = nullptr;
    for (const UserFunction& own : *described) {
        if (!strEqualNoCase(own.entry.empty() ? own.name : own.entry, entry)) continue;
        if (strEqualNoCase(own.name, function.name)) return own.description;
        if (!sameEntry) sameEntry = &own;
    }
    return sameEntry ? sameEntry->description : std::string();
}

std::optional<uint32_t> ucdEntryOrdinal(std::string_view entry) {
    if (!entry.starts_with(kOrdinalMark)) return std::nullopt;
    uint32_t ordinal = 0;
    const std::string_view digits = entry.substr(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ordinal);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return ordinal;
}

void* ucdEntryPoint(const SharedLibrary& library, std::string_view entry) {
    const std::optional<uint32_t> ordinal = ucdEntryOrdinal(entry);
    // A name of the library's data, such as that of its table, is no entry either.
    if (!ordinal) {
        void* address = library.find(entry);
        return library.holdsCode(address) ? address : nullptr;
    }
    const void* symbol = library.find(COURSELOOM_USER_CODE_SYMBOL);
    CourseloomUserCode described{};
    // A table of another version may keep its ordinals elsewhere, as the functions that it is not read for.
    if (*ordinal == 0 || !symbol || !readModuleBytes(symbol, &described, sizeof described) ||
        described.version != COURSELOOM_USER_CODE_VERSION || !described.ordinals ||
        *ordinal > described.ordinalCount)
        return nullptr;
    void* address = nullptr;
    // A damaged table may name any address; only one in the library's own code is called.
    if (!readModuleBytes(described.ordinals + (*ordinal - 1), &address, sizeof address)) return nullptr;
    return library.holdsCode(address) ? address : nullptr;
}

}  // namespace loom
