#pragma once

// The host-services class: its own fields and the makers of its interfaces, each in the file of its service.

#include "components/host/host_classes.h"
#include "components/host/plugin_handles.h"

namespace loom {

struct HostServicesFields {
    PluginHandleTable handles;
};

KovResult makeHandleMemory(KovInstance* instance, void** out) noexcept;
KovResult makeHandleIndex(KovInstance* instance, void** out) noexcept;
KovResult makeNotifier(KovInstance* instance, void** out) noexcept;
KovResult makeBrowser(KovInstance* instance, void** out) noexcept;
KovResult makeAppInfo(KovInstance* instance, void** out) noexcept;

}  // namespace loom
