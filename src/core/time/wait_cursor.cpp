#include "core/time/wait_cursor.h"

#include "platform/system/clock.h"
#include "platform/windows/cursor.h"

namespace loom {
namespace {

constexpr uint64_t kFirstFrameDelay = 1500;
constexpr uint64_t kFrameTime = 500;

struct BusyPhase {
    int depth = 0;
    uint64_t nextFrameAt = 0;
    int framesShown = 0;
} busy;

}  // namespace

int waitCursorBegin() {
    if (busy.depth == 0) busy = {.nextFrameAt = tickCount64() + kFirstFrameDelay};
    return ++busy.depth;
}

void waitCursorTick() {
    if (busy.depth == 0 || tickCount64() < busy.nextFrameAt) return;
    busy.nextFrameAt = tickCount64() + kFrameTime;
    ++busy.framesShown;
    setMouseCursor(standardCursor(StandardCursor::Wait));
}

void waitCursorEnd() {
    if (busy.depth > 0 && --busy.depth == 0) setMouseCursor(standardCursor(StandardCursor::Arrow));
}

}  // namespace loom
