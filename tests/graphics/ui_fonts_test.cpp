#include "graphics/ui_fonts.h"

#include <gtest/gtest.h>

namespace loom {
namespace {

TEST(UiFonts, EachNumberHasItsFaceHeightWeightAndSlant) {
    constexpr uint8_t kSans = kSansSerifFamily | kVariablePitch;
    struct Expected {
        UiFont font;
        std::string_view face;
        int height;
        int weight;
        bool italic;
        uint8_t pitchAndFamily;
    };
    constexpr Expected kFonts[] = {
        {UiFont::Label, "Helv", 13, kNormalWeight, false, kSans},
        {UiFont::LabelBold, "Helv", 14, kBoldWeight, false, kSans},
        {UiFont::Plain, "Helv", 0, kNormalWeight, false, kSans},
        {UiFont::PlainBold, "Helv", 0, kBoldWeight, false, kSans},
        {UiFont::PlainItalic, "Helv", 0, kNormalWeight, true, kSans},
        {UiFont::Heading, "Helv", 0, kBoldWeight, false, kSans},
        {UiFont::PaletteCaption, "Helv", 14, kBoldWeight, false, kSans},
        {UiFont::SmallCaption, "Helv", 14, kBoldWeight, false, kSans},
        {UiFont::CreditsEntry, "Helv", 14, kNormalWeight, false, kSans},
        {UiFont::CreditsHeading, "Helv", 14, kBoldWeight, false, kSans},
        {UiFont::SmallSerif, "", 12, kNormalWeight, false, kSerifFamily | kVariablePitch},
        {UiFont::LinkedLabel, "Helv", 13, kNormalWeight, true, kSans},
        {UiFont::Large, "MS Sans Serif", 20, kNormalWeight, false, kSans},
        {UiFont::Largest, "MS Sans Serif", 24, kNormalWeight, false, kSans},
    };
    for (const Expected& expected : kFonts) {
        const FontRequest& request = fontRequestOf(uiFontHandle(expected.font));
        const int number = int(expected.font);
        EXPECT_EQ(request.face, expected.face) << number;
        EXPECT_EQ(request.height, expected.height) << number;
        EXPECT_EQ(request.weight, expected.weight) << number;
        EXPECT_EQ(request.italic, expected.italic) << number;
        EXPECT_EQ(request.pitchAndFamily, expected.pitchAndFamily) << number;
    }
    EXPECT_EQ(uiFontHandle(UiFont::System), systemFont());
    EXPECT_EQ(uiFontHandle(UiFont::Menu), interfaceFont());
}

}  // namespace
}  // namespace loom
