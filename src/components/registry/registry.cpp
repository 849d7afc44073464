#include "components/registry/registry.h"

#include <cstring>

#include "components/core/core_state.h"
#include "components/host/host_calls.h"
#include "components/registry/folder_walk.h"
#include "components/registry/registrations.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr int32_t kFolderCapacity = 1;
constexpr int32_t kFileCapacity = 6;
constexpr int32_t kClassCapacity = 4;
constexpr int32_t kRegistrationCapacity = 6;

// An instance that wants to know the registration it was made for.
KovResult tellRegistration(void* object, KovDictionary* reg) {
    auto* unknown = static_cast<KovUnknown*>(object);
    KovPtr<KovRegistrationAware> aware =
        KovPtr<KovUnknown>::share(unknown).query<KovRegistrationAware>(IID_KovRegistrationAware);
    if (!aware) return KOV_OK;
    return kovCallPlugin([&] { return aware->SetRegistration(aware.get(), reg); });
}

/// A value of a fixed size by its key; none when absent or of another type.
template <typename T>
std::optional<T> fixedValue(KovDictionary* dict, std::string_view key, int type) {
    const DictValue* value = dictFind(dict, key);
    if (!value || value->type != type || value->bytes.size() != sizeof(T)) return std::nullopt;
    T fixed;
    std::memcpy(&fixed, value->bytes.data(), sizeof fixed);
    return fixed;
}

std::optional<KovGuid> guidValue(KovDictionary* dict, std::string_view key) {
    return fixedValue<KovGuid>(dict, key, KOV_DICT_GUID);
}

std::optional<int64_t> timeValue(KovDictionary* dict, std::string_view key) {
    return fixedValue<int64_t>(dict, key, KOV_DICT_TIME);
}

bool flagValue(KovDictionary* dict, std::string_view key) {
    const DictValue* value = dictFind(dict, key);
    return value && value->type == KOV_DICT_FLAG && !value->bytes.empty() && value->bytes[0] != 0;
}

void setTime(KovDictionary* dict, std::string_view key, int64_t value) {
    (void)dictSet(dict, KOV_DICT_TIME, &value, sizeof value, key);
}

void describeFile(RegFile& file, const FileStatus& status) {
    (void)dictSetText(file.dict.get(), regkey::kFileName, file.name);
    setTime(file.dict.get(), regkey::kDate, status.modified);
    setTime(file.dict.get(), regkey::kFileSize, status.size);
    const int32_t osType = 0;
    (void)dictSet(file.dict.get(), KOV_DICT_INT32, &osType, sizeof osType, regkey::kOsType);
}

// The method table that plug-ins call.

Registry& self(KovRegistry* registry) { return *Registry::from(registry); }

KovResult regQuery(KovRegistry* registry, const KovGuid* iid, void** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    if (!iid || !(*iid == IID_IUnknown || *iid == IID_KovRegistry)) return KOV_E_NO_INTERFACE;
    self(registry).addRef();
    *out = registry;
    return KOV_OK;
}

int32_t regAddRef(KovRegistry* registry) { return self(registry).addRef(); }
int32_t regRelease(KovRegistry* registry) { return self(registry).release(); }

KovResult regForEachFile(KovRegistry* registry, KovFileFn fn, void* user) {
    if (!fn) return KOV_E_BAD_ARGUMENT;
    Registry& r = self(registry);
    const Registry::WalkScope walking(r);
    for (const auto& folder : r.folders())
        for (const auto& file : folder->files) {
            const std::string path = r.fullPath(*file);
            const int64_t time = timeValue(file->dict.get(), regkey::kDate).value_or(0);
            const int32_t kind = kovRegInt(file->dict.get(), regkey::kOsType).value_or(0);
            const KovResult result = fn(file->dict.get(), file->name.empty() ? nullptr : path.c_str(),
                                        uint32_t(uint64_t(time)), uint32_t(uint64_t(time) >> 32), kind, user);
            if (result != KOV_OK) return result;
        }
    return KOV_OK;
}

KovResult regForEachClass(KovRegistry* registry, KovClassFn fn, void* user) {
    if (!fn) return KOV_E_BAD_ARGUMENT;
    const Registry::WalkScope walking(self(registry));
    for (const auto& folder : self(registry).folders())
        for (const auto& file : folder->files)
            for (const auto& regClass : file->classes)
                if (const KovResult result = fn(regClass->dict.get(), user); result != KOV_OK) return result;
    return KOV_OK;
}

