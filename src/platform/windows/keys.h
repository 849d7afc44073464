#pragma once

// Virtual keys, and the state of the keyboard and the mouse buttons.

#include <cstdint>
#include <optional>

#include "platform/base/enums.h"

namespace loom {

/// A key, whatever the modifiers. Key codes in course files hold these numbers. Letters and digits have
/// the code of their upper-case character (`letterKey`).
enum class VirtualKey : uint8_t {
    None = 0x00,
    LeftButton = 0x01,
    RightButton = 0x02,
    Cancel = 0x03,  ///< Break, with Ctrl held
    MiddleButton = 0x04,
    Backspace = 0x08,
    Tab = 0x09,
    Clear = 0x0C,  ///< keypad 5 without Num Lock
    Enter = 0x0D,  ///< extended when it is the keypad's
    Shift = 0x10,
    Control = 0x11,
    Alt = 0x12,
    Pause = 0x13,
    CapsLock = 0x14,
    Escape = 0x1B,
    Space = 0x20,
    PageUp = 0x21,  ///< this one to `Delete` are extended unless they are the keypad's
    PageDown = 0x22,
    End = 0x23,
    Home = 0x24,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    SysReq = 0x2A,
    PrintScreen = 0x2C,
    Insert = 0x2D,
    Delete = 0x2E,
    Help = 0x2F,
    Digit0 = 0x30,
    Digit9 = 0x39,
    A = 0x41,
    Z = 0x5A,
    Meta = 0x5B,
    ContextMenu = 0x5D,
    Keypad0 = 0x60,
    Keypad9 = 0x69,
    Multiply = 0x6A,
    Add = 0x6B,
    Separator = 0x6C,
    Subtract = 0x6D,
    Decimal = 0x6E,
    Divide = 0x6F,
    F1 = 0x70,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    F16,
    NumLock = 0x90,
    ScrollLock = 0x91,
    Semicolon = 0xBA,
    Equals = 0xBB,
    Comma = 0xBC,
    Minus = 0xBD,
    Period = 0xBE,
    Slash = 0xBF,
    Backquote = 0xC0,
    LeftBracket = 0xDB,
    Backslash = 0xDC,
    RightBracket = 0xDD,
    Quote = 0xDE,
    Other = 0xDF,  ///< any other key that types a character, and the dead keys
};

/// The key of an upper-case letter or a digit.
constexpr VirtualKey letterKey(char upperCase) { return VirtualKey(upperCase); }

enum class KeyModifier : uint8_t { Shift = 1, Control = 2, Alt = 4 };
using KeyModifiers = Flags<KeyModifier>;

/// A key with the modifiers that are held with it.
struct KeyStroke {
    VirtualKey key = VirtualKey::None;
    KeyModifiers modifiers;

    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

/// Whether a key or mouse button was down when the input message last taken from the queue happened.
bool isKeyDown(VirtualKey key);
/// Shift, Ctrl and Alt, at the same moment.
KeyModifiers keyModifiers();
/// Whether Caps Lock, Num Lock or Scroll Lock is on.
bool isKeyToggled(VirtualKey key);

/// Whether a key or mouse button is down at this moment. Takes in new input first, and dispatches nothing.
bool isKeyDownNow(VirtualKey key);

/// Whether Ctrl+Break is held, or was struck in the last moments and not yet reported. Looks at the
/// display only every few milliseconds, so an inner loop may ask on every turn.
bool isBreakPressed();
/// Whether `isBreakPressed` may answer yes: its look at the display is due, or a Break has come in. Costs a
/// read of a coarse clock, so a loop may ask on every turn and take the full look only when this says so.
bool isBreakLookDue();

/// The character that a key types with or without Shift; 0 when it types none.
uint8_t characterOfKey(VirtualKey key, bool shift);
/// The key, with or without Shift, that types a character.
std::optional<KeyStroke> keyOfCharacter(uint8_t character);

}  // namespace loom
