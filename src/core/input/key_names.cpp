/*
 * Turns key codes into text and text back into codes, both through one table of named keys.
 * Writing names the key without its modifiers and then puts their prefixes in front; reading takes
 * prefixes off until none fits and looks up the rest. Function keys are not in the table, as their
 * names are built from their number. The words themselves come from the string table.
 */
#include "core/input/key_names.h"

#include "core/text/char_width.h"
#include "core/text/locale.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"

namespace loom {
namespace {

/// The texts of strings/keys.txt.
enum class Name {
    // The values run on from 1408, so the order here has to be that of the texts.
    Shift = 1408,
    Opt,
    Alt,
    F,
    Backspace,
    Tab,
    Clear,
    Enter,
    Pause,
    SysReq,
    Esc,
    PageUp,
    PageDown,
    End,
    Home,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Print,
    Insert,
    Delete,
    Help,
    Break,
    Cmd,
    Return,
    Ctrl,
    Control,
};

struct NamedCode {
    KeyCode code;
    Name name;
};

/// The first entry that fits a code names it.
constexpr NamedCode kNamedKeys[] = {
    {raw(VirtualKey::Backspace), Name::Backspace},
    {raw(VirtualKey::Tab), Name::Tab},
    {raw(VirtualKey::Clear), Name::Clear},
    {virtualKeyCode(VirtualKey::Escape), Name::Esc},
    {virtualKeyCode(VirtualKey::PageUp), Name::PageUp},
    {virtualKeyCode(VirtualKey::PageDown), Name::PageDown},
    {virtualKeyCode(VirtualKey::End), Name::End},
    {virtualKeyCode(VirtualKey::Home), Name::Home},
    {virtualKeyCode(VirtualKey::Left), Name::LeftArrow},
    {virtualKeyCode(VirtualKey::Right), Name::RightArrow},
    {virtualKeyCode(VirtualKey::Up), Name::UpArrow},
    {virtualKeyCode(VirtualKey::Down), Name::DownArrow},
    {virtualKeyCode(VirtualKey::Insert), Name::Insert},
    {virtualKeyCode(VirtualKey::Delete), Name::Delete},
    {kKeyHelp, Name::Help},
    {raw(VirtualKey::Enter), Name::Enter},
    {raw(VirtualKey::Enter), Name::Return},
    {kKeyShift | virtualKeyCode(VirtualKey::Pause), Name::Pause},
    {virtualKeyCode(VirtualKey::Pause), Name::Break},
    {kKeyShift | virtualKeyCode(VirtualKey::SysReq), Name::Print},
    {virtualKeyCode(VirtualKey::SysReq), Name::SysReq},
};

// The last three serve reading only: Cmd and Control mean Ctrl, and Opt means Alt, while
// keyCodeToText writes just the first three.
constexpr NamedCode kModifierPrefixes[] = {
    {kKeyCtrl, Name::Ctrl}, {kKeyAlt, Name::Alt}, {kKeyShift, Name::Shift},
    {kKeyCtrl, Name::Cmd},  {kKeyAlt, Name::Opt}, {kKeyCtrl, Name::Control},
};

constexpr KeyCode kFirstFunctionKey = virtualKeyCode(VirtualKey::F1);
constexpr KeyCode kLastFunctionKey = virtualKeyCode(VirtualKey::F16);

const std::string& keyNameString(Name name) { return strLoadText(raw(name)); }

std::string functionKeyName(KeyCode key) {
    return keyNameString(Name::F) + std::to_string(key - kFirstFunctionKey + 1);
}

bool namesItself(KeyCode key, KeyTextOptions options) {
    if (key >= ' ' && key <= '~') return true;
    if (key < 0x80 || key > 0xFF) return false;
    // In double-byte mode a byte from 0x80 up may be half of a character, so there only the
    // half-width katakana can name themselves, and only while width translation is active.
    if (options.has(KeyTextOption::HighCharacters) && !isDoubleByteMode()) return true;
    const bool halfWidthKatakana = key >= 0xA0 && key <= 0xDF;
    return halfWidthKatakana && strWidthTranslationActive();
}

/// Takes one modifier off the front of the text; 0 when it starts with none.
KeyCode takeModifier(std::string_view& text) {
    for (const auto& [modifier, name] : kModifierPrefixes) {
        if (!strIsPrefixOfNoCase(keyNameString(name), text)) continue;
        text.remove_prefix(keyNameString(name).size());
        // In "Ctrl+" the plus is the key itself; in "Ctrl++" the first plus joins and the second
        // is the key.
        const bool plusIsTheKey = text.size() == 1;
        if (text.starts_with('+') && !plusIsTheKey) text.remove_prefix(1);
        return modifier;
    }
    return 0;
}

}  // namespace

std::optional<KeyName> keyNameOf(KeyCode code, KeyTextOptions options) {
    const KeyCode key = code & kKeyMask;
    for (const NamedCode& named : kNamedKeys) {
        // Shift+Pause fits the plain Pause row as well, so the shifted row has to stand before it
        // in the table; otherwise the key would be named Break.
        if (named.code == key || named.code == (key | (code & kKeyShift))) {
            return KeyName{keyNameString(named.name), (named.code & kKeyShift) != 0};
        }
    }
    if (key >= kFirstFunctionKey && key <= kLastFunctionKey) return KeyName{functionKeyName(key)};
    if (!namesItself(key, options)) return std::nullopt;
    const char character = options.has(KeyTextOption::MenuStyle) ? asciiToUpper(char(key)) : char(key);
    return KeyName{std::string(1, character), true};
}

std::optional<std::string> keyCodeToText(KeyCode code, KeyTextOptions options) {
    const std::optional<KeyName> name = keyNameOf(code, options);
    if (!name) return std::nullopt;
    const char* joint = options.has(KeyTextOption::MenuStyle) ? "+" : "";
    std::string text;
    if (code & kKeyCtrl) text += keyNameString(Name::Ctrl) + joint;
    if (code & kKeyAlt) text += keyNameString(Name::Alt) + joint;
    // Shift+Pause is written as Pause alone, since that name already stands for the shifted code.
    if ((code & kKeyShift) && !name->impliesShift) text += keyNameString(Name::Shift) + joint;
    return text + name->text;
}

KeyCode keyNamedCode(std::string_view name) {
    for (KeyCode key = kFirstFunctionKey; key <= kLastFunctionKey; ++key) {
        if (strEqualNoCase(name, functionKeyName(key))) return key;
    }
    for (const NamedCode& named : kNamedKeys) {
        // Enter and Return give the same code, and Pause gives one that includes Shift.
        if (strEqualNoCase(name, keyNameString(named.name))) return named.code;
    }
    return 0;
}

KeyCode keyTextToCode(std::string_view text) {
    KeyCode modifiers = 0;
    while (const KeyCode modifier = takeModifier(text)) modifiers |= modifier;

    if (text.size() == 1) {
        // Ctrl or Alt makes the letter upper case, as applyModifiers does for typed keys: "Ctrl+a"
        // is 0x40041, but "Shift+a" keeps its case as 0x20061.
        return modifiers | uint8_t(modifiers & (kKeyCtrl | kKeyAlt) ? charToUpper(text[0]) : text[0]);
    }
    // One double-byte character is a key; "F5" has two bytes too, but as two single-byte
    // characters it goes on to the names.
    if (text.size() == 2 && !strIsSingleByte(text)) return strCharCode(text);
    const KeyCode named = keyNamedCode(text);
    // An unknown name drops the modifiers read so far, so that failure is a plain 0.
    return named == 0 ? 0 : modifiers | named;
}

}  // namespace loom
