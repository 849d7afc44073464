/*
 * Keeps the tree of folders, files, classes and registrations, and creates plug-in objects from
 * it. The folders own the tree; files_, classes_ and index_ hold plain addresses into it, so
 * whatever removes a node must also erase its entries there. addFile records what is on disk,
 * registerFiles then discards unmarked files and flags the classes that need registering, and
 * callRegister lets a flagged class add its registrations. scanFolder matches files on disk with
 * the tree by path and reports their registrations, from which createInstance and getInstance make
 * objects.
 */
#include "components/registry/registry.h"

#include "components/core/core_state.h"
#include "components/host/host_calls.h"
#include "components/registry/folder_walk.h"
#include "components/registry/registrations.h"
#include "platform/base/scope.h"
#include "platform/system/paths.h"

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
    // Wanting the registration is optional: an object without this interface counts as told.
    if (!aware) return KOV_OK;
    return kovCallPlugin([&] { return aware->SetRegistration(aware.get(), reg); });
}

void setTime(KovDictionary* dict, std::string_view key, int64_t value) {
    (void)dictSet(dict, KOV_DICT_TIME, &value, sizeof value, key);
}

void describeFile(RegFile& file, int64_t fileTime, std::optional<int64_t> size, int32_t osType) {
    (void)dictSetText(file.dict.get(), regkey::kFileName, file.name);
    setTime(file.dict.get(), regkey::kDate, fileTime);
    // Without a known size the key is removed, so that a size from an earlier description does not
    // linger.
    if (size)
        setTime(file.dict.get(), regkey::kFileSize, *size);
    else
        dictRemove(file.dict.get(), regkey::kFileSize);
    (void)dictSet(file.dict.get(), KOV_DICT_INT32, &osType, sizeof osType, regkey::kOsType);
}

}  // namespace

Registry::Registry(KovCore& core, KeyTable& keys)
    : core_(core), keys_(keys), face_{{&registryFaceMethods()}, this} {}

Registry::~Registry() { clear(); }

// The cast relies on the registry's interface being the first member of Face, so the argument must
// be the face of a Registry.
Registry* Registry::from(KovRegistry* registry) { return reinterpret_cast<Face*>(registry)->owner; }

// Classes are dropped while their files still exist, since that detaches the plug-in files and
// empties dictionaries that others may still hold. Only then does the tree go, and with it the
// nodes that the maps point to.
void Registry::clear() {
    for (auto& folder : folders_)
        for (auto& file : folder->files) dropClasses(*file);
    folders_.clear();
    index_.clear();
    files_.clear();
    classes_.clear();
}

// Names that differ by case alone are two files here, each perhaps a plug-in of its own.
std::string Registry::indexKey(std::string_view path) const { return std::string(path); }

// The folder's part keeps its trailing separator from addFile, so the two parts join without one.
// A file with no name or no folder has an empty path.
std::string Registry::fullPath(const RegFile& file) const {
    return file.name.empty() || !file.folder ? std::string() : file.folder->dirSpec + file.name;
}

RegFile* Registry::fileOf(KovDictionary* fileDict) const {
    const auto at = files_.find(fileDict);
    return at == files_.end() ? nullptr : at->second;
}

// The pointer is only compared with known addresses, not followed, so a dictionary that is not a
// class's, or is one of a dropped class, simply gives null.
RegClass* Registry::classOf(KovDictionary* classDict) const {
    const auto at = classes_.find(classDict);
    return at == classes_.end() ? nullptr : at->second;
}

// Folders are held by pointer, so the returned reference stays good when folders_ grows; files
// keep that address as their folder.
RegFolder& Registry::folderFor(std::string_view dirSpec) {
    for (auto& folder : folders_)
        if (folder->dirSpec == dirSpec) return *folder;
    auto folder = std::make_unique<RegFolder>();
    folder->dict = newDictionary(keys_, kFolderCapacity);
    giveList(folder->dict.get(), RegistryList::Files);
    folder->dirSpec = dirSpec;
    if (!dirSpec.empty()) {
        // A string_view need not end in a zero byte, so the copy supplies the terminator that the
        // stored size counts.
        const std::string spec(dirSpec);
        (void)dictSet(folder->dict.get(), KOV_DICT_BYTES, spec.c_str(), spec.size() + 1, regkey::kDirSpec);
    }
    folders_.push_back(std::move(folder));
    return *folders_.back();
}

// A file without a name can be found by its dictionary but not by a path.
void Registry::indexFile(RegFile& file, const std::string& dirSpec) {
    files_[file.dict.get()] = &file;
    if (!file.name.empty()) index_[indexKey(dirSpec + file.name)] = &file;
}

