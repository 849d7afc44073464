#pragma once

// The host's classes as the core sees them: one module whose five entry points are these callbacks.

#include "components/core/plugin_file.h"
#include "components/host/host_classes.h"

namespace loom {

/// Every host class in the order of registration: the host's own, and those added by `kovAddBuiltinClass`.
const std::vector<const HostClass*>& hostClasses();

/// The callbacks that stand in for a module's exports.
ModuleEntries hostEntries();

/// The fixed classes of the host; each file that defines one fills its entry.
const HostClass& hostServicesClass();
const HostClass& spriteCallbackClass();
const HostClass& pieceAccessClass();
const HostClass& drawContextClass();
const HostClass& memoryStreamClass();
const HostClass& chunkStreamClass();
const HostClass& displayObjectClass();

}  // namespace loom
