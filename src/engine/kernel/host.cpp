/*
 * Keeps the installed response, motion and navigation hosts and substitutes a default one for each
 * that is null, so that callers get a usable reference without testing.
 */
#include "engine/kernel/host.h"

namespace loom {
namespace {

struct KernelHosts {
    ResponseHost* responses = nullptr;
    MotionHost* motion = nullptr;
    NavigationHost* navigation = nullptr;
};

KernelHosts hosts;

template <typename Host>
Host& orDefault(Host* installed) {
    // One for each host type, built on first use and kept.
    static Host fallback;
    return installed ? *installed : fallback;
}

}  // namespace

void setResponseHost(ResponseHost* host) { hosts.responses = host; }
void setMotionHost(MotionHost* host) { hosts.motion = host; }
void setNavigationHost(NavigationHost* host) { hosts.navigation = host; }

ResponseHost& responseHost() { return orDefault(hosts.responses); }
MotionHost& motionHost() { return orDefault(hosts.motion); }
NavigationHost& navigationHost() { return orDefault(hosts.navigation); }

}  // namespace loom
