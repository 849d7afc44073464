#pragma once

// The plug-in registry: folders hold files, files hold classes, classes hold registrations. Each level is
// a dictionary of named values; the tree lives in the cache file between runs.

#include <courseloom/plugin.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "components/core/kov_core.h"
#include "components/registry/dictionary.h"
#include "platform/base/bytes.h"
#include "platform/system/host_file.h"

namespace loom {

struct KovCore;
class PluginFile;

struct RegClass {
    KovPtr<KovDictionary> dict;
    PluginFile* file = nullptr;  ///< Owned by the core.
    std::vector<KovPtr<KovDictionary>> registrations;
};

struct RegFolder;

struct RegFile {
    KovPtr<KovDictionary> dict;
    RegFolder* folder = nullptr;
    std::string name;  ///< Empty for the host's entry.
    std::vector<std::unique_ptr<RegClass>> classes;
};

struct RegFolder {
    KovPtr<KovDictionary> dict;
    std::string dirSpec;  ///< With its final separator; empty for the host's entry.
    std::vector<std::unique_ptr<RegFile>> files;
};

/// Keys of the registry's values.
namespace regkey {
inline constexpr std::string_view kDirSpec = "DirSpec";
inline constexpr std::string_view kFileName = "FileName";
inline constexpr std::string_view kDate = "Date";
inline constexpr std::string_view kFileSize = "FileSize";
inline constexpr std::string_view kOsType = "OsType";
inline constexpr std::string_view kCacheCheck = "CacheCheck";  ///< A file's sum in the cache file.
inline constexpr std::string_view kEntriesAdded = "FileHasZorbEntriesAdded";
inline constexpr std::string_view kClassInfo = "ZorbClassInfo";
inline constexpr std::string_view kPluginFile = "_rt_ZorbRef";  ///< The class's loaded-file object.
inline constexpr std::string_view kAlwaysRegister = "AlwaysCallRegister";
inline constexpr std::string_view kClassId = "ClassID";
inline constexpr std::string_view kInterfaceId = "InterfaceID";
inline constexpr std::string_view kSavedInstance = "_rt_SavedInstance";
inline constexpr std::string_view kLoadOptions = "ZorbLoadControlOptions";
inline constexpr std::string_view kKeepInCache = "_rt_KeepInCache";  ///< The file was found in this run.
inline constexpr std::string_view kNeedsRegistration = "_rt_NeedsRegistration";
inline constexpr std::string_view kCalledThisRun = "_rt_CalledRegisterOnceThisRun";
inline constexpr std::string_view kRunTimePrefix = "_rt_";  ///< Never written to the cache file.
// Values that plug-ins write into their registrations for the parts that read them.
inline constexpr std::string_view kDisplayName = "displayNameString";
inline constexpr std::string_view kDisplayCategory = "displayCategoryString";
inline constexpr std::string_view kSymbol = "symbolString";
inline constexpr std::string_view kActorType = "actorType";
inline constexpr std::string_view kAssetCaps = "assetCaps";
}  // namespace regkey

/// The lists of the tree that its dictionaries hold as object values: a folder's files, a file's classes and
/// a class's registrations.
enum class RegistryList : uint8_t { Files, Classes, Registrations };

/// The method table of the registry's interface object.
const KovRegistryVtbl& registryFaceMethods();

class Registry {
public:
    Registry(KovCore& core, KeyTable& keys);
    ~Registry();

    KovRegistry* face() { return &face_.face; }
    static Registry* from(KovRegistry* registry);

    KovCore& core() { return core_; }
    KeyTable& keys() { return keys_; }
    const std::vector<std::unique_ptr<RegFolder>>& folders() const { return folders_; }

