#include "media/import/importer_modules.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <type_traits>
#include <utility>

#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/alerts/trace_log.h"
#include "core/files/code_library.h"
#include "core/files/fs_paths.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "media/import/unreadable_files.h"
#include "platform/system/file_system.h"
#include "platform/system/machine.h"
#include "platform/system/module_blocks.h"
#include "platform/system/paths.h"
#include "platform/system/shared_library.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr int kAllFilesFilter = 6766;
/// A filter entry keeps at most this many extensions of one description.
constexpr size_t kMaxExtensionsPerDescription = 24;
/// Room past each slot that `GetType` fills.
constexpr size_t kSlotSpare = 256;

/// The lists that the current operation loaded, by purpose and version.
using HeldImporters = std::map<std::pair<ImporterPurpose, uint32_t>, std::optional<ImporterList>>;

struct ImporterState {
    ImportTextSink* textSink = nullptr;
    std::optional<int32_t> toldFailure;  ///< Of the import alert, until a caller asks.
    int uses = 0;                        ///< `ImporterUse`s alive.
    HeldImporters held;                  ///< While `uses` is not 0.
    size_t folderLoads = 0;
};

ImporterState state;

std::string_view purposePattern(ImporterPurpose purpose) {
    return purpose == ImporterPurpose::Still ? "*.imp" : "*.imm";
}

template <typename Function>
void bindEntry(const SharedLibrary& library, std::string_view name, Function*& entry, int& found) {
    entry = reinterpret_cast<Function*>(library.find(name));
    if (entry) ++found;
}

/// The text that a module wrote into a slot of the given size, up to its terminator.
std::string slotText(const char* slot, size_t size) { return std::string(slot, strnlen(slot, size)); }

/// Whether a filter can name the type: one without an extension takes no file, a bar would end the field
/// that holds it, and a semicolon the pattern.
bool filterCanName(const ImporterType& type) {
    return !type.extension.empty() && type.description.find('|') == std::string::npos &&
           type.extension.find_first_of("|;") == std::string::npos;
}

std::vector<ImporterType> readTypes(const ImporterModule& module) {
    std::vector<ImporterType> types;
    const uint32_t count = IMPORTER_INFO_TYPE_COUNT(module.info);
    for (uint32_t type = 1; type <= count; ++type) {
        // The slots have room beyond the sizes that the module knows, for one that writes the end of an
        // extension of four characters, or a description past the size it was given; only the slots are read.
        std::array<char, IMPORTER_EXTENSION_SIZE + kSlotSpare> extension{};
        std::array<char, IMPORTER_DESCRIPTION_SIZE + kSlotSpare> description{};
        if (module.entries.getType)
            module.entries.getType(int32_t(type), extension.data(), description.data(),
                                   IMPORTER_DESCRIPTION_SIZE);
        // An extension of four characters fills its slot, and its code is those four.
        types.push_back({slotText(extension.data(), IMPORTER_EXTENSION_SIZE),
                         slotText(description.data(), IMPORTER_DESCRIPTION_SIZE)});
    }
    return types;
}

/// A module of the version, or nothing when it is to be passed over.
std::optional<ImporterModule> loadModule(const FileRef& file, uint32_t version) {
    const Result<SharedLibrary, DllError> library = dllLoadChecked(file);
    if (!library) return std::nullopt;
    ImporterModule module{.library = *library};
    if (impBindEntries(module.library, module.entries) == 0 || !module.entries.getInfo) return std::nullopt;
    module.info = module.entries.getInfo();
    if (IMPORTER_INFO_VERSION(module.info) != version) return std::nullopt;
    return module;
}

/// Searches the folder and loads its modules of the purpose.
std::optional<ImporterList> loadFolder(ImporterPurpose purpose, uint32_t version) {
    ++state.folderLoads;
    const std::string folder = moduleFolder(ModuleFolder::Modules);
    const Result<std::vector<FolderEntry>> entries = listFolder(folder, purposePattern(purpose));
    if (!entries) return std::nullopt;
    ImporterList list;
    for (const FolderEntry& entry : *entries) {
        if (entry.status.isFolder) continue;
        std::optional<ImporterModule> module = loadModule(fileRefFromPath(folder + entry.name), version);
        if (!module) continue;
        if (IMPORTER_INFO_TYPE_COUNT(module->info) == 0) return std::nullopt;
        // Only a module with all three movie entries is used for movies.
        if (purpose == ImporterPurpose::Movie && !module->importsMovies()) continue;
        module->types = readTypes(*module);
        list.insert(list.begin(), std::move(*module));
    }
    return list;
}

}  // namespace

