// The loaded-file object as plug-ins call it: each class dictionary of the registry holds its module's as
// "_rt_ZorbRef". The interface object counts its own references; the module object behind it belongs to
// the core, so that no release by a plug-in unloads a module whose code may be running. Once the core drops
// the module object, the interface object answers every call as a dead object until its last release.
#include <algorithm>

#include "components/core/core_state.h"
#include "components/host/host_calls.h"
#include "components/registry/registry.h"

namespace loom {

struct PluginFileFace {
    KovPluginFile face;
    int32_t refs;
    PluginFile* file;                 ///< Null once the core dropped it.
    std::vector<KovClassInfo> block;  ///< The class information as handed out, with its end entry.
};

namespace {

// The first of the two fixed words that GetModule gives beside the module; the second is 0.
constexpr int32_t kModuleFirstWord = 128;

PluginFileFace& faceOf(KovPluginFile* self) { return *reinterpret_cast<PluginFileFace*>(self); }
PluginFile* fileOf(KovPluginFile* self) { return faceOf(self).file; }

/// Null stands for the object's own class dictionary; any other must be one of the registry's.
bool isClassDict(const PluginFile& file, KovDictionary* dict) {
    return !dict || (file.core().registry && file.core().registry->classOf(dict));
}

KovResult fileQuery(KovPluginFile*, const KovGuid*, void** out) {
    if (out) (void)clearModuleOut(out);
    return KOV_E_NO_INTERFACE;
}

int32_t fileAddRef(KovPluginFile* self) { return ++faceOf(self).refs; }

int32_t fileRelease(KovPluginFile* self) {
    PluginFileFace& face = faceOf(self);
    face.refs = std::max(face.refs - 1, 0);
    const int32_t refs = face.refs;
    if (refs == 0 && !face.file) delete &face;
    return refs;
}

/// A call on the module object behind the interface object; a dead object once the core dropped it.
template <typename Call>
KovResult onFile(KovPluginFile* self, Call&& call) {
    PluginFile* file = fileOf(self);
    if (!file) return KOV_E_DEAD_OBJECT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return call(*file); });
}

KovResult fileBind(KovPluginFile* self) {
    return onFile(self, [](PluginFile& file) { return file.bind(); });
}

KovResult fileIsLoaded(KovPluginFile* self) {
    return onFile(self, [](PluginFile& file) { return file.isLoaded() ? KOV_OK : KOV_E_NOT_LOADED; });
}

KovResult fileMarkUnloaded(KovPluginFile* self) {
    return onFile(self, [](PluginFile& file) { return file.markUnloaded(), KOV_OK; });
}

KovResult fileCanUnloadNow(KovPluginFile* self) {
    return onFile(self, [](PluginFile& file) { return file.canUnloadNow(); });
}

// Identifiers and out arguments come from the plug-in that asks: they are read and written without trusting
// them, and a call whose answer could not be handed over is refused.
KovResult fileGetClassForm(KovPluginFile* self, const KovGuid* givenClass, int32_t* size,
                           KovInstanceInit* init, KovInstanceTerm* term) {
    const std::optional<KovGuid> classId = readModuleGuid(givenClass);
    if (!classId || !size || !init || !term) return KOV_E_BAD_ARGUMENT;
    return onFile(self, [&](PluginFile& file) {
        int32_t formSize = 0;
        KovInstanceInit formInit = nullptr;
        KovInstanceTerm formTerm = nullptr;
        const KovResult got = file.getClassForm(*classId, &formSize, &formInit, &formTerm);
        if (!writeModuleOut(size, formSize) || !writeModuleOut(init, formInit) ||
            !writeModuleOut(term, formTerm))
            return KOV_E_BAD_ARGUMENT;
        return got;
    });
}

KovResult fileGetClassObject(KovPluginFile* self, const KovGuid* givenClass, const KovGuid* givenIid,
                             void** out) {
    const bool cleared = clearModuleOut(out);
    const std::optional<KovGuid> classId = readModuleGuid(givenClass);
    const std::optional<KovGuid> iid = readModuleGuid(givenIid);
    if (!cleared || !classId || !iid) return KOV_E_BAD_ARGUMENT;
    return onFile(self, [&](PluginFile& file) { return file.getClassObject(*classId, *iid, out); });
}

KovResult fileGetInterface(KovPluginFile* self, KovInstance* instance, const KovGuid* givenClass,
                           const KovGuid* givenIid, void** out) {
    const bool cleared = clearModuleOut(out);
    const std::optional<KovGuid> classId = readModuleGuid(givenClass);
    const std::optional<KovGuid> iid = readModuleGuid(givenIid);
    if (!cleared || !instance || !classId || !iid) return KOV_E_BAD_ARGUMENT;
    return onFile(self, [&](PluginFile& file) {
        // The host's own classes make their interfaces over the instance and read it as theirs: only one that
        // the core built, of the class named, is taken.
        if (file.isHost() && !coreHoldsInstance(file.core(), instance, *classId)) return KOV_E_BAD_ARGUMENT;
        return file.getInterface(instance, *classId, *iid, out);
    });
}