KovResult regForEachRegistration(KovRegistry* registry, KovRegistrationFn fn, void* user) {
    if (!fn) return KOV_E_BAD_ARGUMENT;
    const Registry::WalkScope walking(self(registry));
    for (const auto& folder : self(registry).folders())
        for (const auto& file : folder->files)
            for (const auto& regClass : file->classes)
                for (const auto& reg : regClass->registrations) {
                    const KovGuid classId = guidValue(reg.get(), regkey::kClassId).value_or(KovGuid{});
                    const KovGuid iid = guidValue(reg.get(), regkey::kInterfaceId).value_or(KovGuid{});
                    if (const KovResult result = fn(reg.get(), &classId, &iid, user); result != KOV_OK)
                        return result;
                }
    return KOV_OK;
}

KovResult regSetAlwaysRegister(KovRegistry* registry, KovDictionary* classDict) {
    return self(registry).setAlwaysRegister(classDict);
}

KovResult regAddRegistration(KovRegistry* registry, KovDictionary* classDict, const KovGuid* classId,
                             const KovGuid* iid, KovDictionary** out) {
    if (out) *out = nullptr;
    if (!classId || !iid) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY,
                     [&] { return self(registry).addRegistration(classDict, *classId, *iid, out); });
}

KovResult regGetInstance(KovRegistry* registry, KovDictionary* reg, const KovGuid* iid, void** out) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).getInstance(reg, iid, out); });
}

KovResult regCreateInstance(KovRegistry* registry, KovDictionary* reg, const KovGuid* iid, void** out) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).createInstance(reg, iid, out); });
}

KovResult regScanFolder(KovRegistry* registry, const char* path, int32_t depth, KovScanFn fn, void* user) {
    if (!path || !fn) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).scanFolder(path, depth, fn, user); });
}

KovResult regEntryFileName(KovRegistry* registry, KovDictionary* fileDict, char* buffer, int32_t size) {
    if (!buffer || size < 1) return KOV_E_BAD_ARGUMENT;
    buffer[0] = 0;
    const RegFile* file = self(registry).fileOf(fileDict);
    if (!file) return KOV_E_BAD_ARGUMENT;
    const std::string path = self(registry).fullPath(*file);
    if (path.size() + 1 > size_t(size)) return KOV_E_WRONG_SIZE;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return KOV_OK;
}

// The bookkeeping of a start, as the core does it. A plug-in holds no key table, module object or core of
// its own: the registry's own are meant, and anything else is refused.

std::optional<std::string> programPath(const char* path) {
    if (!path || !*path) return std::nullopt;
    return std::string(path);
}

KovResult regRead(KovRegistry* registry, const char* path, ::KovKeyTable*) {
    const std::optional<std::string> file = programPath(path);
    if (!file) return KOV_E_BAD_ARGUMENT;
    if (self(registry).isWalking()) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).read(*file); });
}

KovResult regWrite(KovRegistry* registry, const char* path, ::KovKeyTable*) {
    const std::optional<std::string> file = programPath(path);
    if (!file) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).write(*file); });
}

KovResult regRebuildIndex(KovRegistry* registry) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).rebuildIndex(), KOV_OK; });
}

KovResult regAddFile(KovRegistry* registry, const char* path, uint32_t timeLow, uint32_t timeHigh,
                     int32_t osType, KovDictionary** out) {
    if (out) *out = nullptr;
    Registry& r = self(registry);
    if (!r.isIndexed() || r.isWalking()) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::string file = programPath(path).value_or(std::string());
        const FileStatus status{.modified = int64_t(uint64_t(timeHigh) << 32 | timeLow)};
        RegFile* added = r.addFile(file, status);
        (void)dictSet(added->dict.get(), KOV_DICT_INT32, &osType, sizeof osType, regkey::kOsType);
        if (out) *out = added->dict.get();
        return KOV_OK;
    });
}

KovResult regRemoveFile(KovRegistry* registry, const char* path) {
    const std::optional<std::string> file = programPath(path);
    if (!file) return KOV_E_NOT_FOUND;
    if (self(registry).isWalking()) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).removeFile(*file); });
}

