#pragma once

// The 32-bit key code of keypress responses, accelerators and the `Key` variable.

#include <cstdint>
#include <optional>

#include "platform/windows/keys.h"

namespace loom {

struct Message;

/// A character (see `CharCode`) or a virtual key in the low 16 bits, and the bits below.
using KeyCode = uint32_t;

inline constexpr KeyCode kKeyVirtual = 0x10000;
inline constexpr KeyCode kKeyShift = 0x20000;
inline constexpr KeyCode kKeyCtrl = 0x40000;
inline constexpr KeyCode kKeyAlt = 0x80000;
inline constexpr KeyCode kKeyCapsLock = 0x100000;
/// The key without its modifiers.
inline constexpr KeyCode kKeyMask = 0x1FFFF;

/// Backspace, Tab, Clear, Enter and the blank are characters; Help is a character of its own.
inline constexpr KeyCode kKeyHelp = 0x101;
constexpr KeyCode virtualKeyCode(VirtualKey key) { return kKeyVirtual | raw(key); }

/// The bits of the modifiers that are held, and of Caps Lock when it is on.
KeyCode keyModifierState();
/// The key with the modifier bits; 0 for an ordinary key that types nothing.
KeyCode keyFromVirtualKey(VirtualKey key, KeyCode modifiers);

struct KeyEvent {
    enum class Kind { Up = 0, Down = 1, Character = 2 };

    Kind kind = Kind::Up;
    KeyCode code = 0;     ///< Has modifiers only for `Down`.
    bool repeat = false;  ///< Only for `Down`.
};

/// Nothing for any message but `KeyDown`, `KeyUp`, their `Sys` forms and `Char`.
std::optional<KeyEvent> keyEventFromMessage(const Message& message);

/// Whether the virtual key is held; for Caps Lock, whether it is on.
bool keyIsDown(KeyCode code);
/// A visible ASCII character.
constexpr bool keyIsPrintable(KeyCode code) { return code > ' ' && code <= '~'; }
/// Shift, Ctrl, Alt, Caps Lock or Num Lock itself.
bool keyIsModifierKey(KeyCode code);
/// Backspace, Delete, the arrows, Home, End, Page Up and Page Down, with or without modifiers.
bool keyIsNavigation(KeyCode code);
/// The keys before the digits, the function keys and Num Lock.
bool keyIsSpecialVirtual(VirtualKey key);
/// Clears the low byte of a virtual key's code.
constexpr KeyCode keyCodeBase(KeyCode code) { return code & kKeyVirtual ? code & ~KeyCode(0xFF) : code; }
/// Equal but for the case of a letter.
bool keyCodesEqualNoCase(KeyCode a, KeyCode b);

/// Whose key numbers a stored code has.
enum class KeyPlatform { Own = 1, Macintosh = 2 };

/// A code without a counterpart, or of an unknown platform, stays as it is.
KeyCode keyCodeConvert(KeyCode code, KeyPlatform from, KeyPlatform to);

}  // namespace loom