KovResult fileLock(KovPluginFile* self) {
    return onFile(self, [](PluginFile& file) { return file.lock(), KOV_OK; });
}

KovResult fileUnlock(KovPluginFile* self) {
    return onFile(self, [](PluginFile& file) { return file.unlock() ? KOV_OK : KOV_E_WRONG_STATE; });
}

KovResult fileGetClassInfo(KovPluginFile* self, KovDictionary* classDict, const KovClassInfo** block) {
    const bool cleared = block && writeModuleOut(block, static_cast<const KovClassInfo*>(nullptr));
    return onFile(self, [&](PluginFile& file) {
        if (!cleared || !isClassDict(file, classDict)) return KOV_E_BAD_ARGUMENT;
        const std::vector<KovClassInfo>* entries = nullptr;
        const KovResult got = file.classInfo(classDict ? classDict : file.classDict(), &entries);
        if (got != KOV_OK) return got;
        // The information is kept from its first reading, so the block made from it never changes.
        std::vector<KovClassInfo>& kept = faceOf(self).block;
        if (kept.empty()) {
            kept = *entries;
            kept.push_back(KovClassInfo{});
        }
        *block = kept.data();
        return KOV_OK;
    });
}

KovResult fileSaveClassInfo(KovPluginFile* self, KovDictionary* classDict) {
    return onFile(self, [&](PluginFile& file) {
        return classDict && isClassDict(file, classDict) ? file.saveClassInfo(classDict) : KOV_E_BAD_ARGUMENT;
    });
}

KovClassTable* fileGetClassTable(KovPluginFile* self) {
    PluginFile* file = fileOf(self);
    if (!file || !file->core().classTable) return nullptr;
    return reinterpret_cast<KovClassTable*>(&*file->core().classTable);
}

KovResult fileGetModule(KovPluginFile* self, void** module, int32_t* first, int32_t* second) {
    const bool cleared = clearModuleOut(module);
    if (!cleared || !first || !second) return fileOf(self) ? KOV_E_BAD_ARGUMENT : KOV_E_DEAD_OBJECT;
    if (PluginFile* file = fileOf(self); file && file->isHost()) return KOV_E_NOT_FOUND;
    return onFile(self, [&](PluginFile& bound) {
        if (const KovResult usable = bound.bindForCall(); usable != KOV_OK) return usable;
        if (!writeModuleOut(first, kModuleFirstWord) || !writeModuleOut(second, int32_t(0)))
            return KOV_E_BAD_ARGUMENT;
        *module = bound.moduleAddress();
        return KOV_OK;
    });
}

KovResult fileReserved(KovPluginFile* self) {
    return onFile(self, [](PluginFile& file) { return file.isHost() ? KOV_E_NOT_FOUND : KOV_OK; });
}

KovDictionary* fileGetClassDict(KovPluginFile* self) {
    PluginFile* file = fileOf(self);
    return file ? file->classDict() : nullptr;
}

KovResult fileSetClassDict(KovPluginFile* self, KovDictionary* classDict) {
    return onFile(self, [&](PluginFile& file) {
        if (!isClassDict(file, classDict)) return KOV_E_BAD_ARGUMENT;
        file.setClassDict(classDict);
        return KOV_OK;
    });
}

KovPluginFile* fileNext(KovPluginFile* self) {
    PluginFile* file = fileOf(self);
    if (!file) return nullptr;
    const auto& files = file->core().files;
    const auto at = std::ranges::find_if(files, [&](const auto& each) { return each.get() == file; });
    if (at == files.end() || at + 1 == files.end()) return nullptr;
    KovPluginFile* next = nullptr;
    (void)kovShield(KOV_E_OUT_OF_MEMORY, [&] { return next = (*(at + 1))->face(), KOV_OK; });
    return next;
}

KovResult fileSetLoadOptions(KovPluginFile* self, int32_t options) {
    return onFile(self, [&](PluginFile& file) { return file.setLoadOptions(options); });
}

constexpr KovPluginFileVtbl kPluginFileMethods = {
    fileQuery,        fileAddRef,        fileRelease,        fileBind,         fileIsLoaded, fileMarkUnloaded,
    fileCanUnloadNow, fileGetClassForm,  fileGetClassObject, fileGetInterface, fileLock,     fileUnlock,
    fileGetClassInfo, fileSaveClassInfo, fileGetClassTable,  fileGetModule,    fileReserved, fileGetClassDict,
    fileSetClassDict, fileNext,          fileSetLoadOptions};

}  // namespace

KovPluginFile* PluginFile::face() {
    if (!face_) face_ = new PluginFileFace{{&kPluginFileMethods}, 0, this, {}};
    return &face_->face;
}

PluginFile* PluginFile::from(const KovCore& core, const KovPluginFile* face) {
    for (const auto& file : core.files)
        if (file->face_ && &file->face_->face == face) return file.get();
    return nullptr;
}

PluginFile* PluginFile::behind(KovPluginFile* face) { return face ? fileOf(face) : nullptr; }

PluginFile::~PluginFile() {
    if (!face_) return;
    face_->file = nullptr;
    if (face_->refs == 0) delete face_;
}

}  // namespace loom
