/*
 * Checks how modifiers shape a key's code, and when the busy cursor appears and goes. The cursor
 * test drives an injected clock by hand, so nothing waits in real time.
 */
#include <gtest/gtest.h>

#include "core/input/key_codes.h"
#include "core/time/wait_cursor.h"
#include "platform/system/clock.h"
#include "platform/windows/application.h"
#include "platform/windows/cursor.h"

namespace loom {
namespace {

TEST(Keyboard, ModifiersDecideTheCaseOfALetter) {
    const PlatformSession session;
    const std::tuple<VirtualKey, KeyCode, KeyCode> cases[] = {
        {VirtualKey::A, 0, 'a'},
        {VirtualKey::A, kKeyCtrl, 'A'},
        {VirtualKey::A, kKeyCapsLock, 'A'},
        {VirtualKey::A, kKeyCapsLock | kKeyShift, 'a'},
        {VirtualKey::Divide, 0, '/'},
        {VirtualKey::Tab, kKeyShift, '\t'},
        {VirtualKey::Escape, 0, 0x1001B},
    };
    // The modifiers stay in the code even where they have already changed the letter: Caps Lock
    // with Shift gives a small 'a' plus both bits.
    for (const auto& [key, modifiers, code] : cases)
        EXPECT_EQ(keyFromVirtualKey(key, modifiers), modifiers | code);
}

TEST(BusyCursor, ComesLateAndStaysUntilTheOutermostEnd) {
    const PlatformSession session;
    InjectedClock clock;
    const Cursor wait = standardCursor(StandardCursor::Wait);
    {
        const WaitCursor outer;
        clock.advance(1499);
        waitCursorTick();
        EXPECT_NE(mouseCursor(), wait);
        {
            const WaitCursor inner;
            // This makes 1500 since the outer cursor began but only 1 since the inner one, so the
            // outermost start is what counts.
            clock.advance(1);
            waitCursorTick();
        }
        EXPECT_EQ(mouseCursor(), wait);
    }
    EXPECT_EQ(mouseCursor(), standardCursor(StandardCursor::Arrow));
}

}  // namespace
}  // namespace loom
