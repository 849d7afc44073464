#include "core/input/key_names.h"

#include <gtest/gtest.h>

namespace loom {
namespace {

constexpr KeyCode kCtrlF5 = kKeyCtrl | virtualKeyCode(VirtualKey::F5);
constexpr KeyCode kShiftBreak = kKeyShift | virtualKeyCode(VirtualKey::Pause);

TEST(KeyNames, ReadsWhatAuthorsWrite) {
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

TEST(KeyCodes, TheFirstCounterpartOnAnotherPlatformCounts) {
    EXPECT_EQ(keyCodeConvert(0x10047, KeyPlatform::Macintosh, KeyPlatform::Own), 0xCu);
    EXPECT_EQ(keyCodeConvert('\r', KeyPlatform::Own, KeyPlatform::Macintosh), 0x10024u);
    EXPECT_EQ(keyCodeConvert('\r', KeyPlatform::Own, KeyPlatform(7)), KeyCode('\r'));
}

}  // namespace
}  // namespace loom
