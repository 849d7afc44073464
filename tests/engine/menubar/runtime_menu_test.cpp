#include <gtest/gtest.h>

#include "engine/menubar/runtime_menu.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

// A caption is cut to 59 bytes, and never between the two bytes of a character.
TEST(RuntimeMenu, ACutCaptionKeepsWholeCharacters) {
    const std::string caption = std::string(58, 'a') + "\x82\xA0" + "b";
    for (const bool doubleByte : {false, true}) {
        setDoubleByteMode(doubleByte);
        RuntimeMenu menu;
        const std::string kept = smenuAppendItem(menu, {1, caption}).caption;
        smenuSetItemText(menu, 1, caption);
        EXPECT_EQ(menu.front().caption, kept);
        EXPECT_EQ(kept, caption.substr(0, doubleByte ? 58 : 59));
    }
    setDoubleByteMode(false);
}

}  // namespace
}  // namespace loom
