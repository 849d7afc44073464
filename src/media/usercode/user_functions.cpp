#include "media/usercode/user_functions.h"

#include <algorithm>

#include "core/files/file_alias.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "core/text/strings.h"
#include "media/usercode/user_libraries.h"
#include "storage/container/record_type.h"
#include "storage/groups/file_group.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"

namespace loom {
namespace {

/// The name of a removed entry, whose number is given again first.
constexpr std::string_view kRemoved = "%";
constexpr std::string_view kResultLetters = "CBIWLUFDPSV";
constexpr std::string_view kArgumentLetters = "CBIWLUFDPS";
constexpr std::string_view kNoArguments = "V";
constexpr char kHostRecordLetter = 'A';

/// Each part of an entry is a group of the file, keyed by the function's number.
struct Part {
    HeaderWord word;
    RecordType type;
};
constexpr Part kNames{HeaderWord::FunctionNames, RecordType::UserFunctionNames};
constexpr Part kEntries{HeaderWord::UserCode13, RecordType::UserFunctionInternalNames};
constexpr Part kDescriptions{HeaderWord::UserCode14, RecordType::UserFunctionDescriptions};
constexpr Part kSignatures{HeaderWord::UserCode15, RecordType::UserFunctionSignatures};
constexpr Part kLibraries{HeaderWord::UserCode16, RecordType::UserFunctionFiles};

std::string get(FileIndex file, Part part, FunctionId function) {
    const RecordId group = fileRecordOf(file, part.word);
    return group ? fg_get_str(group, uint16_t(function)) : std::string();
}

Error put(FileIndex file, Part part, FunctionId function, std::string_view text) {
    if (text.empty() && get(file, part, function).empty()) return Error::None;
    const Result<RecordId> group = fileEnsureRecord(file, part.word);
    if (!group) return group.error();
    const Error error = text.empty() ? fg_delete_item(*group, uint16_t(function))
                                     : fg_put_str(*group, part.type, uint16_t(function), text);
    fileForgetMissingRecord(file, part.word);
    return error;
}

/// The places of the library: spelt from the course's folder, so that a course can move with its
/// libraries, and in full. Functions of any other file, which may go into any course, keep the full path.
Bytes storedLibrary(FileIndex file, const std::string& path) {
    FileAlias places;
    fileListAddSpec(places, fileRefFromPath(path));
    const std::optional<FileRef> course = currentCourseFileRef();
    if (course && file == kCourseFile) fileListAddCurrentFolder(places, *course);
    return fsAliasWrite(places);
}

/// The full path of the library: where the place spelt from the course's folder leads, when the library
/// is there, else where it was. Earlier builds kept the path itself.
std::string libraryOf(ByteView stored) {
    if (!fsAliasIsWritten(stored)) return std::string(textBeforeNul(stored));
    const FileAlias places = fsAliasRead(stored).alias;
    const std::string full = fsAliasItemText(places, AliasItem::Path);
    std::optional<FileRef> preferred = fsAliasResolve(places);
    if (!preferred) return full;
    // From where the course lies now, which is not yet its new name while it is being saved under one.
    if (const std::optional<FileRef> course = rmFileRef(kCourseFile);
        course && !fileRefIsAbsolute(*preferred))
        fileRefResolve(*preferred, *course);
    if (full.empty() || fsExists(*preferred)) return fileRefGetAbsolutePath(*preferred);
    return full;
}

Error putLibrary(FileIndex file, FunctionId function, const std::string& path) {
    const RecordId existing = fileRecordOf(file, kLibraries.word);
    const Bytes kept = existing ? fg_get_item(existing, uint16_t(function)) : Bytes();
    if (path.empty()) {
        if (kept.empty()) return Error::None;
        // The group goes with its last item, and the file must not name it then, or the next group made
        // would be taken for it.
        const Error error = fg_delete_item(existing, uint16_t(function));
        fileForgetMissingRecord(file, kLibraries.word);
        return error;
    }
    const Bytes places = storedLibrary(file, path);
    if (places == kept) return Error::None;
    const Result<RecordId> group = fileEnsureRecord(file, kLibraries.word);
    if (!group) return group.error();
    const Error error = fg_put_item(*group, kLibraries.type, uint16_t(function), places);
    fileForgetMissingRecord(file, kLibraries.word);
    return error;
}

/// Every number in the list, and the name under it.
std::vector<std::pair<FunctionId, std::string>> names(FileIndex file) {
    std::vector<std::pair<FunctionId, std::string>> all;
    const RecordId group = fileRecordOf(file, kNames.word);
    if (!group) return all;
    fg_for_each(group, [&](uint16_t tag, ByteView data) {
        all.emplace_back(FunctionId(tag), std::string(textBeforeNul(data)));
        return true;
    });
    return all;
}

}  // namespace

bool ucdLettersValid(std::string_view result, std::string_view arguments) {
    if (result.size() != 1 || kResultLetters.find(result[0]) == std::string_view::npos) return false;
    return arguments == kNoArguments || std::ranges::all_of(ucdValueLetters(arguments), [](char letter) {
               return kArgumentLetters.find(letter) != std::string_view::npos;
           });
}

std::string_view ucdValueLetters(std::string_view arguments) {
    if (arguments == kNoArguments) return {};
    if (ucdTakesHostRecord(arguments)) arguments.remove_prefix(1);
    return arguments;
}

bool ucdTakesHostRecord(std::string_view arguments) { return arguments.starts_with(kHostRecordLetter); }

FunctionId ucdFindFunction(FileIndex file, std::string_view name) {
    if (name == kRemoved) return FunctionId::None;
    for (const auto& [number, entry] : names(file)) {
        if (strEqualNoCase(entry, name)) return number;
    }
    return FunctionId::None;
}

std::optional<UserFunction> ucdGetFunction(FileIndex file, FunctionId function) {
    UserFunction entry{get(file, kNames, function)};
    if (entry.name.empty() || entry.name == kRemoved) return std::nullopt;
    const std::string signature = get(file, kSignatures, function);
    entry.entry = get(file, kEntries, function);
    entry.result = signature.substr(0, 1);
    entry.arguments = signature.size() > 1 ? signature.substr(1) : std::string();
    entry.description = get(file, kDescriptions, function);
    if (const RecordId libraries = fileRecordOf(file, kLibraries.word))
        entry.library = libraryOf(fg_get_item(libraries, uint16_t(function)));
    return entry;
}

std::vector<FunctionId> ucdFunctions(FileIndex file) {
    std::vector<FunctionId> all;
    for (const auto& [number, name] : names(file)) {
        if (name != kRemoved) all.push_back(number);
    }
    return all;
}

Error ucdSetFunction(FileIndex file, FunctionId function, const UserFunction& with) {
    for (const auto& [part, text] : {std::pair{kNames, std::string_view(with.name)},
                                     {kEntries, with.entry},
                                     {kDescriptions, with.description}}) {
        if (const Error error = put(file, part, function, text); failed(error)) return error;
    }
    if (const Error error = putLibrary(file, function, with.library); failed(error)) return error;
    return put(file, kSignatures, function, with.result + with.arguments);
}

Error ucdStoreLibrariesAnew(FileIndex file) {
    for (const FunctionId function : ucdFunctions(file)) {
        const std::optional<UserFunction> entry = ucdGetFunction(file, function);
        if (!entry || entry->library.empty()) continue;
        if (const Error error = putLibrary(file, function, entry->library); failed(error)) return error;
    }
    return Error::None;
}

Result<FunctionId> ucdAddFunction(FileIndex file, const UserFunction& function) {
    uint16_t number = 0;
    uint16_t highest = 0;
    for (const auto& [used, name] : names(file)) {
        if (name == kRemoved && number == 0) number = uint16_t(used);
        highest = std::max(highest, uint16_t(used));
    }
    if (number == 0) {
        if (highest >= kMaxUserFunction) return Error::OutOfMemory;
        number = uint16_t(highest + 1);
    }
    if (const Error error = ucdSetFunction(file, FunctionId(number), function); failed(error)) {
        // What was stored of it goes again, so that no entry without its letters or library is left.
        (void)ucdSetFunction(file, FunctionId(number), {std::string(kRemoved)});
        return error;
    }
    return FunctionId(number);
}

Result<FunctionId> ucdCopyFunction(FileIndex from, FunctionId function, FileIndex to) {
    const std::optional<UserFunction> entry = ucdGetFunction(from, function);
    if (!entry) return Error::OutOfMemory;
    if (const FunctionId existing = ucdFindFunction(to, entry->name); existing != FunctionId::None)
        return existing;
    return ucdAddFunction(to, *entry);
}

bool ucdRenameCall(std::string& description, std::string_view from, std::string_view to) {
    const size_t call = strStr(description, std::string(from) + '(');
    if (call == kNotFound) return false;
    description.replace(call, from.size(), to);
    return true;
}

void ucdClearFunction(FileIndex file, FunctionId function) {
    const std::optional<UserFunction> cleared = ucdGetFunction(file, function);
    (void)ucdSetFunction(file, function, {std::string(kRemoved)});
    if (!cleared || cleared->library.empty()) return;
    // The library goes with its last function, so that one rebuilt meanwhile is loaded afresh.
    if (!ucdLibraryInUse(file, cleared->library)) ucdUnloadLibrary(cleared->library);
}

bool ucdLibraryInUse(FileIndex file, std::string_view library) {
    return std::ranges::any_of(ucdFunctions(file), [&](FunctionId function) {
        const std::optional<UserFunction> entry = ucdGetFunction(file, function);
        return entry && entry->library == library;
    });
}

}  // namespace loom
