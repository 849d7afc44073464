#pragma once

// A plug-in module as the core knows it: loaded on demand, its five exports bound, its class information
// kept. The host's own classes have one too, with the host's callbacks in place of the exports.

#include <courseloom/plugin.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/system/shared_library.h"

namespace loom {

struct KovCore;

/// The five entry points of a module.
struct ModuleEntries {
    KovGetClassObjectFn getClassObject = nullptr;
    KovGetInterfaceFn getInterface = nullptr;
    KovGetClassFormFn getClassForm = nullptr;
    KovCanUnloadNowFn canUnloadNow = nullptr;
    KovGetClassInfoFn getClassInfo = nullptr;
};

/// Load options of a module, from its "ZorbLoadControlOptions".
enum class LoadOption : int32_t { LoadAtOnce = 0x01, NeverUnload = 0x02 };

struct PluginFileFace;

class PluginFile {
public:
    /// A module at a path; it loads at its first use.
    PluginFile(KovCore& core, std::string path);
    /// The host: bound from the start, never loaded or unloaded.
    PluginFile(KovCore& core, const ModuleEntries& hostEntries);
    /// Its interface object, if it was handed out, answers as a dead object from here on.
    ~PluginFile();
    PluginFile(const PluginFile&) = delete;
    PluginFile& operator=(const PluginFile&) = delete;

    KovCore& core() const { return core_; }
    const std::string& path() const { return path_; }
    bool isHost() const { return path_.empty(); }

    /// The interface object that plug-ins reach through the class dictionary's "_rt_ZorbRef". It counts
    /// its own references; this object lives as long as the core keeps it.
    KovPluginFile* face();
    /// The object behind an interface object of the core; null for anything else or a dead one.
    static PluginFile* from(const KovCore& core, const KovPluginFile* face);
    /// The object behind an interface object that the core made; null once the core dropped it.
    static PluginFile* behind(KovPluginFile* face);

    /// Loads and binds the module; one marked unloaded is marked loaded again without loading it twice.
    KovResult bind();
    /// Binds for a call into the module: `KOV_E_NOT_LOADED` when it does not load and bind, whatever the
    /// reason. The calls of the module's entry points below bind so.
    KovResult bindForCall();
    bool isLoaded() const { return isHost() || (library_.has_value() && !markedUnloaded_); }
    /// Clears the loaded mark only: the module stays in memory until this object goes.
    void markUnloaded() { markedUnloaded_ = library_.has_value(); }
    KovResult canUnloadNow() const;
    /// An address inside the bound module, by which modules are named; null for the host or unbound.
    void* moduleAddress() const;

    KovResult getClassForm(const KovGuid& classId, int32_t* size, KovInstanceInit* init,
                           KovInstanceTerm* term);
    KovResult getClassObject(const KovGuid& classId, const KovGuid& iid, void** out);
    KovResult getInterface(KovInstance* instance, const KovGuid& classId, const KovGuid& iid, void** out);

    void lock() { ++locks_; }
    /// False when not locked.
    bool unlock() { return locks_ > 0 ? (--locks_, true) : false; }

    /// Kept from the first call: from the registry's "ZorbClassInfo", else from the module itself.
    KovResult classInfo(KovDictionary* classDict, const std::vector<KovClassInfo>** out);
    /// Stores the class information in the class dictionary for the cache file.
    KovResult saveClassInfo(KovDictionary* classDict) const;

    KovDictionary* classDict() const { return classDict_; }
    void setClassDict(KovDictionary* dict) { classDict_ = dict; }

    /// Bit 0 binds at once, and its result is returned.
    KovResult setLoadOptions(int32_t options);

private:
    KovCore& core_;
    std::string path_;
    std::optional<SharedLibrary> library_;
    bool markedUnloaded_ = false;
    PluginFileFace* face_ = nullptr;
    ModuleEntries entries_;
    int32_t locks_ = 0;
    KovDictionary* classDict_ = nullptr;  ///< Not counted: the registry owns it.
    std::optional<std::vector<KovClassInfo>> classInfo_;
    int32_t loadOptions_ = 0;
};

/// Reads a block of class information: a non-zero multiple of 40 bytes ending in an all-zero entry. None
/// for anything else.
std::optional<std::vector<KovClassInfo>> parseClassInfo(const uint8_t* data, size_t size);
std::vector<uint8_t> classInfoBytes(const std::vector<KovClassInfo>& entries);
bool isEndOfClassInfo(const KovClassInfo& entry);

}  // namespace loom
