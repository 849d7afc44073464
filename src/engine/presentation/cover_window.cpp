/*
 * Makes a plain window that lies directly behind another one, leaves its background unerased and
 * reports no hit under the mouse.
 */
#include "engine/presentation/cover_window.h"

#include "platform/windows/placement.h"

namespace loom {
namespace {

constexpr char kCoverClass[] = "CLX_COVER";

Answer coverProc(const Message& message) {
    if (message.id == Msg::EraseBackground) return 0;
    if (message.id == Msg::NcHitTest) return raw(HitArea::Nowhere);
    return defaultWindowProc(message);
}

}  // namespace

Window exCoverCreate(Window window) {
    registerWindowClass({.name = kCoverClass, .proc = coverProc});
    // A window from (0, 0) to (800, 600) gets a cover to (801, 601): it juts out at the right and
    // bottom.
    const Rect rect = windowRect(window);
    const Window cover = createWindow(
        {.className = kCoverClass, .rect = {rect.left, rect.top, rect.right + 1, rect.bottom + 1}});
    setWindowPosition(cover, {.stacking = Stacking::behind(window), .visible = true});
    return cover;
}

}  // namespace loom
