/*
 * Works out where the main window goes so that, maximised, its caption and perhaps its menu bar
 * lie above the top of the monitor. The caption mode in the shared state drives the maximised
 * rectangle, the size limits and the system menu test. Setting a new mode moves a maximised main
 * window at once, whereas noting one leaves the window alone until it is next placed.
 */
#include "toolkit/windows/full_screen.h"

#include "platform/windows/screen.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/host.h"
#include "toolkit/windows/module_resets.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr Size kSmallestMainWindow{200, 50};

struct FullScreenState {
    CaptionMode mode = CaptionMode::Normal;
    bool menuBarShown = false;
} state;

Rect mainWindowAround(const Rect& area) {
    Rect rect = area.inflated(kSizingFrameWidth);
    // The two steps add up: with the menu hidden, the top is raised by the caption and the menu
    // bar together.
    if (state.mode != CaptionMode::Normal) rect.top -= kCaptionHeight;
    if (state.mode == CaptionMode::MenuHidden) rect.top -= kMenuBarHeight;
    return rect;
}

Rect maximizedMainRect() {
    const Monitor monitor = nearestMonitor(wndMainWindow());
    return mainWindowAround(state.mode == CaptionMode::Normal ? monitor.workArea : monitor.bounds);
}

}  // namespace

void resetCaptionMode() { state = {}; }

CaptionMode wndptCaptionMode() { return state.mode; }
void wndptNoteCaptionMode(CaptionMode mode) { state.mode = mode; }

void wndptSetCaptionMode(CaptionMode mode) {
    if (std::exchange(state.mode, mode) != mode && wndMainIsMaximized())
        setWindowRect(wndMainWindow(), maximizedMainRect());
}

bool wndptCaptionHidden() {
    // This is the top that `mainWindowAround` gives for `CaptionHidden`. With the menu bar hidden
    // too, the top is higher by `kMenuBarHeight` and the test fails. The window itself is measured
    // because a mode that was merely noted has not moved it.
    const int top = nearestMonitor(wndMainWindow()).bounds.top - kSizingFrameWidth - kCaptionHeight;
    return wndMainIsMaximized() && windowRect(wndMainWindow()).top == top;
}

void wndptSetMenuBarShown(bool show) {
    const Window presentation = wndFindByType(WindowType::Presentation);
    const CaptionMode mode = show ? CaptionMode::CaptionHidden : CaptionMode::MenuHidden;
    if (presentation) windowHooks().coverScreen(true);
    // The mode is compared too, since other callers change it without touching `menuBarShown`.
    if (std::exchange(state.menuBarShown, show) != show || state.mode != mode) {
        wndptSetCaptionMode(mode);
        // Between the two hidden modes a maximised main window moves by `kMenuBarHeight`; its
        // child moves as far the other way and so keeps its place on the screen.
        moveWindow(presentation, windowRectInParent(presentation).topLeft() +
                                     Point{0, show ? -kMenuBarHeight : kMenuBarHeight});
        tbarSetAllowed(show);
    }
    if (presentation) windowHooks().coverScreen(false);
}

Size wndptMaxWindowSize() { return mainWindowAround(virtualDesktop()).size(); }

void wndptMainSizeLimits(SizeLimits& limits) {
    const Rect maximized = maximizedMainRect();
    limits = {maximized.size(), maximized.topLeft(), kSmallestMainWindow, wndptMaxWindowSize()};
}

bool wndptMenuBarNeedsSystemMenu() { return wndMainIsMaximized() && state.mode != CaptionMode::Normal; }

}  // namespace loom