KovResult regAddClassOf(KovRegistry* registry, KovDictionary* fileDict, ::KovPluginFile* module,
                        KovDictionary** out) {
    if (out) *out = nullptr;
    RegFile* file = self(registry).fileOf(fileDict);
    if (!file || module) return KOV_E_BAD_ARGUMENT;
    if (self(registry).isWalking()) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        RegClass* added = self(registry).addClass(*file, nullptr);
        if (out) *out = added->dict.get();
        return KOV_OK;
    });
}

KovResult regRegisterFilesOf(KovRegistry* registry, ::KovCoreContext* core) {
    if (core && reinterpret_cast<KovCore*>(core) != &self(registry).core()) return KOV_E_BAD_ARGUMENT;
    if (self(registry).isWalking()) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).registerFiles(), KOV_OK; });
}

KovResult regCallRegister(KovRegistry* registry, KovDictionary* classDict, const KovGuid* classId) {
    if (!classId) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).callRegister(classDict, *classId); });
}

KovResult regApplyLoadOptions(KovRegistry* registry) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).applyLoadOptions(), KOV_OK; });
}

constexpr KovRegistryVtbl kRegistryMethods = {
    regQuery,
    regAddRef,
    regRelease,
    regForEachFile,
    regForEachClass,
    regForEachRegistration,
    regSetAlwaysRegister,
    regAddRegistration,
    regGetInstance,
    regCreateInstance,
    regScanFolder,
    regEntryFileName,
    regRead,
    regWrite,
    regRebuildIndex,
    regAddFile,
    regRemoveFile,
    regAddClassOf,
    regRegisterFilesOf,
    regCallRegister,
    regApplyLoadOptions,
};

}  // namespace

Registry::Registry(KovCore& core, KeyTable& keys)
    : core_(core), keys_(keys), face_{{&kRegistryMethods}, this} {}

Registry::~Registry() { clear(); }

Registry* Registry::from(KovRegistry* registry) { return reinterpret_cast<Face*>(registry)->owner; }

void Registry::clear() {
    for (auto& folder : folders_)
        for (auto& file : folder->files) dropClasses(*file);
    folders_.clear();
    index_.clear();
    files_.clear();
    classes_.clear();
}

std::string Registry::indexKey(std::string_view path) const { return textToUpper(path); }

std::string Registry::fullPath(const RegFile& file) const {
    return file.name.empty() || !file.folder ? std::string() : file.folder->dirSpec + file.name;
}

RegFile* Registry::fileOf(KovDictionary* fileDict) const {
    const auto at = files_.find(fileDict);
    return at == files_.end() ? nullptr : at->second;
}

RegClass* Registry::classOf(KovDictionary* classDict) const {
    const auto at = classes_.find(classDict);
    return at == classes_.end() ? nullptr : at->second;
}

RegFolder& Registry::folderFor(std::string_view dirSpec) {
    for (auto& folder : folders_)
        if (folder->dirSpec == dirSpec) return *folder;
    auto folder = std::make_unique<RegFolder>();
    folder->dict = newDictionary(keys_, kFolderCapacity);
    folder->dirSpec = dirSpec;
    if (!dirSpec.empty()) {
        const std::string spec(dirSpec);
        (void)dictSet(folder->dict.get(), KOV_DICT_BYTES, spec.c_str(), spec.size() + 1, regkey::kDirSpec);
    }
    folders_.push_back(std::move(folder));
    return *folders_.back();
}

void Registry::indexFile(RegFile& file, const std::string& dirSpec) {
    files_[file.dict.get()] = &file;
    if (!file.name.empty()) index_[indexKey(dirSpec + file.name)] = &file;
}

RegFile* Registry::addFile(const std::string& path, const FileStatus& status) {
    if (!path.empty()) {
        const auto known = index_.find(indexKey(path));
        if (known != index_.end()) {
            RegFile& file = *known->second;
            const bool changed = timeValue(file.dict.get(), regkey::kDate) != status.modified ||
                                 timeValue(file.dict.get(), regkey::kFileSize) != status.size;
            if (changed) {
                dropClasses(file);
                describeFile(file, status);
            }
            file.seen = true;
            return &file;
        }
    }
    const size_t split = path.empty() ? 0 : findLastPathSeparator(path) + 1;
    RegFolder& folder = folderFor(std::string_view(path).substr(0, split));
    auto file = std::make_unique<RegFile>();
    file->dict = newDictionary(keys_, kFileCapacity);
    file->folder = &folder;
    file->name = path.substr(split);
    file->seen = true;
    describeFile(*file, status);
    folder.files.push_back(std::move(file));
    indexFile(*folder.files.back(), folder.dirSpec);
    return folder.files.back().get();
}

