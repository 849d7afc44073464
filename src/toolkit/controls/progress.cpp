/*
 * Keeps at most one progress dialog open while the caller works, with everything about it in
 * `state`. `thermOpen` fills that, shows the dialog and disables the owner; the caller then moves
 * the bar and calls `thermPump` now and then, which handles waiting messages and answers whether
 * Stop was pressed. `thermClose` empties `state` and gives the owner back its input.
 */
#include "toolkit/controls/progress.h"

#include <utility>

#include "core/text/strings.h"
#include "platform/base/scope.h"
#include "platform/controls/dialog.h"
#include "platform/system/clock.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/host.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

enum Item { kFirstLineItem = 101, kSecondLineItem = 102, kBarItem = 103 };

constexpr uint32_t kShortestShowingMs = 300;
constexpr size_t kLongestSecondLine = 128;

struct ProgressState {
    Window dialog;
    Window owner;
    bool ownerWasEnabled = false;
    bool cancelled = false;
    bool closeOnUnheardStop = false;
    uint32_t shownAt = 0;
};

ProgressState state;
/// Pumps under way, one inside another, whichever dialog they pump.
int pumping = 0;

Window bar() { return dlgItem(state.dialog, kBarItem); }

// Escape and the close box send the same command as the button, so `progressProc` has to ask here
// whether Stop is on offer.
bool canCancel() {
    const Window button = dlgItem(state.dialog, kCancelItem);
    return isWindowEnabled(button) && isWindowVisible(button);
}

Answer progressProc(const Message& message, const WindowProc& next) {
    if (message.id != Msg::Command) return next(message);
    if (message.commandId() == kCancelItem && canCancel()) {
        state.cancelled = true;
        // Nobody waits for this Stop now: the opener has returned with the dialog open. Its next pump hears
        // of the Stop all the same.
        if (state.closeOnUnheardStop && pumping == 0) {
            thermClose();
            // `thermClose` has emptied `state`, so the flag is set again. The next `thermPump`
            // finds no dialog, skips its loop and answers true once; a `thermOpen` before that
            // clears it.
            state.cancelled = true;
        }
    }
    return 1;
}

std::function<void(Window)> nextOpened;

void centerOverOwner() {
    const Size size = windowRect(state.dialog).size();
    moveWindow(state.dialog, windowRect(state.owner).center() - Point{size.width / 2, size.height / 2});
}

}  // namespace

bool thermOpen(std::string_view text, int minimum, int maximum, bool showCancel, ProgressLayout layout) {
    if (thermWindow()) return false;
    thermRegisterClass();
    state = {.owner = activeWindow() ? activeWindow() : wndMainWindow()};
    state.dialog = createDialog(raw(layout), state.owner, progressProc);
    if (!state.dialog) return false;

    dlgSetItemText(state.dialog, kFirstLineItem, text);
    thermSetRange(minimum, maximum);
    thermSetPos(minimum);
    // Changes the dialog's height, so it comes before centring.
    thermShowCancel(showCancel);
    if (state.owner) centerOverOwner();
    showWindow(state.dialog);
    state.ownerWasEnabled = enableWindow(state.owner, false);
    updateWindow(state.dialog);
    presentWindows();
    state.shownAt = tickCount();
    // Like every dialog, it comes before a tool that holds the input.
    if (dialogHooks().dialogOpened) dialogHooks().dialogOpened(state.dialog);
    // Taken out before the call, so it runs for one opening only and may register itself for the
    // next.
    if (std::function<void(Window)> told = std::exchange(nextOpened, {})) told(state.dialog);
    return true;
}

void thermWhenNextOpened(std::function<void(Window)> told) { nextOpened = std::move(told); }

void thermClose() {
    if (!thermWindow()) return;
    updateWindow(state.dialog);
    // A dialog shown 120 ms ago stays for 180 ms more. The unsigned difference stays right when
    // the tick count wraps.
    if (const uint32_t shown = tickCount() - state.shownAt; shown < kShortestShowingMs)
        sleepPresenting(int(kShortestShowingMs - shown));
    // Emptied first, so that a message arriving during the steps below already finds no dialog
    // open. The owner is enabled before the dialog is destroyed, because Windows would activate
    // some other window if the owner were still disabled.
    const ProgressState closing = std::exchange(state, {});
    if (closing.ownerWasEnabled) enableWindow(closing.owner, true);
    destroyWindow(closing.dialog);
    setMouseCursor(standardCursor(StandardCursor::Arrow));
}

Window thermWindow() { return isWindow(state.dialog) ? state.dialog : Window(); }

void thermCloseOnUnheardStop() { state.closeOnUnheardStop = bool(thermWindow()); }

void thermOfferUnheardStop() {
    if (!thermWindow() || !state.closeOnUnheardStop || pumping != 0 || canCancel()) return;
    thermShowCancel(true);
    // Needed besides the call above: `canCancel` wants the button both visible and enabled, and
    // `thermShowCancel` only shows it.
    thermEnableCancel(true);
}

bool thermPump() {
    ++pumping;
    const ScopeExit pumped([] { --pumping; });
    while (thermWindow() && !state.cancelled) {
        const std::optional<Message> message = takeMessage();
        if (!message) break;
        if (message->id == Msg::Quit) {
            // Posted again for the loop outside; leaving at once keeps this loop from taking it
            // back.
            postQuitMessage(message->number());
            break;
        }
        if (handleDialogKey(state.dialog, *message)) continue;
        translateMessage(*message);
        dispatchMessage(*message);
    }
    return std::exchange(state.cancelled, false);
}

void thermSetRange(int minimum, int maximum) { progressBarSetRange(bar(), minimum, maximum); }

void thermSetPos(int position) { progressBarSetPosition(bar(), position); }

void thermAdvance(int steps) {
    // Added in 64 bits and clamped: 2147483000 + 1000 gives 2147483647 and doesn't overflow.
    thermSetPos(int(std::clamp<int64_t>(int64_t(progressBarPosition(bar())) + steps, INT32_MIN, INT32_MAX)));
}

void thermFill() { progressBarFill(bar()); }

void thermSetText(std::string_view text) {
    dlgSetItemText(state.dialog, kSecondLineItem, text.substr(0, strFitBytes(text, kLongestSecondLine)));
}

void thermSetTitle(std::string_view title) { setWindowText(state.dialog, title); }

void thermEnableCancel(bool enable) {
    dlgEnableItem(state.dialog, kCancelItem, enable);
    enableSystemCommand(state.dialog, SystemCommand::Close, enable);
}

void thermShowCancel(bool show) {
    if (!thermWindow()) return;
    dlgShowItem(state.dialog, kCancelItem, show);
    // Without Stop nothing may stop the work, and the close box would do nothing.
    enableSystemCommand(state.dialog, SystemCommand::Close, show);
    // Starts from the natural size each time, so hiding twice doesn't shrink twice. With a natural
    // height of 140, the bar ending at 60 and the button at 100, the height becomes 140 - 40 =
    // 100.
    Size size = naturalDialogSize(state.dialog);
    if (!show)
        size.height -=
            dlgGetItemRect(state.dialog, kCancelItem).bottom - dlgGetItemRect(state.dialog, kBarItem).bottom;
    resizeWindow(state.dialog, size);
}

}  // namespace loom