// Adding a path that is in the index gives back the same file, with its classes kept unless the
// date or size changed. An empty path is never looked up, so each such call makes a new file.
RegFile* Registry::addFile(const std::string& path, int64_t fileTime, std::optional<int64_t> size,
                           int32_t osType) {
    if (!path.empty()) {
        const auto known = index_.find(indexKey(path));
        if (known != index_.end()) {
            RegFile& file = *known->second;
            // A missing date counts as a change, since none differs from any time. The size counts
            // only when the caller gives one.
            const bool changed = dictGetTime(file.dict.get(), regkey::kDate) != fileTime ||
                                 (size && dictGetTime(file.dict.get(), regkey::kFileSize) != size);
            if (changed) {
                // Dropping the classes also clears the file's dictionary, so the description, the
                // list and the keep mark have to be written after it.
                dropClasses(file);
                describeFile(file, fileTime, size, osType);
                giveList(file.dict.get(), RegistryList::Classes);
            }
            (void)dictSetFlag(file.dict.get(), regkey::kKeepInCache, true);
            return &file;
        }
    }
    // The separator stays with the folder: "x/y.z32" splits at 2 into "x/" and "y.z32".
    const size_t split = path.empty() ? 0 : findLastPathSeparator(path) + 1;
    RegFolder& folder = folderFor(std::string_view(path).substr(0, split));
    auto file = std::make_unique<RegFile>();
    file->dict = newDictionary(keys_, kFileCapacity);
    file->folder = &folder;
    file->name = path.substr(split);
    describeFile(*file, fileTime, size, osType);
    giveList(file->dict.get(), RegistryList::Classes);
    (void)dictSetFlag(file->dict.get(), regkey::kKeepInCache, true);
    folder.files.push_back(std::move(file));
    // Indexed by the address of the file itself, which stays the same when the vector of owning
    // pointers grows.
    indexFile(*folder.files.back(), folder.dirSpec);
    return folder.files.back().get();
}

// Without a plug-in file the class is only a placeholder: registerFiles attaches the file later,
// and addRegistration refuses the class until then.
RegClass* Registry::addClass(RegFile& file, PluginFile* plugin) {
    auto regClass = std::make_unique<RegClass>();
    regClass->dict = newDictionary(keys_, kClassCapacity);
    giveList(regClass->dict.get(), RegistryList::Registrations);
    if (plugin) attachFile(*regClass, plugin);
    classes_[regClass->dict.get()] = regClass.get();
    file.classes.push_back(std::move(regClass));
    return file.classes.back().get();
}

// Ties both sides together: the class knows the plug-in file, the file knows the class's
// dictionary, and the dictionary holds the file as an object value. dropClasses undoes all three.
void Registry::attachFile(RegClass& regClass, PluginFile* plugin) {
    regClass.file = plugin;
    plugin->setClassDict(regClass.dict.get());
    // An object value is passed as the address of a variable that holds the pointer, hence the
    // local.
    KovPluginFile* face = plugin->face();
    (void)dictSet(regClass.dict.get(), KOV_DICT_OBJECT, &face, sizeof face, regkey::kPluginFile);
}

