/*
 * Builds the records of buttons 0 to 51 from two constant tables. A number found in
 * kStandardButtons goes through standardRecord; the others are taken for glyphs and go through
 * glyphRecord. The picture field then carries what the button is, a style for a standard button or
 * 200 plus the number for a glyph, and the later questions about style and artwork are answered
 * from that field together with the flags. Positions in the tables matter too, because names and
 * artwork are found by index.
 */
#include "buttons/built_in_buttons.h"

#include "core/text/string_table.h"
#include "platform/drawing/art.h"

namespace loom {
namespace {

using enum ButtonState;

constexpr int kFirstStandardNameString = 1137;
/// A glyph button's `picture` is its number and this.
constexpr uint16_t kGlyphPictureBase = 200;

// Ties a button's number to the style that draws it. The two enums count the same buttons in
// different orders, so one cannot be cast to the other: MacCheck is 3 as a button and 9 as a
// style.
struct StandardButton {
    BuiltInButton button;
    ButtonStyle style;
    int boxSize = 0;  ///< 0 for a push button.
};

/// In the order of their names in the string table.
constexpr StandardButton kStandardButtons[] = {
    {BuiltInButton::MacPush, ButtonStyle::MacPush},
    {BuiltInButton::Windows31Push, ButtonStyle::Windows31Push},
    {BuiltInButton::WindowsPush, ButtonStyle::WindowsPush},
    {BuiltInButton::NativePush, ButtonStyle::NativePush},
    {BuiltInButton::MacCheck, ButtonStyle::MacCheck, 12},
    {BuiltInButton::Windows31Check, ButtonStyle::Windows31Check, 13},
    {BuiltInButton::WindowsCheck, ButtonStyle::WindowsCheck, 13},
    {BuiltInButton::NativeCheck, ButtonStyle::NativeCheck, 13},
    {BuiltInButton::MacRadio, ButtonStyle::MacRadio, 12},
    {BuiltInButton::Windows31Radio, ButtonStyle::Windows31Radio, 13},
    {BuiltInButton::WindowsRadio, ButtonStyle::WindowsRadio, 12},
    {BuiltInButton::NativeRadio, ButtonStyle::NativeRadio, 13},
};

/// In the order of their numbers. The artwork has the size of the button.
constexpr std::string_view kGlyphArt[] = {"jump_to_start",  "jump_to_end",
                                          "stop",           "fast_reverse",
                                          "slow_reverse",   "reverse",
                                          "frame_backward", "pause",
                                          "frame_forward",  "play",
                                          "fast_forward",   "slow_motion",
                                          "restart",        "reset",
                                          "show_invisible", "restart_from_flag",
                                          "reset_to_flag",  "step_into",
                                          "step_over",      "trace_on",
                                          "trace_off",      "loop",
                                          "state_up",       "state_up_checked",
                                          "state_down",     "state_down_checked",
                                          "state_over",     "state_over_checked",
                                          "state_disabled", "state_disabled_checked",
                                          "show_trace",     "hide_trace",
                                          "sort_ascending", "sort_descending",
                                          "arrow_up",       "arrow_down",
                                          "arrow_left",     "arrow_right",
                                          "plus",           "minus"};
// Catches a missing or extra row (12 and 40 make 52) but not a swapped one, so the glyph names
// must be kept in step with the enum by hand.
static_assert(std::size(kStandardButtons) + std::size(kGlyphArt) == kBuiltInButtonCount);

/// Null for a glyph button.
const StandardButton* findStandard(BuiltInButton button) {
    const auto* found = std::ranges::find(kStandardButtons, button, &StandardButton::button);
    return found != std::end(kStandardButtons) ? found : nullptr;
}

// Makes each listed state own its picture and numbers the bands by position in the list: of Up,
// Down, UpChecked, Disabled, the last gets band 3. Reordering a caller's list therefore changes
// which band a state shows.
void giveGraphics(ButtonRecord& button, std::span<const ButtonState> states) {
    uint8_t band = 0;
    for (const ButtonState state : states) {
        button[state].setBorrows(ButtonPart::Graphic, false);
        button[state].setOwns(ButtonPart::Graphic, true);
        button[state].band = band++;
    }
}

ButtonRecord standardRecord(const StandardButton& standard) {
    using enum ButtonFlag;
    ButtonRecord button = buttonNewRecord();
    button.picture = raw(standard.style);
    // Push buttons get 0 by 0, because their extent comes from the target rectangle or the label
    // when they are laid out.
    button.size = {standard.boxSize, standard.boxSize};
    button[Up].setOwns(ButtonPart::Label, true);
    if (standard.boxSize > 0) {
        button.flags = Standard | AutoCheck | LabelBeside | Transparent;
        button[Up].labelAlign = ButtonLabelAlign::Left;
        giveGraphics(button, kButtonStates);
    } else {
        button.flags = Standard;
        // A pressed Macintosh push button changes the ink of its label instead of moving it.
        button.flags.set(LabelSinks, standard.style != ButtonStyle::MacPush);
        giveGraphics(button, std::array{Up, Down, Disabled, UpChecked, DownChecked, DisabledChecked});
    }
    return button;
}

ButtonRecord glyphRecord(BuiltInButton glyph) {
    ButtonRecord button = buttonNewRecord();
    button.flags = ButtonFlag::Glyph;
    // Stop is 14, so its picture is 214.
    button.picture = kGlyphPictureBase + raw(glyph);
    // buttonGlyphArt reads both the flag and the picture, so they must be set before the size is
    // asked for.
    button.size = artSize(buttonGlyphArt(button));
    giveGraphics(button, std::array{Up, Down, UpChecked, Disabled});
    return button;
}

}  // namespace

// The picture is cast without a look at the flags, so the answer means something only for a
// standard style. The two functions below therefore also ask buttonIsStandardStyle.
ButtonStyle buttonStyleOnPlatform(const ButtonRecord& button) {
    switch (const auto style = ButtonStyle(button.picture)) {
    case ButtonStyle::NativePush: return ButtonStyle::WindowsPush;
    case ButtonStyle::NativeCheck: return ButtonStyle::WindowsCheck;
    case ButtonStyle::NativeRadio: return ButtonStyle::WindowsRadio;
    default: return style;
    }
}

bool buttonIsMacPushButton(const ButtonRecord& button) {
    return buttonIsStandardStyle(button) && buttonStyleOnPlatform(button) == ButtonStyle::MacPush;
}

// The native check box and radio button count as well, since they have become the Windows ones by
// then; those of Windows 3.1 and the Macintosh do not.
bool buttonIsCheckStyle(const ButtonRecord& button) {
    const ButtonStyle style = buttonStyleOnPlatform(button);
    return buttonIsStandardStyle(button) &&
           (style == ButtonStyle::WindowsCheck || style == ButtonStyle::WindowsRadio);
}

std::vector<BuiltInButton> standardButtons() {
    std::vector<BuiltInButton> buttons;
    for (const StandardButton& standard : kStandardButtons) buttons.push_back(standard.button);
    return buttons;
}

ButtonRecord builtInButtonRecord(BuiltInButton button) {
    const StandardButton* standard = findStandard(button);
    return standard ? standardRecord(*standard) : glyphRecord(button);
}

ButtonInfo builtInButtonInfo(BuiltInButton button) {
    const StandardButton* standard = findStandard(button);
    if (!standard) return {.hidden = true};
    // The row in the table is also the index of the name: WindowsPush stands in the third row and
    // takes string 2.
    return {.name = strLoadText(kFirstStandardNameString, int(standard - kStandardButtons))};
}

std::string buttonGlyphArt(const ButtonRecord& button) {
    // Undoes the sum of glyphRecord: 214 - 200 - 12 gives 2, the artwork "stop". A picture below
    // 212 wraps round to a huge index, so the single upper bound below turns away both ends.
    const size_t index = size_t(button.picture) - kGlyphPictureBase - std::size(kStandardButtons);
    if (!button.flags.has(ButtonFlag::Glyph) || index >= std::size(kGlyphArt)) return {};
    return "buttons/" + std::string(kGlyphArt[index]);
}

}  // namespace loom
