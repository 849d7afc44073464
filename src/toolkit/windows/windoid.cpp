/*
 * Hides and shows floating palettes and remembers for each why it is out of sight, so that it
 * comes back on the matching occasion. That state hangs on the window itself, and `windoidProc`
 * updates it before the default procedure runs. `hiddenAll` carries the focus from a hiding
 * `windoidShowAll` to the next showing one.
 */
#include "toolkit/windows/windoid.h"

#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "toolkit/help/context_help.h"

namespace loom {
namespace {

struct Windoid {
    bool hidden = false;        ///< By `windoidShow` or its close box.
    bool suspended = false;     ///< By `windoidShowAll`.
    bool inBackground = false;  ///< Because another program is in front.
};

/// What had the focus in a palette when `windoidShowAll` hid them; it gets it back when they come back.
struct WindoidsHidden {
    Window focus;
} hiddenAll;

// While the owner is minimized the palette stays hidden and `inBackground` stays set, so that a
// later activation can still show it.
void followApplication(Window window, Windoid& windoid, bool active) {
    const Window owner = ownerWindow(window);
    if (!active && isWindowVisible(window)) {
        windoid.inBackground = true;
        showWindow(window, ShowCommand::Hide);
        // The owner's caption may have been left active for a palette, so the owner is told that
        // the program is no longer in front.
        sendMessage(Message::withFlag(owner, Msg::NcActivate, false));
    } else if (active && windoid.inBackground && !windoid.hidden && !isWindowMinimized(owner)) {
        showWindow(window, ShowCommand::ShowNoActivate);
    }
}

}  // namespace

int windoidCaptionHeight() { return kSmallCaptionHeight; }

void windoidMark(Window window) {
    if (!windoidIs(window)) attachWindowData<Windoid>(window);
}

void windoidUnmark(Window window) { detachWindowData<Windoid>(window); }
bool windoidIs(Window window) { return windowData<Windoid>(window) != nullptr; }

std::optional<Answer> windoidMessage(const Message& message) {
    return message.id == Msg::NcActivate ? std::optional<Answer>(true) : std::nullopt;
}

Answer windoidProc(const Message& message) {
    // The help pointer answers for a command of the system menu instead of carrying it out.
    if (const std::optional<Answer> help = helpHandleMessage(message)) return *help;
    if (const std::optional<Answer> handled = windoidMessage(message)) return *handled;
    if (message.id == Msg::NcCreate) windoidMark(message.window);
    if (Windoid* windoid = windowData<Windoid>(message.window)) {
        if (message.id == Msg::ShowWindow && message.flag()) *windoid = {};
        if (message.id == Msg::ActivateApp) followApplication(message.window, *windoid, message.flag());
        if (message.id == Msg::SysCommand && message.systemCommand() == SystemCommand::Close)
            windoidShow(message.window, false);
    }
    return defaultWindowProc(message);
}

void windoidShow(Window window, bool show) {
    // This clears the other two flags as well: a palette hidden here while suspended is not
    // brought back by `windoidShowAll(true)`.
    if (Windoid* windoid = windowData<Windoid>(window)) *windoid = {.hidden = !show};
    showWindow(window, show ? ShowCommand::ShowNoActivate : ShowCommand::Hide);
}

void windoidShowAll(bool show) {
    // Read before the loop, since hiding a palette takes the focus from it.
    if (!show && windoidIs(topLevelWindow(focusWindow()))) hiddenAll.focus = focusWindow();
    for (Window window : topLevelWindows()) {
        Windoid* windoid = windowData<Windoid>(window);
        if (windoid && show && windoid->suspended) {
            windoidShow(window, true);
        } else if (windoid && !show && isWindowVisible(window)) {
            windoid->suspended = true;
            // Not through `windoidShow`, which would clear `suspended` and so keep the palette
            // from coming back.
            showWindow(window, ShowCommand::Hide);
        }
    }
    if (!show) return;
    if (const Window focus = std::exchange(hiddenAll.focus, {}); isWindowVisible(focus))
        setFocusWindow(focus);
}

bool windoidKeepCaptionActive(const Message& message) {
    return !message.flag() && windoidIs(message.otherWindow());
}

TaskId pointerToolArmHold(uint32_t intervalMs, std::function<void()> held) {
    // Copies of the task share the flag through the pointer. The first run turns it from false to
    // true and keeps the task; the second finds it true, calls `held` and finishes.
    auto tick = [held = std::move(held), ranBefore = std::make_shared<bool>(false)](TimerTask&) {
        if (!std::exchange(*ranBefore, true)) return TaskResult::Keep;
        held();
        return TaskResult::Finish;
    };
    return taskSchedule(kPointerHoldTask, std::move(tick), intervalMs);
}

}  // namespace loom
