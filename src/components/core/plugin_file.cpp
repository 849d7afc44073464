#include "components/core/plugin_file.h"

#include <algorithm>
#include <cstring>

#include "components/core/core_state.h"
#include "components/host/host_calls.h"
#include "components/registry/registry.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

// A module that answers no terminator within this many entries has handed over something else.
constexpr size_t kMostClassInfoEntries = 4096;

/// Loads with the module's own folder current, so that what it opens by a relative name while it loads is
/// found beside it; the folder that was current is current again afterwards.
Result<SharedLibrary> loadBesideItself(const std::string& path) {
    const std::string before = currentFolder();
    const size_t separator = findLastPathSeparator(path);
    const bool moved =
        separator != std::string::npos && setCurrentFolder(path.substr(0, separator + 1)) == Error::None;
    Result<SharedLibrary> library = SharedLibrary::load(path);
    if (moved && !before.empty()) (void)setCurrentFolder(before);
    return library;
}

/// A module's failing answer gives no object, whatever it left in `out`: that is neither used nor released.
KovResult answered(KovResult result, void** out) {
    if (result != KOV_OK) *out = nullptr;
    return result;
}

template <typename Fn>
bool bindEntry(const SharedLibrary& library, const char* name, Fn& entry) {
    entry = reinterpret_cast<Fn>(library.find(name));
    return entry != nullptr;
}

}  // namespace

bool isEndOfClassInfo(const KovClassInfo& entry) {
    const KovGuid zero{};
    return entry.classId == zero && entry.interfaceId == zero;
}

std::optional<std::vector<KovClassInfo>> parseClassInfo(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size % sizeof(KovClassInfo) != 0) return std::nullopt;
    std::vector<KovClassInfo> entries(size / sizeof(KovClassInfo));
    std::memcpy(entries.data(), data, size);
    if (!isEndOfClassInfo(entries.back())) return std::nullopt;
    entries.pop_back();
    for (const KovClassInfo& entry : entries)
        if (isEndOfClassInfo(entry)) return std::nullopt;
    return entries;
}

std::vector<uint8_t> classInfoBytes(const std::vector<KovClassInfo>& entries) {
    std::vector<uint8_t> bytes((entries.size() + 1) * sizeof(KovClassInfo), 0);
    std::memcpy(bytes.data(), entries.data(), entries.size() * sizeof(KovClassInfo));
    return bytes;
}

PluginFile::PluginFile(KovCore& core, std::string path) : core_(core), path_(std::move(path)) {}

PluginFile::PluginFile(KovCore& core, const ModuleEntries& hostEntries)
    : core_(core), entries_(hostEntries) {}

KovResult PluginFile::bind() {
    if (isLoaded()) return KOV_OK;
    if (library_) {
        markedUnloaded_ = false;
        return KOV_OK;
    }
    Result<SharedLibrary> library = loadBesideItself(path_);
    if (!library) return KOV_E_LOAD_FAILED;
    ModuleEntries entries;
    if (!bindEntry(*library, "DllGetClassObject", entries.getClassObject) ||
        !bindEntry(*library, "DllGetInterface", entries.getInterface) ||
        !bindEntry(*library, "DllGetClassForm", entries.getClassForm) ||
        !bindEntry(*library, "DllCanUnloadNow", entries.canUnloadNow) ||
        !bindEntry(*library, "DllGetClassInfo", entries.getClassInfo))
        return KOV_E_NO_ENTRY_POINT;
    entries_ = entries;
    library_ = std::move(*library);
    ++core_.loadedModules;
    return KOV_OK;
}

KovResult PluginFile::bindForCall() { return bind() == KOV_OK ? KOV_OK : KOV_E_NOT_LOADED; }

