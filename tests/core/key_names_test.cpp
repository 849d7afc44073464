/*
 * Checks the translation between key codes and their names in both directions, and between the
 * codes of different platforms. Reading is lenient about case and plus signs, while writing gives
 * one fixed spelling for each set of options. Code 0 stands for text that names no key, and an
 * empty optional for a code that has no name.
 */
#include "core/input/key_names.h"

#include <gtest/gtest.h>

namespace loom {
namespace {

constexpr KeyCode kCtrlF5 = kKeyCtrl | virtualKeyCode(VirtualKey::F5);
// The shifted key is the one called "Pause"; without Shift the same key is "Break". The name
// therefore already tells of Shift, and no "Shift" is written.
constexpr KeyCode kShiftBreak = kKeyShift | virtualKeyCode(VirtualKey::Pause);

TEST(KeyNames, ReadsWhatAuthorsWrite) {
    // A plus sign with nothing after it is the key itself, so "Ctrl+" and "Ctrl++" mean the same.
    const std::pair<std::string_view, KeyCode> cases[] = {
        {"CtrlF5", kCtrlF5},
        {"Ctrl+F5", kCtrlF5},
        {"controlf5", kCtrlF5},
        {"ctrla", kKeyCtrl | 'A'},
        {"a", 'a'},
        {"Ctrl+", kKeyCtrl | '+'},
        {"Ctrl++", kKeyCtrl | '+'},
        {"Return", '\r'},
        {"Pause", kShiftBreak},
        {"F17", 0},
        {"Nonsense", 0},
        {"", 0},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(keyTextToCode(text), code) << text;
}

TEST(KeyNames, WritesShiftOnlyWhereTheNameDoesNotShowIt) {
    EXPECT_EQ(keyCodeToText(kCtrlF5), "CtrlF5");
    EXPECT_EQ(keyCodeToText(kCtrlF5 | kKeyShift, KeyTextOption::MenuStyle), "Ctrl+Shift+F5");
    EXPECT_EQ(keyCodeToText(kShiftBreak), "Pause");
    EXPECT_EQ(keyCodeToText(kKeyShift | 'A'), "A");
    EXPECT_EQ(keyCodeToText(0xE9), std::nullopt);
    EXPECT_EQ(keyCodeToText(0xE9, KeyTextOption::HighCharacters), "\xE9");
}

TEST(KeyNames, EveryNamedKeyHasItsNameAndIsReadBackByIt) {
    // Bit 0x10000 sets virtual keys apart from characters: 0x1001B is Esc, while plain 0x1B has no
    // name.
    const std::pair<KeyCode, std::string_view> cases[] = {
        {0x8, "Backspace"},      {0x9, "Tab"},         {0xC, "Clear"},
        {0x1001B, "Esc"},        {0x10021, "PageUp"},  {0x10022, "PageDown"},
        {0x10023, "End"},        {0x10024, "Home"},    {0x10025, "LeftArrow"},
        {0x10027, "RightArrow"}, {0x10026, "UpArrow"}, {0x10028, "DownArrow"},
        {0x1002D, "Insert"},     {0x1002E, "Delete"},  {0x101, "Help"},
        {0xD, "Enter"},          {0x30013, "Pause"},   {0x10013, "Break"},
        {0x3002A, "Print"},      {0x1002A, "SysReq"},  {0x10070, "F1"},
        {0x1007F, "F16"},        {' ', " "},           {'~', "~"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(keyCodeToText(code), name) << code;
        EXPECT_EQ(keyTextToCode(name), code) << name;
    }
    EXPECT_EQ(keyNamedCode("RETURN"), 0xDu);
    EXPECT_EQ(keyNamedCode("F17"), 0u);

    // 0xF002E is Delete, 0x1002E, with Shift 0x20000, Ctrl 0x40000 and Alt 0x80000. The menu style
    // also turns a small letter into a capital.
    const std::tuple<KeyCode, KeyTextOptions, std::string_view> modified[] = {
        {0xF002E, {}, "CtrlAltShiftDelete"},
        {0xF002E, KeyTextOption::MenuStyle, "Ctrl+Alt+Shift+Delete"},
        {0x20009, {}, "ShiftTab"},
        {0x70013, KeyTextOption::MenuStyle, "Ctrl+Pause"},
        {0x80000 | 'a', KeyTextOption::MenuStyle, "Alt+A"},
        {0x80000 | 'a', {}, "Alta"},
    };
    for (const auto& [code, options, text] : modified) EXPECT_EQ(keyCodeToText(code, options), text) << code;
    // The last of these lies just past F16, 0x1007F.
    for (const KeyCode unnamed : {0x0u, 0x1Bu, 0x7Fu, 0x10010u, 0x10080u})
        EXPECT_EQ(keyCodeToText(unnamed), std::nullopt) << unnamed;
}

TEST(KeyCodes, TheFirstCounterpartOnAnotherPlatformCounts) {
    EXPECT_EQ(keyCodeConvert(0x10047, KeyPlatform::Macintosh, KeyPlatform::Own), 0xCu);
    EXPECT_EQ(keyCodeConvert('\r', KeyPlatform::Own, KeyPlatform::Macintosh), 0x10024u);
    // For an unknown platform the code comes back unchanged.
    EXPECT_EQ(keyCodeConvert('\r', KeyPlatform::Own, KeyPlatform(7)), KeyCode('\r'));
}

}  // namespace
}  // namespace loom
