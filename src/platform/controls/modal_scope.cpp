/*
 * Shuts out the other top-level windows between construction and destruction, and puts activation
 * and focus back afterwards.
 */
#include "platform/controls/modal_scope.h"

#include "platform/controls/tool_tip.h"
#include "platform/qt/window_state.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"

namespace loom {

ModalScope::ModalScope() : active_(activeWindow()), focus_(focusWindow()) {
    withdrawToolTip();
    // The dialog's own loop runs Qt's turns, which paint what waits to be shown.
    showWaitingLatePixels(false);
    if (const Window capturing = captureWindow()) {
        sendMessage(capturing, Msg::CancelMode);
        releaseMouseCapture();
    }
    for (Window window : topLevelWindows()) {
        // Windows for which the call answers false are not listed, so the end of the scope leaves
        // them as they are.
        if (enableWindow(window, false)) disabled_.push_back(window);
    }
}

ModalScope::~ModalScope() {
    enableWindows();
    if (isWindowVisible(active_)) setActiveWindow(active_);
    if (isWindowVisible(focus_) && isWindowEnabled(focus_)) setFocusWindow(focus_);
}

void ModalScope::enableWindows() {
    // The exchange empties the list first, so the destructor's call after an explicit one does
    // nothing.
    for (Window window : std::exchange(disabled_, {})) enableWindow(window, true);
}

}  // namespace loom
