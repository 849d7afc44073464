#pragma once

// Inside the component core: what one core holds. Only the core and the registry see it.

#include <courseloom/plugin.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/core/kov_core.h"
#include "components/core/plugin_file.h"
#include "components/registry/dictionary.h"
#include "platform/system/shared_library.h"

namespace loom {

class Registry;

/// One entry of the class table and the module that supplies it.
struct ClassNode {
    KovClassInfo entry;
    PluginFile* file;
};

struct CoreCallback {
    KovCallback face;
    KovCore* core;
    KovInstance* hostServices;  ///< One reference held, once the class table exists.
    int32_t refs;
};

struct KovCore {
    KovAllocator* allocator = nullptr;
    CoreCallback* callback = nullptr;
    KeyTable keys;
    std::unique_ptr<Registry> registry;
    KovGuid hostClass{};
    std::optional<std::vector<ClassNode>> classTable;
    std::string cachePath;
    std::vector<std::unique_ptr<PluginFile>> files;
    bool registrationFinished = false;
    bool cacheRead = false;
    bool open = false;
    bool duplicateFound = false;
    int loadedModules = 0;
};

/// An identifier that a module handed over, read without trusting its address; none when it cannot be read.
inline std::optional<KovGuid> readModuleGuid(const KovGuid* given) {
    KovGuid read{};
    if (!given || !readModuleBytes(given, &read, sizeof read)) return std::nullopt;
    return read;
}

/// Clears an out argument that a module handed over; false when it is null or cannot be written.
inline bool clearModuleOut(void** out) { return out && writeModuleOut(out, static_cast<void*>(nullptr)); }

/// Whether an address that a plug-in hands over is an instance that the core built from a class form and that
/// still lives, of that class.
bool coreHoldsInstance(KovCore& core, const KovInstance* instance, const KovGuid& classId);

/// The allocator of a core: zero-filled blocks, or those of an outer allocator.
KovAllocator* newAllocator(KovAllocator* outer);
/// The bytes that a block of the allocator holds; none when the address is not one that it gave out and
/// has not had back. With an outer allocator every address is taken as its, of unknown size (SIZE_MAX).
std::optional<size_t> allocatorBlockSize(KovAllocator* allocator, const void* block);

/// A new module object of the core for a path.
PluginFile* coreAddFile(KovCore& core, const std::string& path);

/// The supplier of (class, interface), or of (generic class, interface); null when none.
const ClassNode* classLookup(const KovCore& core, const KovGuid& classId, const KovGuid& iid);

/// Adds a module's entries; see the rules of versions in plugin.h.
void classTableInsert(KovCore& core, const KovClassInfo& entry, PluginFile* file);

}  // namespace loom
