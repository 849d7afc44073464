// `SystemMessageBox`. A script chooses its looks by symbols, or by one number with a digit for each in
// base 16.

#include "core/text/string_table.h"
#include "engine/presentation/presentation_window.h"
#include "lang/functions/binding.h"
#include "platform/controls/message_box.h"
#include "platform/windows/window.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"

namespace loom {
namespace {

/// Scripts see these numbers. Each has its caption at `kButtonCaptions` and its number.
enum class BoxButton : uint8_t { None, Ok, Cancel, Abort, Retry, Ignore, Yes, No };
constexpr int kButtonCaptions = 13900;

struct ButtonRow {
    std::string_view name;
    // Places that a row leaves out are `None`, whose value is zero; `applyStyle` takes the first
    // `None` as the end of the row.
    std::array<BoxButton, 3> buttons;
};

/// In the order of their digits.
constexpr ButtonRow kButtonRows[] = {
    {"OK", {BoxButton::Ok}},
    {"OKCancel", {BoxButton::Ok, BoxButton::Cancel}},
    {"AbortRetryIgnore", {BoxButton::Abort, BoxButton::Retry, BoxButton::Ignore}},
    {"YesNoCancel", {BoxButton::Yes, BoxButton::No, BoxButton::Cancel}},
    {"YesNo", {BoxButton::Yes, BoxButton::No}},
    {"RetryCancel", {BoxButton::Retry, BoxButton::Cancel}},
};
// The place in this array is the digit itself, so the order must stay as it is: 1 gives the error
// icon, 4 the information icon.
constexpr MessageIcon kIconsByDigit[] = {MessageIcon::None, MessageIcon::Error, MessageIcon::Question,
                                         MessageIcon::Warning, MessageIcon::Information};

constexpr std::pair<std::string_view, MessageIcon> kNamedIcons[] = {
    {"Exclamation", MessageIcon::Warning}, {"Warning", MessageIcon::Warning},
    {"Question", MessageIcon::Question},   {"Stop", MessageIcon::Error},
    {"Error", MessageIcon::Error},         {"Hand", MessageIcon::Error},
};

// The defaults are what a script gets when its symbols match no name: a lone OK button and the
// information icon.
struct BoxStyle {
    ButtonRow row = kButtonRows[0];
    MessageIcon icon = MessageIcon::Information;
    size_t defaultButton = 0;  ///< Its place in the row, from 0.
};

// Reads the digits from the lowest up: row, icon, default button; higher digits are ignored. 0x124
// gives row 4 (YesNo), icon 2 (Question) and default place 1, the No button. A row digit above 5
// falls back to OK, and an icon digit above 4 to no icon.
BoxStyle numberedStyle(uint32_t number) {
    constexpr uint32_t kBase = 16;
    const uint32_t row = number % kBase, icon = number / kBase % kBase;
    return {kButtonRows[row < std::size(kButtonRows) ? row : 0],
            kIconsByDigit[icon < std::size(kIconsByDigit) ? icon : 0], number / kBase / kBase % kBase};
}

// Here the default button counts from 1. A 0 wraps to a huge `size_t`, which `applyStyle` finds
// outside the row and replaces with the first button.
BoxStyle namedStyle(SymbolId buttons, SymbolId icon, int defaultButton) {
    BoxStyle style{.defaultButton = size_t(defaultButton) - 1};
    for (const ButtonRow& row : kButtonRows) {
        if (symbolIs(buttons, row.name)) style.row = row;
    }
    for (const auto& [name, picture] : kNamedIcons) {
        if (symbolIs(icon, name)) style.icon = picture;
    }
    return style;
}

// The last OK or Cancel in a row wins as the escape result, so OKCancel escapes to Cancel (2).
// AbortRetryIgnore and YesNo hold neither and leave `escapeResult` as it was.
void applyStyle(MessageBoxSpec& box, const BoxStyle& style) {
    box.icon = style.icon;
    for (const BoxButton button : style.row.buttons) {
        if (button == BoxButton::None) break;
        box.buttons.push_back({strLoadText(kButtonCaptions, raw(button)), raw(button)});
        if (button == BoxButton::Ok || button == BoxButton::Cancel) box.escapeResult = raw(button);
    }
    // Place 0 exists in all rows, so the fallback is a valid index. This must come after the loop
    // that fills the buttons.
    box.defaultResult =
        box.buttons[style.defaultButton < box.buttons.size() ? style.defaultButton : 0].result;
}

int systemMessageBox(int window, std::string_view text, std::string_view caption, const Value& buttons,
                     SymbolId icon, int defaultButton, SymbolId modality) {
    MessageBoxSpec box{.owner = window != 0 ? Window(uint32_t(window)) : simGetWindow(),
                       .caption = std::string(caption),
                       .text = std::string(text)};
    if (symbolIs(modality, "TaskModal") || !isWindow(box.owner)) box.owner = {};
    // A number decides the whole style; `icon` and `defaultButton` then have no effect.
    applyStyle(box, buttons.isInteger() ? numberedStyle(uint32_t(buttons.integer()))
                                        : namedStyle(buttons.symbol(), icon, defaultButton));
    return showMessageBox(box);
}

}  // namespace

void bindMessageBoxFunction() { sysfnBind(SysFn::SystemMessageBox, systemMessageBox); }

}  // namespace loom
