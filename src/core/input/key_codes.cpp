/*
 * Sorts key codes into classes, compares them and translates them between two platforms' numbers.
 * The tests rely on the layout of a code: a virtual key carries bit 16, a character does not, and
 * the modifiers lie above. The tests for modifier and navigation keys mask the modifiers off
 * first, whereas the conversion compares the whole code.
 */
#include "core/input/key_codes.h"

#include <algorithm>

#include "core/text/strings.h"

namespace loom {
namespace {

using enum VirtualKey;

/// Our keyboards have no such key, but its code survives a round trip.
constexpr KeyCode kCommandKey = kKeyVirtual | 0x5F;

// Enter has two rows: it exports as 0x10024, while 0x10024 and 0x1004C both import as Enter. Of
// the shared numbers, 0x10047 imports as Clear, not Num Lock, and 0x10072 as Insert, not Help.
struct KeyCounterparts {
    KeyCode own;
    KeyCode macintosh;
};

/// Where a code appears twice, its first row counts.
constexpr KeyCounterparts kKeyCounterparts[] = {
    {raw(Backspace), 0x10033},
    {raw(Tab), 0x10030},
    {raw(Enter), 0x10024},
    {raw(Clear), 0x10047},
    {virtualKeyCode(Shift), 0x10038},
    {virtualKeyCode(Control), 0x1003B},
    {virtualKeyCode(NumLock), 0x10047},
    {virtualKeyCode(CapsLock), 0x10039},
    {kCommandKey, 0x10037},
    {virtualKeyCode(Alt), 0x1003A},
    {virtualKeyCode(Left), 0x1007B},
    {virtualKeyCode(Right), 0x1007C},
    {virtualKeyCode(Up), 0x1007E},
    {virtualKeyCode(Down), 0x1007D},
    {virtualKeyCode(Home), 0x10073},
    {virtualKeyCode(End), 0x10077},
    {virtualKeyCode(PageUp), 0x10074},
    {virtualKeyCode(PageDown), 0x10079},
    {virtualKeyCode(Insert), 0x10072},
    {virtualKeyCode(Delete), 0x10075},
    {virtualKeyCode(Pause), 0x30071},
    {virtualKeyCode(Escape), 0x10035},
    {virtualKeyCode(SysReq), 0x30069},
    {virtualKeyCode(F1), 0x1007A},
    {virtualKeyCode(F2), 0x10078},
    {virtualKeyCode(F3), 0x10063},
    {virtualKeyCode(F4), 0x10076},
    {virtualKeyCode(F5), 0x10060},
    {virtualKeyCode(F6), 0x10061},
    {virtualKeyCode(F7), 0x10062},
    {virtualKeyCode(F8), 0x10064},
    {virtualKeyCode(F9), 0x10065},
    {virtualKeyCode(F10), 0x1006D},
    {virtualKeyCode(F11), 0x10067},
    {virtualKeyCode(F12), 0x1006F},
    {virtualKeyCode(F13), 0x10069},
    {virtualKeyCode(F14), 0x1006B},
    {virtualKeyCode(F15), 0x10071},
    {raw(Enter), 0x1004C},
    {kKeyHelp, 0x10072},
};

KeyCode withUpperCaseLetter(KeyCode code) {
    // Virtual keys and Help lie above 0xFF and have no case.
    if ((code & kKeyMask) > 0xFF) return code;
    // Without the cast to a byte, a character from 0x80 up could sign-extend over the modifier
    // bits.
    return (code & ~kKeyMask) | uint8_t(charToUpper(char(code)));
}

}  // namespace

bool keyIsModifierKey(KeyCode code) {
    constexpr VirtualKey kModifierKeys[] = {Shift, Control, Alt, CapsLock, NumLock};
    return std::ranges::count(kModifierKeys, code & kKeyMask, virtualKeyCode) != 0;
}

bool keyIsNavigation(KeyCode code) {
    const KeyCode key = code & kKeyMask;
    // The virtual bit keeps characters out of the range: '!' is 0x21, Page Up 0x10021. Delete lies
    // outside it and Backspace is a character, so both are tested apart.
    return key == raw(Backspace) || key == virtualKeyCode(Delete) ||
           (key >= virtualKeyCode(PageUp) && key <= virtualKeyCode(Down));
}

bool keyIsSpecialVirtual(VirtualKey key) {
    return key < Digit0 || (key >= F1 && key <= F16) || key == NumLock;
}

bool keyCodesEqualNoCase(KeyCode a, KeyCode b) { return withUpperCaseLetter(a) == withUpperCaseLetter(b); }

KeyCode keyCodeConvert(KeyCode code, KeyPlatform from, KeyPlatform to) {
    const bool exporting = from == KeyPlatform::Own && to == KeyPlatform::Macintosh;
    const bool importing = from == KeyPlatform::Macintosh && to == KeyPlatform::Own;
    // With equal or unknown platforms neither flag is set, and the code falls through. Modifiers
    // must match too: F1 is converted, Shift+F1 is not.
    for (const KeyCounterparts& key : kKeyCounterparts) {
        if (exporting && key.own == code) return key.macintosh;
        if (importing && key.macintosh == code) return key.own;
    }
    return code;
}

}  // namespace loom
