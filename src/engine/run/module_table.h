#pragma once

// The table of runtime modules. A module's own header declares `RuntimeModule& xyzModule()`, and
// module_table.cpp gives it its place.

#include <span>

#include "engine/run/runtime_module.h"

namespace loom {

struct ModuleEntry {
    ModuleId id;
    RuntimeModule& module;
};

/// In the order of their ids.
std::span<const ModuleEntry> runtimeModules();

/// Tells every module, in order: `exBroadcast(&RuntimeModule::windowActivated, true)`.
template <typename... Arguments>
void exBroadcast(void (RuntimeModule::*message)(Arguments...), std::type_identity_t<Arguments>... arguments) {
    for (const ModuleEntry& entry : runtimeModules()) (entry.module.*message)(arguments...);
}

/// Tells every module of a change to the course. Nothing happens unless a run is active.
void exBroadcastEvent(const AuthoringChange& change);

}  // namespace loom
