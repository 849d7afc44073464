// The learner's mouse and keys.

#include "core/input/key_names.h"
#include "core/time/stopwatch.h"
#include "engine/input/key_input.h"
#include "engine/input/mouse_input.h"
#include "engine/input/time_out.h"
#include "engine/run/session.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/windows/cursor.h"
#include "platform/windows/keys.h"
#include "platform/windows/placement.h"
#include "sysfuncs/variables/variable_values.h"

namespace loom {
namespace {

// CommandDown and ControlDown name the same key, so a piece that tests either one gets the same
// answer.
constexpr std::pair<SysVar, VirtualKey> kHeldKeys[] = {
    {SysVar::ShiftDown, VirtualKey::Shift},
    {SysVar::ControlDown, VirtualKey::Control},
    {SysVar::CommandDown, VirtualKey::Control},
    {SysVar::AltDown, VirtualKey::Alt},
    {SysVar::MouseDown, VirtualKey::LeftButton},
    {SysVar::RightMouseDown, VirtualKey::RightButton},
    {SysVar::MiddleMouseDown, VirtualKey::MiddleButton},
};

// With a window, the point goes from screen to client to logical coordinates, and the steps only
// fit in that order. Without one, plain screen coordinates are returned.
Point cursor() {
    return screenWindow() ? screenPointToLogical(screenToClient(screenWindow(), cursorPosition()))
                          : cursorPosition();
}

// A click time of 0 means that there has been no click yet, so the count runs from the start of
// the session. Started at 1000 ms and read at 5000 ms, that gives 4 seconds; after a click at 4500
// ms it gives 0.5.
double secondsSinceClick() {
    return secondsOf(clockNowMs() -
                     (exLastClick().time != 0 ? exLastClick().time : exSessionGet().startedAt));
}

}  // namespace

void bindInputVariables() {
    // Each reader holds its own copy of the key, as it is called after the loop has ended.
    for (const auto& held : kHeldKeys)
        sysvarBindPlain(held.first, [key = held.second] { return isKeyDown(key); });
    sysvarBindPlain(SysVar::CapsLock, [] { return isKeyToggled(VirtualKey::CapsLock); });
    // A key without a text form reads as empty text here, while KeyNum still gives its code.
    sysvarBindPlain(SysVar::Key, [] { return keyCodeToText(exLastKey()).value_or(""); });
    sysvarBindPlain(SysVar::KeyNum, [] { return int32_t(exLastKey()); });

    sysvarBindPlain(SysVar::CursorX, [] { return cursor().x; });
    sysvarBindPlain(SysVar::CursorY, [] { return cursor().y; });
    sysvarBindPlain(SysVar::ClickX, [] { return exLastClick().point.x; });
    sysvarBindPlain(SysVar::ClickY, [] { return exLastClick().point.y; });
    sysvarBindPlain(SysVar::DoubleClick, [] { return exLastClick().doubleClick; });
    sysvarBindPlain(SysVar::ClickSeconds, secondsSinceClick);

    // The limit can be assigned and is passed on as a real number; the remaining time below is
    // bound with a reader only.
    sysvarBindPlain(SysVar::TimeOutLimit, exTimeOutLimit,
                    [](IconId, const Value& seconds) { exTimeOutSetLimit(seconds.real()); });
    sysvarBindPlain(SysVar::TimeOutRemaining, exTimeOutRemaining);
}

}  // namespace loom
