#include "core/time/wait_cursor.h"

#include "platform/system/clock.h"
#include "platform/windows/cursor.h"

namespace loom {
namespace {

constexpr uint64_t kDelay = 1500;
/// The cursor is set again and again, since a dispatched mouse message may have replaced it.
constexpr uint64_t kRenewalTime = 500;

struct BusyPhase {
    int depth = 0;
    uint64_t showAt = 0;
} busy;

}  // namespace

int waitCursorBegin() {
    if (busy.depth == 0) busy = {.showAt = tickCount64() + kDelay};
    return ++busy.depth;
}

void waitCursorTick() {
    if (busy.depth == 0 || tickCount64() < busy.showAt) return;
    busy.showAt = tickCount64() + kRenewalTime;
    setMouseCursor(standardCursor(StandardCursor::Wait));
}

void waitCursorEnd() {
    if (busy.depth > 0 && --busy.depth == 0) setMouseCursor(standardCursor(StandardCursor::Arrow));
}

}  // namespace loom
