#pragma once

// Floating palettes ("windoids"): small windows owned by the main window, which leave its caption active and
// hide while the program is in the background.

#include <optional>

#include "core/time/timer_tasks.h"
#include "platform/windows/window.h"

namespace loom {

inline constexpr WindowStyles kWindoidStyle =
    WindowStyle::Caption | WindowStyle::SystemMenu | WindowStyle::ToolWindow;

int windoidCaptionHeight();

/// Takes the place of `defaultWindowProc` in a palette's procedure, from `Msg::NcCreate` on.
Answer windoidProc(const Message& message);
/// The part of it that a floating dialog needs. When it gives an answer, the message has been handled.
std::optional<Answer> windoidMessage(const Message& message);

void windoidMark(Window window);
void windoidUnmark(Window window);
bool windoidIs(Window window);

/// A palette that is hidden this way stays so when the program comes to the front.
void windoidShow(Window window, bool show);
/// Hides all palettes, as around an alert, or shows those again that this hid.
void windoidShowAll(bool show);

/// For the main window's `Msg::NcActivate`: true when a palette is taking over, so that it should answer true
/// and leave its caption as it is.
bool windoidKeepCaptionActive(const Message& message);

inline constexpr TaskId kPointerHoldTask = TaskId(-7);

/// Starts the hold timer of the Pointer tool afresh. `held` is called at the task's second run, unless the
/// task is removed before.
TaskId pointerToolArmHold(uint32_t intervalMs, std::function<void()> held);

}  // namespace loom
