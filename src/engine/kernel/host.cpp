#include "engine/kernel/host.h"

#include "engine/executors/content_object.h"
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

bool MotionHost::runMotion(IconId) {
    notBuilt("Motion icons");
    return false;
}

std::optional<Point> MotionHost::positionByValues(IconId, Positioning) {
    notBuilt("positioning on a path or in an area");
    return std::nullopt;
}

void MotionHost::moveContent(IconId icon, Point center) {
    ContentObject* content = exFindContent(icon);
    if (!content || rectCenter(content->bounds()) == center) return;
    content->invalidate();
    exContentMove(*content, center);
    content->invalidate();
}

void setResponseHost(ResponseHost* host) { hosts.responses = host; }
void setMotionHost(MotionHost* host) { hosts.motion = host; }
void setNavigationHost(NavigationHost* host) { hosts.navigation = host; }

ResponseHost& responseHost() { return orDefault(hosts.responses); }
MotionHost& motionHost() { return orDefault(hosts.motion); }
NavigationHost& navigationHost() { return orDefault(hosts.navigation); }

}  // namespace loom
