// Between Qt's keys, virtual keys and the characters they type.

#include "platform/qt/input_queue.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

using enum VirtualKey;

// Both directions read this table. Each Qt key has one row, but a virtual key may have several,
// and `qtKeyOf` takes the first. Order therefore matters: Tab gives `Key_Tab` rather than
// `Key_Backtab`, and Enter gives `Key_Return`.
constexpr std::pair<int, VirtualKey> kNamedKeys[] = {
    {Qt::Key_Backspace, Backspace}, {Qt::Key_Tab, Tab},         {Qt::Key_Backtab, Tab},
    {Qt::Key_Clear, Clear},         {Qt::Key_Return, Enter},    {Qt::Key_Enter, Enter},
    {Qt::Key_Shift, Shift},         {Qt::Key_Control, Control}, {Qt::Key_Alt, Alt},
    {Qt::Key_Pause, Pause},         {Qt::Key_Cancel, Cancel},   {Qt::Key_CapsLock, CapsLock},
    {Qt::Key_Escape, Escape},       {Qt::Key_Space, Space},     {Qt::Key_PageUp, PageUp},
    {Qt::Key_PageDown, PageDown},   {Qt::Key_End, End},         {Qt::Key_Home, Home},
    {Qt::Key_Left, Left},           {Qt::Key_Up, Up},           {Qt::Key_Right, Right},
    {Qt::Key_Down, Down},           {Qt::Key_SysReq, SysReq},   {Qt::Key_Print, PrintScreen},
    {Qt::Key_Insert, Insert},       {Qt::Key_Delete, Delete},   {Qt::Key_Help, Help},
    {Qt::Key_Meta, Meta},           {Qt::Key_Super_L, Meta},    {Qt::Key_Super_R, Meta},
    {Qt::Key_Menu, ContextMenu},    {Qt::Key_NumLock, NumLock}, {Qt::Key_ScrollLock, ScrollLock},
};

/// What the keys from `Keypad0` to `Divide` type.
constexpr std::string_view kKeypadCharacters = "0123456789*+,-./";
// Indexed by the digit itself, so position 2 holds '@', which is what Shift+2 types.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

struct TypingKey {
    VirtualKey key;
    char plain;
    char shifted;
};

// Holds only keys outside the letter, digit and keypad ranges, which `characterOnUsKeyboard` works
// out from the key code. Where Shift makes no difference the character is repeated, since a 0
// would mean that the key types nothing.
constexpr TypingKey kTypingKeys[] = {
    {Backspace, '\b', '\b'}, {Tab, '\t', '\t'},      {Enter, '\r', '\r'},      {Escape, '\x1B', '\x1B'},
    {Space, ' ', ' '},       {Semicolon, ';', ':'},  {Equals, '=', '+'},       {Comma, ',', '<'},
    {Minus, '-', '_'},       {Period, '.', '>'},     {Slash, '/', '?'},        {Backquote, '`', '~'},
    {LeftBracket, '[', '{'}, {Backslash, '\\', '|'}, {RightBracket, ']', '}'}, {Quote, '\'', '"'},
};

struct Accent {
    int qtKey;
    char32_t alone;
    char16_t combining;
};

// `keyDetailsOf` finds a row by `qtKey` and hands out `alone`; `composeAccent` finds the row again
// by `alone`, so those characters must stay distinct.
constexpr Accent kAccents[] = {{Qt::Key_Dead_Grave, '`', 0x0300},
                               {Qt::Key_Dead_Acute, '\'', 0x0301},
                               {Qt::Key_Dead_Circumflex, '^', 0x0302},
                               {Qt::Key_Dead_Tilde, '~', 0x0303},
                               {Qt::Key_Dead_Diaeresis, '"', 0x0308}};

/// The X11 names of keys that Qt has none for.
constexpr quint32 kBreakKeysym = 0xFF6B;
constexpr char32_t kRubOut = 0x7F;

bool isBetween(VirtualKey key, VirtualKey first, VirtualKey last) { return key >= first && key <= last; }
// Valid only within an unbroken run of codes, such as `F1` to `F16` or `Keypad0` to `Divide`.
VirtualKey keyAfter(VirtualKey first, size_t steps) { return VirtualKey(raw(first) + steps); }

/// Where the user's keyboard has proved to differ from the US one.
std::map<std::pair<VirtualKey, bool>, uint8_t> learned;