ImporterList impLoadImporters(ImporterPurpose purpose, uint32_t version) {
    return impTryLoadImporters(purpose, version).value_or(ImporterList());
}

std::optional<ImporterList> impTryLoadImporters(ImporterPurpose purpose, uint32_t version) {
    if (state.uses == 0) return loadFolder(purpose, version);
    const auto [held, added] = state.held.try_emplace({purpose, version});
    if (added) held->second = loadFolder(purpose, version);
    return held->second;
}

ImporterUse::ImporterUse() { ++state.uses; }

ImporterUse::~ImporterUse() {
    if (--state.uses == 0) state.held.clear();
}

size_t impFolderLoadsForTesting() { return state.folderLoads; }

bool impModuleFilesExist(ImporterPurpose purpose) {
    const Result<std::vector<FolderEntry>> entries =
        listFolder(moduleFolder(ModuleFolder::Modules), purposePattern(purpose));
    return entries &&
           std::ranges::any_of(*entries, [](const FolderEntry& entry) { return !entry.status.isFolder; });
}

int impBindEntries(const SharedLibrary& library, ImporterEntries& entries) {
    int found = 0;
    bindEntry(library, "GetInfo", entries.getInfo, found);
    bindEntry(library, "GetType", entries.getType, found);
    bindEntry(library, "GetError", entries.getError, found);
    bindEntry(library, "ImportFile", entries.importFile, found);
    bindEntry(library, "ImportHand", entries.importHand, found);
    bindEntry(library, "OpenMovie", entries.openMovie, found);
    bindEntry(library, "NextMovieFrame", entries.nextMovieFrame, found);
    bindEntry(library, "CloseMovie", entries.closeMovie, found);
    bindEntry(library, "StreamOpen", entries.streamOpen, found);
    bindEntry(library, "StreamInfo", entries.streamInfo, found);
    bindEntry(library, "StreamRead", entries.streamRead, found);
    bindEntry(library, "StreamClose", entries.streamClose, found);
    return found;
}

const ImporterModule* impFindImporter(const ImporterList& list, const FileRef& file) {
    return impFindImporter(list, fileRefGetWholeExtension(file));
}

const ImporterType* impTypeOf(const ImporterModule& module, std::string_view extension) {
    if (extension.empty()) return nullptr;
    const uint32_t code = fileExtCode(extension);
    const auto type = std::ranges::find_if(module.types, [code](const ImporterType& each) {
        return !each.extension.empty() && fileExtCode(each.extension) == code;
    });
    return type == module.types.end() ? nullptr : &*type;
}

const ImporterModule* impFindImporter(const ImporterList& list, std::string_view extension) {
    const auto module = std::ranges::find_if(
        list, [extension](const ImporterModule& each) { return impTypeOf(each, extension) != nullptr; });
    return module == list.end() ? nullptr : &*module;
}

std::string impBuildFilter(const ImporterList& list, size_t size, bool withAllFiles) {
    // Descriptions in the order of their bytes, each with its extensions in the order they were found.
    std::map<std::string, std::vector<std::string>> byDescription;
    for (const ImporterModule& module : list)
        for (const ImporterType& type : module.types) {
            if (!filterCanName(type)) continue;
            std::vector<std::string>& extensions = byDescription[type.description];
            if (extensions.size() < kMaxExtensionsPerDescription) extensions.push_back(type.extension);
        }
    // The text ends within the size, after "All files" when asked, and every entry in it is whole: one that
    // does not fit keeps the patterns that do and is the last, so that what is joined after it still reads.
    const std::string allFiles = withAllFiles ? impAllFilesFilter() : std::string();
    const size_t room = size > allFiles.size() ? size - 1 - allFiles.size() : 0;
    std::string filter;
    for (const auto& [description, extensions] : byDescription) {
        std::string entry = description + "|";
        size_t written = 0;
        for (const std::string& extension : extensions) {
            const std::string pattern = (written == 0 ? "*." : ";*.") + extension;
            if (filter.size() + entry.size() + pattern.size() + 1 > room) break;
            entry += pattern;
            ++written;
        }
        if (written == 0) break;
        filter += entry + "|";
        if (written < extensions.size()) break;
    }
    if (withAllFiles && filter.size() + allFiles.size() < size) filter += allFiles;
    return filter;
}