RegClass* Registry::addClass(RegFile& file, PluginFile* plugin) {
    auto regClass = std::make_unique<RegClass>();
    regClass->dict = newDictionary(keys_, kClassCapacity);
    regClass->file = plugin;
    if (plugin) plugin->setClassDict(regClass->dict.get());
    classes_[regClass->dict.get()] = regClass.get();
    file.classes.push_back(std::move(regClass));
    return file.classes.back().get();
}

void Registry::dropClasses(RegFile& file) {
    for (auto& regClass : file.classes) {
        for (auto& reg : regClass->registrations) dictDropObjects(reg.get());
        regClass->registrations.clear();
        if (regClass->file) regClass->file->setClassDict(nullptr);
        classes_.erase(regClass->dict.get());
    }
    file.classes.clear();
    dictClear(file.dict.get());
}

KovResult Registry::addRegistration(KovDictionary* classDict, const KovGuid& classId, const KovGuid& iid,
                                    KovDictionary** out) {
    RegClass* regClass = classOf(classDict);
    if (!regClass || !regClass->file) return KOV_E_BAD_ARGUMENT;
    KovPtr<KovDictionary> reg = newDictionary(keys_, kRegistrationCapacity);
    (void)dictSet(reg.get(), KOV_DICT_GUID, &classId, sizeof classId, regkey::kClassId);
    (void)dictSet(reg.get(), KOV_DICT_GUID, &iid, sizeof iid, regkey::kInterfaceId);
    if (out) *out = reg.get();
    regClass->registrations.push_back(std::move(reg));
    return KOV_OK;
}

KovResult Registry::setAlwaysRegister(KovDictionary* classDict) {
    RegClass* regClass = classOf(classDict);
    if (!regClass || !regClass->file) return KOV_E_BAD_ARGUMENT;
    return dictSetFlag(classDict, regkey::kAlwaysRegister, true);
}

void Registry::rebuildIndex() {
    index_.clear();
    for (auto& folder : folders_)
        for (auto& file : folder->files) indexFile(*file, folder->dirSpec);
    indexed_ = true;
}

KovResult Registry::removeFile(std::string_view path) {
    if (!indexed_) return KOV_E_WRONG_STATE;
    const auto known = index_.find(indexKey(path));
    if (known == index_.end()) return KOV_E_NOT_FOUND;
    RegFile* file = known->second;
    index_.erase(known);
    dropClasses(*file);
    files_.erase(file->dict.get());
    std::erase_if(file->folder->files,
                  [&](const std::unique_ptr<RegFile>& entry) { return entry.get() == file; });
    return KOV_OK;
}

void Registry::registerFiles() {
    index_.clear();
    indexed_ = false;
    for (auto& folder : folders_) {
        std::erase_if(folder->files, [&](std::unique_ptr<RegFile>& file) {
            if (file->seen) return false;
            dropClasses(*file);
            files_.erase(file->dict.get());
            return true;
        });
        for (auto& file : folder->files) {
            const std::string path = fullPath(*file);
            if (!flagValue(file->dict.get(), regkey::kEntriesAdded)) {
                if (isPluginFileName(file->name)) addClass(*file, nullptr);
                (void)dictSetFlag(file->dict.get(), regkey::kEntriesAdded, true);
            }
            for (auto& regClass : file->classes) {
                if (!path.empty() && !regClass->file) {
                    regClass->file = coreAddFile(core_, path);
                    regClass->file->setClassDict(regClass->dict.get());
                }
                if (flagValue(regClass->dict.get(), regkey::kAlwaysRegister) && !regClass->calledThisRun) {
                    for (auto& reg : regClass->registrations) dictDropObjects(reg.get());
                    regClass->registrations.clear();
                }
                regClass->needsRegistration = regClass->registrations.empty();
            }
        }
    }
}