// Leaves the file in the tree but with an empty dictionary, the keep mark included, so a caller
// must either describe it again or remove it.
void Registry::dropClasses(RegFile& file) {
    for (auto& regClass : file.classes) {
        // Others may still hold a registration's dictionary after the registry lets go of it, so
        // its objects, such as a saved instance, are released here and not with the dictionary.
        for (auto& reg : regClass->registrations) dictDropObjects(reg.get());
        regClass->registrations.clear();
        if (regClass->file) regClass->file->setClassDict(nullptr);
        // A plug-in that still holds the dictionary finds neither the module nor the lists in it.
        dictDropObjects(regClass->dict.get());
        // The key is read from the class, so the entry has to go before the classes are destroyed
        // below.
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
    // Taken before the move empties the local pointer. The caller gets no reference of its own:
    // the registry's entry keeps the dictionary alive.
    if (out) *out = reg.get();
    regClass->registrations.push_back(std::move(reg));
    return KOV_OK;
}

// The mark makes registerFiles throw away the class's registrations and ask for them again, unless
// the class has already been called in this run.
KovResult Registry::setAlwaysRegister(KovDictionary* classDict) {
    RegClass* regClass = classOf(classDict);
    if (!regClass || !regClass->file) return KOV_E_BAD_ARGUMENT;
    return dictSetFlag(classDict, regkey::kAlwaysRegister, true);
}

// The index is built anew, while files_ merely gets the same entries again, since each removal
// keeps it up to date.
void Registry::rebuildIndex() {
    index_.clear();
    for (auto& folder : folders_)
        for (auto& file : folder->files) indexFile(*file, folder->dirSpec);
    indexed_ = true;
}

// Works only while the index stands, which is after rebuildIndex and until registerFiles or a
// completed walk empties it.
KovResult Registry::removeFile(std::string_view path) {
    if (!indexed_) return KOV_E_WRONG_STATE;
    const auto known = index_.find(indexKey(path));
    if (known == index_.end()) return KOV_E_NOT_FOUND;
    RegFile* file = known->second;
    index_.erase(known);
    dropClasses(*file);
    // The dictionary's address is needed as the key, so this comes before the erase below, which
    // destroys the file. The folder stays, even when it is left without files.
    files_.erase(file->dict.get());
    std::erase_if(file->folder->files,
                  [&](const std::unique_ptr<RegFile>& entry) { return entry.get() == file; });
    return KOV_OK;
}

void Registry::registerFiles() {
    // The index holds addresses of files that the loop below may destroy.
    index_.clear();
    indexed_ = false;
    for (auto& folder : folders_) {
        std::erase_if(folder->files, [&](std::unique_ptr<RegFile>& file) {
            // addFile sets this mark, so a file it has confirmed stays, and one without the mark
            // leaves the registry.
            if (dictGetFlag(file->dict.get(), regkey::kKeepInCache)) return false;
            dropClasses(*file);
            files_.erase(file->dict.get());
            return true;
        });
        for (auto& file : folder->files) {
            const std::string path = fullPath(*file);
            // Done once for each file, including one without the plug-in extension, which is
            // marked but gets no class.
            if (!dictGetFlag(file->dict.get(), regkey::kEntriesAdded)) {
                // A file that has classes already (a cache whose mark of them was damaged) keeps them alone:
                // a second class would offer them twice.
                if (isPluginFileName(file->name) && file->classes.empty()) addClass(*file, nullptr);
                (void)dictSetFlag(file->dict.get(), regkey::kEntriesAdded, true);
            }
            for (auto& regClass : file->classes) {
                if (!path.empty() && !regClass->file) attachFile(*regClass, coreAddFile(core_, path));
                KovDictionary* classDict = regClass->dict.get();
                // Take a class with this mark and two registrations. The first pass empties the
                // list and so flags the class as needing registration; once callRegister has
                // marked it as called, a later pass keeps what it registered. Without the mark,
                // existing registrations stay and the class is not flagged.
                if (dictGetFlag(classDict, regkey::kAlwaysRegister) &&
                    !dictGetFlag(classDict, regkey::kCalledThisRun)) {
                    for (auto& reg : regClass->registrations) dictDropObjects(reg.get());
                    regClass->registrations.clear();
                }
                (void)dictSetFlag(classDict, regkey::kNeedsRegistration, regClass->registrations.empty());
            }
        }
    }
}

KovResult Registry::callRegister(KovDictionary* classDict, const KovGuid& classId) {
    RegClass* regClass = classOf(classDict);
    if (!regClass) return KOV_E_BAD_ARGUMENT;
    if (!dictGetFlag(classDict, regkey::kNeedsRegistration)) return KOV_OK;
    // A plug-in may ask for it from its own registration, or from a call that a walk of the registry makes:
    // the one would register the class again without end, the other drop the registrations the walk is on.
    if (isWalking() || std::ranges::find(registering_, classDict) != registering_.end())
        return KOV_E_WRONG_STATE;
    // A class may cause another to register during its own call, so this is a stack: each call
    // removes the entry it added, on every way out.
    registering_.push_back(classDict);
    const ScopeExit done([&] { registering_.pop_back(); });
    // The plug-in may drop the class while it registers, by emptying or reading the registry: the dictionary
    // is held for the call, and the class is looked for again after it.
    const KovPtr<KovDictionary> held = KovPtr<KovDictionary>::share(classDict);
    KovPtr<KovRegister> registrar;
    KovResult result = kovCreateInstance(&core_, classId, IID_KovRegister, registrar.out());
    if (result == KOV_OK)
        result = kovCallPlugin([&] { return registrar->Register(registrar.get(), face(), classDict); });
    // Released before the class is looked up, so that whatever the release sets off in the plug-in
    // is over by then.
    registrar.reset();
    regClass = classOf(classDict);
    // With the class gone there is nothing left to mark as called, so even a successful call ends
    // in an error.
    if (!regClass) return result == KOV_OK ? KOV_E_WRONG_STATE : result;
    if (result != KOV_OK) {
        // A failed call may have added some registrations already; they are all taken back, so
        // that the class does not offer half a set.
        for (auto& reg : regClass->registrations) dictDropObjects(reg.get());
        regClass->registrations.clear();
        return result;
    }
    return dictSetFlag(classDict, regkey::kCalledThisRun, true);
}

void Registry::applyLoadOptions() {
    for (auto& folder : folders_)
        for (auto& file : folder->files)
            for (auto& regClass : file->classes)
                for (auto& reg : regClass->registrations) {
                    // A registration without an interface identifier also fails this comparison
                    // and is skipped. Missing load options count as 0.
                    if (dictGetGuid(reg.get(), regkey::kInterfaceId) != IID_KovLoadControl || !regClass->file)
                        continue;
                    (void)regClass->file->setLoadOptions(
                        dictGetInt32(reg.get(), regkey::kLoadOptions).value_or(0));
                }
}

// Only files that are both on disk and in the registry reach the callback. Paths are matched as
// exact text, so a file must be met under the spelling that addFile was given.
KovResult Registry::scanFolder(std::string_view path, int depth, KovScanFn fn, void* user) {
    rebuildIndex();
    // The walk's own copy, since a call may walk again, and that walk's end frees the index.
    const std::unordered_map<std::string, RegFile*> byPath = index_;
    const WalkScope walking(*this);
    const int walked =
        walkPluginFolder(path, depth, [&](const std::string& filePath, const FileStatus& status) -> int {
            const auto known = byPath.find(indexKey(filePath));
            // A file added since start-up is not in the registry: it waits for the next start.
            if (known == byPath.end()) return 0;
            RegFile& file = *known->second;
            // Passed on as two halves, the low one first: 0x100000002 becomes 2 and 1.
            const uint64_t time = uint64_t(kovFileTime(status));
            for (auto& regClass : file.classes)
                for (size_t index = 0; index < regClass->registrations.size(); ++index) {
                    KovDictionary* reg = regClass->registrations[index].get();
                    // A missing identifier is handed over as an all-zero one, so the callback gets
                    // a valid pointer either way.
                    const KovGuid classId = dictGetGuid(reg, regkey::kClassId).value_or(KovGuid{});
                    const KovGuid iid = dictGetGuid(reg, regkey::kInterfaceId).value_or(KovGuid{});
                    const KovResult result =
                        fn(file.dict.get(), filePath.c_str(), uint32_t(time), uint32_t(time >> 32), 0,
                           regClass->dict.get(), reg, &classId, &iid, user);
                    // Any answer but KOV_OK ends the whole folder walk and becomes scanFolder's
                    // result.
                    if (result != KOV_OK) return result;
                }
            return 0;
        });
    // A walk that went to its end leaves no index; one that a call stopped leaves it for that caller.
    if (walked == KOV_OK) {
        index_.clear();
        indexed_ = false;
    }
    return walked;
}

KovResult Registry::createInstance(KovDictionary* reg, const KovGuid* iid, void** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    if (!dictIsRegistrys(reg)) return KOV_E_BAD_ARGUMENT;
    const std::optional<KovGuid> classId = dictGetGuid(reg, regkey::kClassId);
    const std::optional<KovGuid> registered = dictGetGuid(reg, regkey::kInterfaceId);
    // The class identifier is required, but the interface may come from either side: the caller's
    // goes first, and the registered one fills in when none is given.
    if (!classId || (!iid && !registered)) return KOV_E_BAD_ARGUMENT;
    void* object = nullptr;
    const KovResult made = kovCreateInstance(&core_, *classId, iid ? *iid : *registered, &object);
    if (made != KOV_OK) return made;
    if (const KovResult told = tellRegistration(object, reg); told != KOV_OK) {
        // An object that refuses its registration is let go, and the caller's result stays null.
        kovRelease(object);
        return told;
    }
    *out = object;
    return KOV_OK;
}

KovResult Registry::getInstance(KovDictionary* reg, const KovGuid* iid, void** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    if (!dictIsRegistrys(reg)) return KOV_E_BAD_ARGUMENT;
    // Without an interface, the registered one is meant, as for a new instance.
    const std::optional<KovGuid> wanted = iid ? *iid : dictGetGuid(reg, regkey::kInterfaceId);
    if (!wanted) return KOV_E_BAD_ARGUMENT;
    // The first call saves its instance in the registration, and later calls query that same
    // object, whichever interface they want.
    if (const DictValue* saved = dictFind(reg, regkey::kSavedInstance); saved && saved->object)
        return kovQuery(saved->object, *wanted, out);
    void* object = nullptr;
    // Created through IUnknown and not the wanted interface, so that the object is saved even when
    // the query at the end fails.
    if (const KovResult made = createInstance(reg, &IID_IUnknown, &object); made != KOV_OK) return made;
    KovPtr<KovUnknown> unknown(static_cast<KovUnknown*>(object));
    // The local pointer holds the object until the query below is done, whether or not the
    // dictionary took it.
    KovUnknown* raw = unknown.get();
    (void)dictSet(reg, KOV_DICT_OBJECT, &raw, sizeof raw, regkey::kSavedInstance);
    return kovQuery(raw, *wanted, out);
}

}  // namespace loom