std::string impAllFilesFilter() { return strLoadText(kAllFilesFilter); }

FilterPattern impFilterToPattern(std::string_view filter, std::string_view title, size_t size) {
    FilterPattern pattern{.text = std::string(title) + "|"};
    // The filter alternates descriptions and patterns: the patterns are every second field.
    size_t start = 0;
    bool isPatternField = false;
    std::string joined;
    while (start < filter.size()) {
        const size_t end = std::min(filter.find('|', start), filter.size());
        if (isPatternField) {
            const std::string_view field = filter.substr(start, end - start);
            const size_t needed = joined.size() + (joined.empty() ? 0 : 1) + field.size();
            if (pattern.text.size() + needed + 1 >= size) {
                pattern.complete = false;
                break;
            }
            joined += (joined.empty() ? "" : ";") + std::string(field);
            ++pattern.count;
        }
        isPatternField = !isPatternField;
        start = end + 1;
    }
    pattern.text += joined + "|";
    if (pattern.text.size() >= size) pattern.text.resize(size ? size - 1 : 0);
    return pattern;
}

bool impExtensionMatches(const FileRef& file, std::string_view patterns) {
    return impExtensionMatches(fileRefGetWholeExtension(file), patterns);
}

bool impExtensionMatches(std::string_view extension, std::string_view patterns) {
    const std::string wanted = "*." + textToLower(extension);
    for (size_t at = patterns.find(wanted); at != std::string_view::npos;
         at = patterns.find(wanted, at + 1)) {
        const size_t after = at + wanted.size();
        if (after < patterns.size() && (patterns[after] == '|' || patterns[after] == ';')) return true;
    }
    return false;
}

void impSetTextSink(ImportTextSink* sink) { state.textSink = sink; }

namespace {

/// The step that the host gives every module; no module of ours reads it.
constexpr int16_t kImportStep = 2000;

/// The host's side of one `ImportFile` call: the context that the module sees, and what lies behind it.
struct HostContext {
    ImportContext context;
    IconId target;
    bool placesFiles = true;
    bool placed = false;
};
static_assert(std::is_standard_layout_v<HostContext>, "the module's context leads the host's record");

/// The context of the ImportFile call under way; a module's call through any other is refused.
HostContext* liveContext = nullptr;

intptr_t hostCallback(ImportContext* context, uint16_t operation, intptr_t a, intptr_t b) noexcept {
    if (!state.textSink || !liveContext || context != &liveContext->context)
        return operation == IMPORTER_IMPORT_FILE ? IMPORTER_READ_FAILED : 0;
    HostContext& host = *liveContext;
    if (operation == IMPORTER_IMPORT_FILE && !host.placesFiles) return IMPORTER_READ_FAILED;
    const intptr_t answer =
        state.textSink->operate({.target = host.target,
                                 .operation = operation,
                                 .a = a,
                                 .b = b,
                                 .bracesAreExpressions = context->bracesAreExpressions != 0},
                                host.placed);
    context->text = state.textSink->openText();
    return answer;
}

bool alwaysReported(int32_t result) {
    return result == IMPORTER_WRONG_CONTENTS || result == IMPORTER_OUT_OF_MEMORY;
}

}  // namespace

ImportAnswer impImportFile(const ImporterList& list, const FileRef& file, ImportOutput& output,
                           const ImportRequest& request) {
    ImportSource source{.file = file, .extension = fileRefGetWholeExtension(file)};
    if (const ImporterModule* module = impFindImporter(list, source.extension)) source.module = *module;
    return impImportFile(source, output, request);
}