KovResult Registry::callRegister(KovDictionary* classDict, const KovGuid& classId) {
    RegClass* regClass = classOf(classDict);
    if (!regClass) return KOV_E_BAD_ARGUMENT;
    if (!regClass->needsRegistration) return KOV_OK;
    KovPtr<KovRegister> registrar;
    KovResult result = kovCreateInstance(&core_, classId, IID_KovRegister, registrar.out());
    if (result == KOV_OK)
        result = kovCallPlugin([&] { return registrar->Register(registrar.get(), face(), classDict); });
    registrar.reset();
    if (result != KOV_OK) {
        for (auto& reg : regClass->registrations) dictDropObjects(reg.get());
        regClass->registrations.clear();
        return result;
    }
    regClass->calledThisRun = true;
    return KOV_OK;
}

void Registry::applyLoadOptions() {
    for (auto& folder : folders_)
        for (auto& file : folder->files)
            for (auto& regClass : file->classes)
                for (auto& reg : regClass->registrations) {
                    if (guidValue(reg.get(), regkey::kInterfaceId) != IID_KovLoadControl || !regClass->file)
                        continue;
                    int32_t options = 0;
                    (void)reg->Get(reg.get(), KOV_DICT_INT32, &options, sizeof options,
                                   std::string(regkey::kLoadOptions).c_str());
                    regClass->file->setLoadOptions(options);
                }
}

KovResult Registry::scanFolder(std::string_view path, int depth, KovScanFn fn, void* user) {
    const WalkScope walking(*this);
    std::unordered_map<std::string, RegFile*> byPath;
    for (auto& folder : folders_)
        for (auto& file : folder->files)
            if (!file->name.empty()) byPath[indexKey(fullPath(*file))] = file.get();
    return walkPluginFolder(path, depth, [&](const std::string& filePath, const FileStatus& status) -> int {
        const auto known = byPath.find(indexKey(filePath));
        // A file added since start-up is not in the registry: it waits for the next start.
        if (known == byPath.end()) return 0;
        RegFile& file = *known->second;
        const uint64_t time = uint64_t(status.modified);
        for (auto& regClass : file.classes)
            for (size_t index = 0; index < regClass->registrations.size(); ++index) {
                KovDictionary* reg = regClass->registrations[index].get();
                const KovGuid classId = guidValue(reg, regkey::kClassId).value_or(KovGuid{});
                const KovGuid iid = guidValue(reg, regkey::kInterfaceId).value_or(KovGuid{});
                const KovResult result =
                    fn(file.dict.get(), filePath.c_str(), uint32_t(time), uint32_t(time >> 32), 0,
                       regClass->dict.get(), reg, &classId, &iid, user);
                if (result != KOV_OK) return result;
            }
        return 0;
    });
}

KovResult Registry::createInstance(KovDictionary* reg, const KovGuid* iid, void** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    const std::optional<KovGuid> classId = reg ? guidValue(reg, regkey::kClassId) : std::nullopt;
    const std::optional<KovGuid> registered = reg ? guidValue(reg, regkey::kInterfaceId) : std::nullopt;
    if (!classId || (!iid && !registered)) return KOV_E_BAD_ARGUMENT;
    void* object = nullptr;
    const KovResult made = kovCreateInstance(&core_, *classId, iid ? *iid : *registered, &object);
    if (made != KOV_OK) return made;
    if (const KovResult told = tellRegistration(object, reg); told != KOV_OK) {
        kovRelease(object);
        return told;
    }
    *out = object;
    return KOV_OK;
}

KovResult Registry::getInstance(KovDictionary* reg, const KovGuid* iid, void** out) {
    if (!out || !reg) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    if (const DictValue* saved = dictFind(reg, regkey::kSavedInstance); saved && saved->object)
        return kovQuery(saved->object, iid ? *iid : IID_IUnknown, out);
    void* object = nullptr;
    if (const KovResult made = createInstance(reg, &IID_IUnknown, &object); made != KOV_OK) return made;
    KovPtr<KovUnknown> unknown(static_cast<KovUnknown*>(object));
    KovUnknown* raw = unknown.get();
    (void)dictSet(reg, KOV_DICT_OBJECT, &raw, sizeof raw, regkey::kSavedInstance);
    return kovQuery(raw, iid ? *iid : IID_IUnknown, out);
}

}  // namespace loom
