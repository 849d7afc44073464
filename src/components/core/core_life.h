#pragma once

// The life of a component core: created, opened for registration, given the host's classes and the plug-in
// folders, closed by the registration pass, in use, terminated.

#include <courseloom/plugin.h>

#include <string>
#include <string_view>

#include "components/core/plugin_file.h"

namespace loom {

struct KovCore;

/// `KOV_E_UNKNOWN_CLASS` for the generic class as the host's class.
KovResult kovInitCore(KovAllocator* outer, std::string_view cachePath, const KovGuid& hostClass,
                      KovCore** out);

/// Opens the core for registration; the first time it reads the cache file.
KovResult kovStartCore(KovCore* core);

KovResult kovRegisterHostClasses(KovCore* core, const ModuleEntries& host);

/// Adds every plug-in file of the folder tree to the registry.
KovResult kovAddFolder(KovCore* core, std::string_view folder, int depth);

/// Builds the class table, asks new and changed plug-ins to register, and closes the core.
KovResult kovRegisterPlugins(KovCore* core);

/// The registry, with a reference added; null when absent.
KovRegistry* kovGetRegistry(KovCore* core);

/// `KOV_E_DUPLICATE_CLASS` when the registration pass met one class twice.
KovResult kovDuplicateFound(KovCore* core);

/// Writes the cache file, releases every module and frees the core; clears the holder.
void kovTermCore(KovCore*& core);

/// How many plug-in modules the core has loaded in this run.
int kovLoadedModules(const KovCore* core);

}  // namespace loom