// Letter and digit codes are already ASCII, so only a plain letter or a shifted digit needs
// converting. Shift is ignored on the keypad.
uint8_t characterOnUsKeyboard(VirtualKey key, bool shift) {
    if (isBetween(key, A, Z)) return shift ? raw(key) : charToLower(raw(key));
    if (isBetween(key, Digit0, Digit9)) return shift ? kShiftedDigits[raw(key) - raw(Digit0)] : raw(key);
    if (isBetween(key, Keypad0, Divide)) return kKeypadCharacters[raw(key) - raw(Keypad0)];
    for (const TypingKey& typing : kTypingKeys) {
        if (typing.key == key) return shift ? typing.shifted : typing.plain;
    }
    return 0;
}

// Tries codes in ascending order, each without Shift first, so the lowest matching code wins. 0
// stands for "types nothing" and is never searched for, or the first silent key would match.
std::optional<KeyStroke> findKey(uint8_t character, uint8_t (*typedBy)(VirtualKey, bool)) {
    for (int code = 0; character != 0 && code < raw(Other); ++code) {
        const VirtualKey key = VirtualKey(code);
        // Keypad keys are passed over in favour of the main ones: '5' gives `Digit5`, and '*' on
        // the US layout gives Shift with `Digit8`, not `Multiply`.
        if (isBetween(key, Keypad0, Divide)) continue;
        if (typedBy(key, false) == character) return KeyStroke{key};
        if (typedBy(key, true) == character) return KeyStroke{key, KeyModifier::Shift};
    }
    return std::nullopt;
}

}  // namespace

VirtualKey virtualKeyOf(const QKeyEvent& event) {
    const int code = event.key();
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    // Must come before the table, which would turn Ctrl+Pause into plain `Pause`.
    if (event.nativeVirtualKey() == kBreakKeysym || (code == Qt::Key_Pause && control)) return Cancel;
    for (const auto& [qtKey, key] : kNamedKeys) {
        if (qtKey == code) return key;
    }
    if (code >= Qt::Key_F1 && code <= Qt::Key_F16) return keyAfter(F1, code - Qt::Key_F1);
    if (code >= Qt::Key_A && code <= Qt::Key_Z) return letterKey(char(code));
    if (code > Qt::Key_Space && code <= Qt::Key_AsciiTilde) {
        // Position in the string equals distance from `Keypad0`: '/' is at 15, and 0x60 + 15 is
        // 0x6F, `Divide`. This has to be settled here, as `findKey` never returns a keypad key.
        const size_t onKeypad = kKeypadCharacters.find(char(code));
        if (event.modifiers().testFlag(Qt::KeypadModifier) && onKeypad != std::string_view::npos) {
            return keyAfter(Keypad0, onKeypad);
        }
        // Qt reports the shifted symbol as the key, so '!' is traced back to `Digit1`. The Shift
        // that was found is dropped; callers get modifiers from the event.
        return findKey(code, characterOnUsKeyboard).value_or(KeyStroke{Other}).key;
    }
    // Dead keys may arrive without text, so they are tested apart to keep them from becoming
    // `None`.
    const bool dead = code >= Qt::Key_Dead_Grave && code <= Qt::Key_Dead_Diaeresis;
    return dead || !event.text().isEmpty() ? Other : None;
}

KeyDetails keyDetailsOf(const QKeyEvent& event, VirtualKey key) {
    KeyDetails details{.repeat = event.isAutoRepeat(),
                       .extended = isExtendedKey(key, event.modifiers().testFlag(Qt::KeypadModifier))};
    for (const Accent& accent : kAccents) {
        if (accent.qtKey == event.key()) return {.dead = true, .unicode = accent.alone};
    }
    const QList<uint> typed = event.text().toUcs4();
    // A first value from the key alone, which stands for control characters and for events without
    // printable text. Enter keeps '\r' this way, and Ctrl+C keeps 3.
    details.unicode = typedByKey(key, fromQtModifiers(event.modifiers()));
    const bool printable = !typed.empty() && QChar::isPrint(typed.front());
    if (printable && !event.modifiers().testFlag(Qt::ControlModifier)) details.unicode = typed.front();
    return details;
}