ImportAnswer impImportFile(const ImportSource& source, ImportOutput& output, const ImportRequest& request) {
    const FileRef& file = source.file;
    const ImporterModule* module = source.module ? &*source.module : nullptr;
    const std::string displayName = fileRefGetPart(file, FileRefPart::Name);
    if (!module || !module->entries.importFile) {
        if (request.reportFailures) {
            alertShow(Alert::ImportFailed, ImportFailedMessage::NoImporter, displayName);
            state.toldFailure = IMPORTER_NO_IMPORTER;
        }
        return {.result = IMPORTER_NO_IMPORTER, .told = request.reportFailures};
    }
    HostContext host{.context = {.callback = hostCallback,
                                 .target = int32_t(request.target.bits()),
                                 .text = nullptr,
                                 .reserved = 0,
                                 .step = kImportStep,
                                 .bracesAreExpressions = 0},
                     .target = request.target,
                     .placesFiles = request.placesFiles};
    const std::optional<std::string> hostPath = pathToHost(fileRefGetAbsolutePath(file));
    if (!hostPath) return {.result = IMPORTER_OPEN_FAILED};
    HostContext* const outer = std::exchange(liveContext, &host);
    int32_t result = module->entries.importFile(hostPath->c_str(), &output, &host.context);
    liveContext = outer;
    if (state.textSink) state.textSink->finish();
    // Once the host has placed the whole file, the file is imported: a failure that the module answers
    // after that takes nothing back out of the piece, and the author is not told that what shows failed.
    if (host.placed && result != IMPORTER_OK) {
        static_cast<void>(sysTraceWrite("Import", fmtPrintf("%s: the importer answered %d after the file was "
                                                            "placed",
                                                            displayName, result)));
        result = IMPORTER_OK;
    }
    const bool told = alwaysReported(result) || (result == IMPORTER_READ_FAILED && request.reportFailures);
    if (told) {
        alertShow(Alert::ImportFailed, impFailureMessage(result, source), displayName);
        state.toldFailure = result;
    }
    return {.result = result, .placed = host.placed, .told = told};
}

bool impTellModuleFailure(const ImportSource& source, int32_t result) {
    ImportFailedMessage message = ImportFailedMessage::Unreadable;
    switch (result) {
    case IMPORTER_DISK_FULL:
    case IMPORTER_OPEN_FAILED:
    case IMPORTER_BAD_ARGUMENT:
    case IMPORTER_PICTURE_FAILED: message = ImportFailedMessage(result); break;
    case IMPORTER_CANNOT_INTERPRET: break;
    default: return false;
    }
    alertShow(Alert::ImportFailed, message, fileRefGetPart(source.file, FileRefPart::Name));
    state.toldFailure = result;
    return true;
}

std::optional<int32_t> impTakeToldFailure() { return std::exchange(state.toldFailure, std::nullopt); }

std::optional<Bytes> impOutputPicture(const ImportOutput& output) {
    if (!output.picture || output.pictureSize <= 0) return std::nullopt;
    const auto size = size_t(output.pictureSize);
    if (const std::optional<size_t> room = moduleBlockRoom(output.picture)) {
        if (size > *room) return std::nullopt;
        const auto* bytes = static_cast<const uint8_t*>(output.picture);
        return Bytes(bytes, bytes + size);
    }
    // The size that the module gives is not trusted before its memory is seen to hold as much, so that a
    // damaged one takes no room of the program's for bytes that are not there.
    if (!moduleBytesReadable(output.picture, size)) return std::nullopt;
    Bytes bytes(size);
    if (!readModuleBytes(output.picture, bytes.data(), size)) return std::nullopt;
    return bytes;
}

void impFreeOutput(ImportOutput& output) {
    moduleBlockFree(output.picture);
    output = {};
}

Error impErrorToCode(int32_t importerResult) {
    switch (importerResult) {
    case IMPORTER_OK: return Error::None;
    case IMPORTER_READ_FAILED: return Error::Cancelled;
    case IMPORTER_WRONG_CONTENTS: return Error::BadData;
    case IMPORTER_OUT_OF_MEMORY: return Error::OutOfMemory;
    case IMPORTER_NO_IMPORTER: return Error::FileNotFound;
    case IMPORTER_DISK_FULL: return Error::DiskFull;
    case IMPORTER_OPEN_FAILED: return Error::OpenFailed;
    case IMPORTER_BAD_ARGUMENT: return Error::WrongKind;
    case IMPORTER_PICTURE_FAILED: return Error::BadData;
    case IMPORTER_CANNOT_INTERPRET: return Error::ImageNotInterpreted;
    case IMPORTER_INTERNAL_FAILURE: return Error::ImporterFailed;
    case IMPORTER_CANCELLED: return Error::SaveCancelled;
    default: return Error::UnknownImportFormat;
    }
}

}  // namespace loom

// The block goes with the module that asks for it, which the return address lies in.
extern "C" void* courseloom_importer_allocate(uint32_t size) noexcept {
    return loom::moduleBlockNew(size, __builtin_return_address(0));
}
