#include "engine/kernel/host.h"

#include "platform/base/not_built.h"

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
    static Host fallback;
    return installed ? *installed : fallback;
}

}  // namespace

void ResponseHost::createContinueButton(IconId) { notBuilt("the Continue button"); }

void ResponseHost::startClock(IconId, uint32_t, bool) { notBuilt("time limits"); }

bool MotionHost::runMotion(IconId) { return false; }

std::optional<Point> MotionHost::positionByValues(IconId, Positioning) { return std::nullopt; }

void MotionHost::moveContent(IconId, Point) {}

void setResponseHost(ResponseHost* host) { hosts.responses = host; }
void setMotionHost(MotionHost* host) { hosts.motion = host; }
void setNavigationHost(NavigationHost* host) { hosts.navigation = host; }

ResponseHost& responseHost() { return orDefault(hosts.responses); }
MotionHost& motionHost() { return orDefault(hosts.motion); }
NavigationHost& navigationHost() { return orDefault(hosts.navigation); }

}  // namespace loom