// With Ctrl, letters become control codes: C gives 0x43 - 0x41 + 1 = 3. Ctrl+Alt types nothing
// here. Without Ctrl, the learned layout applies and Alt has no effect.
char32_t typedByKey(VirtualKey key, KeyModifiers modifiers) {
    if (!modifiers.has(KeyModifier::Control))
        return toUnicode(characterOfKey(key, modifiers.has(KeyModifier::Shift)));
    if (modifiers.has(KeyModifier::Alt)) return 0;
    if (isBetween(key, A, Z)) return raw(key) - raw(A) + 1;
    return key == Enter ? U'\n' : key == Backspace ? kRubOut : 0;
}

// The table goes first because Backspace, Tab, Enter and Escape also type characters, whose codes
// are not Qt's key codes. Letters are raised to upper case, as Qt numbers them so.
int qtKeyOf(VirtualKey key) {
    for (const auto& [qtKey, named] : kNamedKeys) {
        if (named == key) return qtKey;
    }
    if (isBetween(key, F1, F16)) return Qt::Key_F1 + raw(key) - raw(F1);
    const char character = characterOnUsKeyboard(key, false);
    return character ? int(charToUpper(character)) : int(Qt::Key_unknown);
}

Qt::KeyboardModifiers toQtModifiers(KeyModifiers modifiers) {
    return Qt::KeyboardModifiers()
        .setFlag(Qt::ShiftModifier, modifiers.has(KeyModifier::Shift))
        .setFlag(Qt::ControlModifier, modifiers.has(KeyModifier::Control))
        .setFlag(Qt::AltModifier, modifiers.has(KeyModifier::Alt));
}

KeyModifiers fromQtModifiers(Qt::KeyboardModifiers modifiers) {
    KeyModifiers held;
    held.set(KeyModifier::Shift, modifiers.testFlag(Qt::ShiftModifier));
    held.set(KeyModifier::Control, modifiers.testFlag(Qt::ControlModifier));
    held.set(KeyModifier::Alt, modifiers.testFlag(Qt::AltModifier));
    return held;
}

Qt::MouseButton toQtButton(VirtualKey button) {
    switch (button) {
    case LeftButton: return Qt::LeftButton;
    case RightButton: return Qt::RightButton;
    case MiddleButton: return Qt::MiddleButton;
    default: return Qt::NoButton;
    }
}

// The Shift and Control bits of `keys` have no counterpart among Qt's buttons and are left out.
Qt::MouseButtons toQtButtons(MouseKeys keys) {
    return Qt::MouseButtons()
        .setFlag(Qt::LeftButton, keys.has(MouseKey::Left))
        .setFlag(Qt::RightButton, keys.has(MouseKey::Right))
        .setFlag(Qt::MiddleButton, keys.has(MouseKey::Middle));
}

// The keypad works in opposite ways here: it makes Enter extended, but the cursor keys, Insert and
// Delete not.
bool isExtendedKey(VirtualKey key, bool onKeypad) {
    if (key == Enter) return onKeypad;
    return key == Divide || (!onKeypad && (isBetween(key, PageUp, Down) || key == Insert || key == Delete));
}

// A learned character overrides the US one for that key and Shift state only; the other state
// keeps its own.
uint8_t characterOfKey(VirtualKey key, bool shift) {
    const auto found = learned.find({key, shift});
    return found == learned.end() ? characterOnUsKeyboard(key, shift) : found->second;
}

std::optional<KeyStroke> keyOfCharacter(uint8_t character) { return findKey(character, characterOfKey); }

// `Other` is left out because it stands for many keys at once, so one character could not describe
// it.
void learnKeyCharacter(VirtualKey key, bool shift, char32_t typed) {
    // Caps Lock changes what a letter types, but not the keyboard.
    if (key == Other || isBetween(key, A, Z) || typed == 0) return;
    // A character outside the code page is not stored, and whatever was known before stays.
    if (const std::optional<char> character = fromUnicode(typed)) learned[{key, shift}] = *character;
}

// 'e' with '\'' becomes U+0065 U+0301, which normalizes to the single U+00E9. 'x' with '`' has no
// composed form, stays two units long and gives 0, as does an unknown accent.
char32_t composeAccent(char32_t accent, char32_t letter) {
    if (letter == ' ') return accent;
    for (const Accent& known : kAccents) {
        if (known.alone != accent) continue;
        const QString pair = QString::fromUcs4(&letter, 1) + QChar(known.combining);
        const QString composed = pair.normalized(QString::NormalizationForm_C);
        if (composed.size() == 1) return composed.front().unicode();
    }
    return 0;
}

}  // namespace loom
