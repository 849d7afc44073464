// Reads any bytes as the plug-in cache. What it takes must write back to bytes that read the same.

#include <cstdlib>

#include "components/core/core_life.h"
#include "components/core/core_state.h"
#include "components/registry/registry.h"
#include "support/test_environment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    isolateTestEnvironment();
    KovCore* core = nullptr;
    if (kovInitCore(nullptr, {}, CLSID_KovHostServices, &core) != KOV_OK) std::abort();
    Registry& registry = *core->registry;
    if (registry.readCache(ByteView(data, size)) == KOV_OK) {
        const Bytes written = registry.cacheBytes();
        if (registry.readCache(ByteView(written)) != KOV_OK) std::abort();
        if (registry.cacheBytes() != written) std::abort();
    }
    kovTermCore(core);
    return 0;
}
