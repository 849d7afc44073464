/*
 * Keeps the current offer in one static record and drives it with a single timer on the owner
 * window. An offer first waits out the long delay; then `watchPointer` shows the tip, and showing
 * it sets the same timer to the short interval, so one function both opens the tip and watches for
 * the pointer to leave. Withdrawing stops the timer, hides the tip and clears the record.
 */
#include "platform/controls/tool_tip.h"

#include <QToolTip>

#include "platform/qt/window_hosting.h"
#include "platform/windows/cursor.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

/// Far from the numbers that windows give their own timers.
constexpr int kToolTipTimer = 0x7001;
constexpr int kDelayMs = 500;
constexpr int kWatchMs = 100;

struct ToolTipState {
    Window owner;
    Rect area;
    std::string text;
    ToolTipPlace place = ToolTipPlace::AtPointer;
    bool shown = false;
};

ToolTipState state;
bool tipsEnabled = true;

void hideTip() {
    if (std::exchange(state.shown, false)) QToolTip::hideText();
}

void watchPointer();

void showTip() {
    Point anchor = cursorPosition();
    if (state.place == ToolTipPlace::BelowArea) {
        anchor = clientToScreen(state.owner, {state.area.center().x, state.area.bottom});
    }
    // Escaped, because Qt takes a text that looks like markup for markup.
    const QString text = "<p style='white-space:pre'>" + toQString(state.text).toHtmlEscaped();
    QToolTip::showText(toQPoint(anchor), text, windowWidget(state.owner));
    state.shown = true;
    setWindowTimer(state.owner, kToolTipTimer, kWatchMs, watchPointer);
}

void watchPointer() {
    const Point pointer = cursorPosition();
    const bool inside = state.area.contains(screenToClient(state.owner, pointer));
    if (!inside || !isWindowVisible(state.owner)) return withdrawToolTip();
    if (isKeyDown(VirtualKey::LeftButton) || isKeyDown(VirtualKey::RightButton)) {
        // The offer stays, so that the tip does not come back until the pointer has been elsewhere.
        hideTip();
        // Left running, the timer would fire again within 100 ms, find `shown` false and bring the
        // tip back. A repeated offer does not restart it, because the record still matches.
        killWindowTimer(state.owner, kToolTipTimer);
    } else if (!state.shown) {
        showTip();
    }
}

}  // namespace

void offerToolTip(Window owner, const Rect& area, std::string_view text, ToolTipPlace place) {
    if (!tipsEnabled || text.empty() || !isWindow(owner)) return withdrawToolTip();
    if (owner == state.owner && area == state.area && text == state.text) return;
    killWindowTimer(state.owner, kToolTipTimer);
    // The new record is built from the old one before replacing it: a tip showing for a window
    // that still exists hands `shown` on, so the next text appears without the delay.
    state = {owner, area, std::string(text), place, state.shown && isWindow(state.owner)};
    state.shown ? showTip() : setWindowTimer(owner, kToolTipTimer, kDelayMs, watchPointer);
}

void withdrawToolTip() {
    killWindowTimer(state.owner, kToolTipTimer);
    hideTip();
    state = {};
}

void enableToolTips(bool enable) {
    tipsEnabled = enable;
    if (!enable) withdrawToolTip();
}

std::string shownToolTipText() { return state.shown && isWindow(state.owner) ? state.text : std::string(); }

}  // namespace loom
