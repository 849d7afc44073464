// The key codes of what the user types.

#include "core/input/key_codes.h"
#include "platform/text/code_page.h"
#include "platform/windows/message.h"

namespace loom {
namespace {

using enum VirtualKey;

/// The characters of `Keypad0` to `Divide`. The separator has no fixed one.
constexpr std::string_view kKeypadCharacters = "0123456789*+ -./";

// Ctrl or Alt gives upper case whatever Shift and Caps Lock say. Otherwise Caps Lock inverts the
// case that Shift produced, so Shift+A with it on gives 'a'.
char applyModifiers(char typed, KeyCode modifiers) {
    if (modifiers & (kKeyCtrl | kKeyAlt)) return charToUpper(typed);
    if (modifiers & kKeyCapsLock) return charIsUpper(typed) ? charToLower(typed) : charToUpper(typed);
    return typed;
}

}  // namespace

KeyCode keyModifierState() {
    const KeyModifiers held = keyModifiers();
    return (held.has(KeyModifier::Shift) ? kKeyShift : 0) | (held.has(KeyModifier::Control) ? kKeyCtrl : 0) |
           (held.has(KeyModifier::Alt) ? kKeyAlt : 0) | (isKeyToggled(CapsLock) ? kKeyCapsLock : 0);
}

KeyCode keyFromVirtualKey(VirtualKey key, KeyCode modifiers) {
    // These keys also lie before the digits, so this test has to come first or they would become
    // virtual keys.
    if ((key >= Backspace && key <= Enter) || key == Space) return modifiers | raw(key);
    if (keyIsSpecialVirtual(key)) return modifiers | virtualKeyCode(key);
    // The blank in the string only holds the Separator's place, so that the characters after it
    // keep their index; the Separator itself goes on to characterOfKey.
    if (key >= Keypad0 && key <= Divide && key != Separator)
        return modifiers | kKeypadCharacters[raw(key) - raw(Keypad0)];
    const char typed = char(characterOfKey(key, modifiers & kKeyShift));
    return typed == 0 ? 0 : modifiers | uint8_t(applyModifiers(typed, modifiers));
}

std::optional<KeyEvent> keyEventFromMessage(const Message& message) {
    switch (message.id) {
    case Msg::KeyDown:
    case Msg::SysKeyDown:
        return KeyEvent{KeyEvent::Kind::Down, keyFromVirtualKey(message.key(), keyModifierState()),
                        message.isRepeat()};
    case Msg::KeyUp:
    // A release carries no modifiers: Ctrl+A goes down as 0x40041 and comes up as 0x61.
    case Msg::SysKeyUp: return KeyEvent{KeyEvent::Kind::Up, keyFromVirtualKey(message.key(), 0)};
    case Msg::Char: return KeyEvent{KeyEvent::Kind::Character, message.character()};
    default: return std::nullopt;
    }
}

bool keyIsDown(KeyCode code) {
    // The low byte serves as the virtual key's number, with or without the virtual bit.
    return code == virtualKeyCode(CapsLock) ? isKeyToggled(CapsLock) : isKeyDown(VirtualKey(uint8_t(code)));
}

}  // namespace loom
