#pragma once

// The host's classes as the core sees them: one module whose five entry points are these callbacks.

#include <functional>

#include "components/core/plugin_file.h"
#include "components/host/host_classes.h"

namespace loom {

/// Every host class in the order of registration: the host's own, and those added by `kovAddBuiltinClass`.
const std::vector<const HostClass*>& hostClasses();

using HostClassVisit = std::function<KovResult(const HostClass& hostClass)>;
using HostInterfaceVisit = std::function<KovResult(const HostClass& hostClass, const HostInterface& entry)>;

/// Walks the host's classes in their order, each followed by its interfaces in theirs: every class, or only
/// the one with `classId`. Either visit may be empty; the first that answers other than `KOV_OK` ends the
/// walk, and its answer is returned.
KovResult kovRegisterHostInterfaces(const KovGuid* classId, const HostClassVisit& onClass,
                                    const HostInterfaceVisit& onInterface);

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