    /// Adds a file found by the folder walk, or the host's entry for an empty path, with its last-write time
    /// as a file time (`kovFileTime`), its size when known and its kind (0 for a file that the walk found). A
    /// file whose time or known size changed loses its classes and registers anew; an unchanged one stays as
    /// it is, kind and all.
    RegFile* addFile(const std::string& path, int64_t fileTime, std::optional<int64_t> size,
                     int32_t osType = 0);
    RegClass* addClass(RegFile& file, PluginFile* plugin);
    KovResult addRegistration(KovDictionary* classDict, const KovGuid& classId, const KovGuid& iid,
                              KovDictionary** out);
    KovResult setAlwaysRegister(KovDictionary* classDict);

    /// Drops files not seen in this run, gives every plug-in file its classes and module objects, and marks
    /// what must register.
    void registerFiles();
    KovResult callRegister(KovDictionary* classDict, const KovGuid& classId);
    void applyLoadOptions();

    /// Every registration of every known file in the folder tree, without stopping at an unknown file.
    KovResult scanFolder(std::string_view path, int depth, KovScanFn fn, void* user);

    KovResult createInstance(KovDictionary* reg, const KovGuid* iid, void** out);
    KovResult getInstance(KovDictionary* reg, const KovGuid* iid, void** out);
    std::string fullPath(const RegFile& file) const;
    RegFile* fileOf(KovDictionary* fileDict) const;
    RegClass* classOf(KovDictionary* classDict) const;

    /// Enters every file under its full path. The index lives until `registerFiles` or a `scanFolder` that
    /// goes to its end; `addFile` and `removeFile` need it.
    void rebuildIndex();
    bool isIndexed() const { return indexed_; }
    /// While a walk of the tree runs, what would change its lists is refused.
    bool isWalking() const { return walks_ > 0; }
    struct WalkScope {
        explicit WalkScope(Registry& registry) : registry(registry) { ++registry.walks_; }
        ~WalkScope() { --registry.walks_; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        Registry& registry;
    };
    /// Whether a list of the tree holds the dictionary: a folder, a file, a class or a registration.
    bool isInTree(KovDictionary* dict) const;
    /// The dictionaries of one of the tree's lists, as they are now; none for a dictionary no longer in it.
    std::vector<KovDictionary*> listMembers(KovDictionary* owner, RegistryList level) const;

    /// Drops a file with its classes; `KOV_E_NOT_FOUND` for one that the index does not know.
    KovResult removeFile(std::string_view path);

    /// The cache file. A damaged one leaves an empty registry and reports why.
    KovResult read(std::string_view path);
    KovResult write(std::string_view path);
    /// The same for the file's bytes.
    KovResult readCache(ByteView data);
    Bytes cacheBytes();

    /// Stands for the registry's own reference count for the plug-ins that hold it.
    int32_t addRef() { return ++refs_; }
    int32_t release() { return --refs_; }

    void clear();

private:
    friend class CacheReader;
    struct Face {
        KovRegistry face;
        Registry* owner;
    };

    RegFolder& folderFor(std::string_view dirSpec);
    /// Gives the class its module object, which takes the dictionary and is held in it as "_rt_ZorbRef".
    void attachFile(RegClass& regClass, PluginFile* plugin);
    /// Gives a dictionary of the tree the list of what lies below it, unless it has it.
    void giveList(KovDictionary* dict, RegistryList level);
    void dropClasses(RegFile& file);
    void indexFile(RegFile& file, const std::string& dirSpec);
    std::string indexKey(std::string_view path) const;

    KovCore& core_;
    KeyTable& keys_;
    Face face_;
    int32_t refs_ = 1;
    std::vector<std::unique_ptr<RegFolder>> folders_;
    std::unordered_map<std::string, RegFile*> index_;  ///< By full path, case and all.
    bool indexed_ = true;
    int walks_ = 0;
    std::vector<KovDictionary*> registering_;  ///< The classes whose registration runs now, innermost last.
    std::unordered_map<KovDictionary*, RegClass*> classes_;
    std::unordered_map<KovDictionary*, RegFile*> files_;
};

}  // namespace loom