KovResult PluginFile::canUnloadNow() const {
    if (locks_ > 0) return KOV_E_CANNOT_UNLOAD;
    if (!isLoaded()) return KOV_OK;
    if (loadOptions_ & int32_t(LoadOption::NeverUnload)) return KOV_E_CANNOT_UNLOAD;
    if (!entries_.canUnloadNow) return KOV_E_CANNOT_UNLOAD;
    return kovCallPlugin([&] { return entries_.canUnloadNow(); });
}

KovResult PluginFile::getClassForm(const KovGuid& classId, int32_t* size, KovInstanceInit* init,
                                   KovInstanceTerm* term) {
    // A failing answer gives no form, whatever the module left in it.
    const auto none = [&](KovResult result) {
        if (result != KOV_OK) {
            *size = 0;
            *init = nullptr;
            *term = nullptr;
        }
        return result;
    };
    if (const KovResult bound = bindForCall(); bound != KOV_OK) return none(bound);
    return none(kovCallPlugin([&] { return entries_.getClassForm(&classId, size, init, term); }));
}

KovResult PluginFile::getClassObject(const KovGuid& classId, const KovGuid& iid, void** out) {
    *out = nullptr;
    if (const KovResult bound = bindForCall(); bound != KOV_OK) return bound;
    return answered(kovCallPlugin([&] { return entries_.getClassObject(&classId, &iid, out); }), out);
}

KovResult PluginFile::getInterface(KovInstance* instance, const KovGuid& classId, const KovGuid& iid,
                                   void** out) {
    *out = nullptr;
    if (const KovResult bound = bindForCall(); bound != KOV_OK) return bound;
    return answered(kovCallPlugin([&] { return entries_.getInterface(instance, &classId, &iid, out); }), out);
}

KovResult PluginFile::classInfo(KovDictionary* classDict, const std::vector<KovClassInfo>** out) {
    *out = nullptr;
    if (!classInfo_ && classDict) {
        if (const DictValue* stored = dictFind(classDict, regkey::kClassInfo)) {
            classInfo_ = parseClassInfo(stored->bytes.data(), stored->bytes.size());
            dictRemove(classDict, regkey::kClassInfo);
        }
    }
    if (!classInfo_) {
        if (const KovResult bound = bind(); bound != KOV_OK) return bound;
        KovClassInfo* block = nullptr;
        const KovResult given = kovCallPlugin([&] { return entries_.getClassInfo(core_.allocator, &block); });
        if (given != KOV_OK || !block) return given != KOV_OK ? given : KOV_E_BAD_ARGUMENT;
        // The block must be one the module took from our allocator, and is read no further than it holds.
        const std::optional<size_t> room = allocatorBlockSize(core_.allocator, block);
        if (!room) return KOV_E_BAD_ARGUMENT;
        const size_t most = std::min(kMostClassInfoEntries, *room / sizeof(KovClassInfo));
        std::vector<KovClassInfo> entries;
        size_t index = 0;
        while (index < most && !isEndOfClassInfo(block[index])) entries.push_back(block[index++]);
        core_.allocator->vtbl->Free(core_.allocator, block);
        if (index == most) return KOV_E_BAD_ARGUMENT;
        classInfo_ = std::move(entries);
    }
    *out = &*classInfo_;
    return KOV_OK;
}

KovResult PluginFile::saveClassInfo(KovDictionary* classDict) const {
    if (!classInfo_ || !classDict) return KOV_E_OUT_OF_MEMORY;
    const std::vector<uint8_t> bytes = classInfoBytes(*classInfo_);
    return dictSet(classDict, KOV_DICT_BYTES, bytes.data(), bytes.size(), regkey::kClassInfo);
}

void* PluginFile::moduleAddress() const {
    return library_ ? reinterpret_cast<void*>(entries_.getClassObject) : nullptr;
}

KovResult PluginFile::setLoadOptions(int32_t options) {
    loadOptions_ = options;
    return options & int32_t(LoadOption::LoadAtOnce) ? bind() : KOV_OK;
}

}  // namespace loom
