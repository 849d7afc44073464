// Font, size and style. They go to a dialog's text, the learner's entry field or the graphics editor.
#include "shell/commands/text_commands.h"

#include "core/alerts/beep.h"
#include "dialogs/text/font_dialogs.h"
#include "shell/commands/command_table.h"
#include "shell/menus/menu_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/menus/font_menu.h"

namespace loom {
namespace {

// The sizes must stay in ascending order, because the coarse steps use binary search and take the
// first and last entries as limits.
constexpr int kUsualSizes[] = {9, 10, 12, 14, 18, 24, 36, 48, 60, 72};
constexpr int kLargeSizeStep = 12;
constexpr int kLargestSize = 32767;
constexpr FontStyles kRaisedOrLowered = FontStyle::Superscript | FontStyle::Subscript;
// An entry field takes no raised or lowered text, so these styles also count as unknown in its
// state.
constexpr FontStyles kEntryFieldStyles = kAllFontStyles.without(kRaisedOrLowered);

// The order sets who gets the command: dialog text, then the entry field, then the graphics
// editor. In a calculation window the answer is dialogText even when it is null, so a command
// there cannot reach the text behind it.
DlgTextTarget* textTargetOf(Now now) {
    if (now.dialogText || now.inCalculation()) return now.dialogText;
    if (now.run.entryField) return now.run.entryField;
    return now.editor.editable && !now.inDialog() ? now.editor.textTarget : nullptr;
}

// The first test keeps a missing entry field from matching a missing target, as both would be
// null.
bool targetsEntryField(Now now) { return now.run.entryField && textTargetOf(now) == now.run.entryField; }

// ---- Rules

bool canSetFont(Now now) { return textTargetOf(now) != nullptr; }
bool canSetStyle(Now now) { return canSetFont(now) && !now.inCalculation(); }
bool canRaiseOrLower(Now now) { return canSetStyle(now) && !targetsEntryField(now); }
bool isAntiAliased(Now now) { return now.text.antiAliased; }

bool isPlain(Now now) {
    // Having no styles is not enough, since styles may also be empty because they are unknown. For
    // an entry field only the styles it can have are asked for.
    return now.text.styles.empty() &&
           now.text.knownStyles.has(targetsEntryField(now) ? kEntryFieldStyles : kAllFontStyles);
}

template <FontStyle kStyle>
bool hasStyle(Now now) {
    // A style that is not known shows no mark. When both raised and lowered are set, only
    // Superscript counts as on.
    const FontStyles styles = now.text.styles & now.text.knownStyles;
    return styles.has(kStyle) && !(kStyle == FontStyle::Subscript && styles.has(FontStyle::Superscript));
}

// ---- Actions

CommandAction onText(void (*change)(DlgTextTarget&, const CommandCall&)) {
    // The target is looked up when the command runs, not when the table is built, and without a
    // target nothing happens.
    return [change](const CommandCall& call) {
        if (DlgTextTarget* target = textTargetOf(call.now)) change(*target, call);
    };
}

void setFont(DlgTextTarget& target, const CommandCall& call) {
    target.setFontName(menuFontName(call.command));
}
void setSize(DlgTextTarget& target, const CommandCall& call) {
    target.setFontSize(menuSizeValue(call.command));
}
/// Only a choice that was made is news for the open dialogs.
void announce(const CommandCall& call) {
    dlgBroadcastEvent({.code = DlgEventCode::CommandRan, .value = raw(call.command)});
}
// Without a chosen name nothing changes and nothing is announced. Otherwise the text changes
// first, so that dialogs hearing the event find the new font in place.
void setOtherFont(DlgTextTarget& target, const CommandCall& call) {
    const std::optional<std::string> name = chooseFontName(target.textStyle());
    if (!name) return;
    target.setFontName(*name);
    announce(call);
    menuFontToTop(*name);
}
void setOtherSize(DlgTextTarget& target, const CommandCall& call) {
    const std::optional<int> size = chooseFontSize(target.textStyle());
    if (!size) return;
    target.setFontSize(*size);
    announce(call);
}
// The second argument says which style bits may change, so zero under the full mask clears every
// style.
void makePlain(DlgTextTarget& target, const CommandCall&) { target.setTextStyle(0, kAllFontStyles.bits()); }
void toggleAntiAlias(DlgTextTarget& target, const CommandCall&) { target.toggleAntiAlias(); }

template <FontStyle kStyle>
void toggleStyle(DlgTextTarget& target, const CommandCall& call) {
    // Raised and lowered exclude each other, so they share one mask. Choosing Subscript on
    // superscript text sets the one and clears the other, while Bold touches only its own bit.
    const FontStyles mask = kRaisedOrLowered.has(kStyle) ? kRaisedOrLowered : kStyle;
    target.setTextStyle(hasStyle<kStyle>(call.now) ? 0 : raw(kStyle), mask.bits());
}

void cmdTextSize(DlgTextTarget& target, const CommandCall& call) {
    const SizeStep step = call.command == Command::SizeUp ? SizeStep::Up : SizeStep::Down;
    // The step starts from the target's own size, and Alt makes it coarse. Where there is no
    // further size the text stays as it is and a beep sounds.
    const std::optional<int> size =
        steppedTextSize(target.textStyle().size, step, call.modifiers.has(KeyModifier::Alt));
    size ? target.setFontSize(*size) : utilBeep();
}

int coarseSizeAbove(int size) {
    // From the largest usual size on, sizes go up to the next multiple of 12, so 72 and 80 both
    // give 84. This also keeps upper_bound from returning the end, which must not be read.
    if (size >= std::end(kUsualSizes)[-1]) return (size / kLargeSizeStep + 1) * kLargeSizeStep;
    // Below the usual sizes the step is one point: 7 gives 8. From 8 the search takes over and
    // gives 9, and 12 gives 14.
    return size + 1 < kUsualSizes[0] ? size + 1 : *std::ranges::upper_bound(kUsualSizes, size);
}

int coarseSizeBelow(int size) {
    if (size - kLargeSizeStep > std::end(kUsualSizes)[-1])
        return (size / kLargeSizeStep - 1) * kLargeSizeStep;
    // At 9 and below the step is one point. Above that, lower_bound finds the first size not below
    // this one and the entry before it is taken: 10 gives 9, and 11 gives 10.
    return size <= kUsualSizes[0] ? size - 1 : std::ranges::lower_bound(kUsualSizes, size)[-1];
}

}  // namespace

TextStyleState menuTextStyleState(const AuthoringState& now) {
    const DlgTextTarget* target = textTargetOf(now);
    // The editor's state is already in now.editor.text and is used as it is. A calculation window
    // without a text target gets an empty state instead, so the editor's font does not show
    // through.
    if (!target || target == now.editor.textTarget)
        return now.inCalculation() ? TextStyleState() : now.editor.text;
    const DlgTextStyle style = target->textStyle();
    // In a calculation window no style is known, which matches canSetStyle. Bits outside the known
    // set are dropped below.
    const FontStyles known = now.inCalculation()      ? FontStyles()
                             : targetsEntryField(now) ? kEntryFieldStyles
                                                      : kAllFontStyles;
    return {.fontName = style.fontName,
            .size = style.size,
            .styles = FontStyles::fromBits(style.styleBits) & known,
            .knownStyles = known,
            .antiAliased = style.antiAliased};
}

std::optional<int> steppedTextSize(int size, SizeStep step, bool coarse) {
    const bool up = step == SizeStep::Up;
    const int next = !coarse ? size + (up ? 1 : -1) : up ? coarseSizeAbove(size) : coarseSizeBelow(size);
    // Stepping down from 1 gives 0 and stepping up from 32767 gives 32768, and both come back as
    // nothing.
    return next >= 1 && next <= kLargestSize ? std::optional(next) : std::nullopt;
}

CommandTable textCommands() {
    using Style = FontStyle;
    using enum Command;
    // Rows with several commands share one action, which tells them apart by call.command.
    static const CommandDef table[] = {
        {kFontCommands, canSetFont, onText(setFont)},
        {OtherFont, canSetFont, onText(setOtherFont)},
        {kSizeCommands, canSetFont, onText(setSize)},
        {OtherSize, canSetFont, onText(setOtherSize)},
        {{SizeUp, SizeDown}, canSetFont, onText(cmdTextSize)},
        {Plain, canSetStyle, onText(makePlain), isPlain},
        {Bold, canSetStyle, onText(toggleStyle<Style::Bold>), hasStyle<Style::Bold>},
        {Italic, canSetStyle, onText(toggleStyle<Style::Italic>), hasStyle<Style::Italic>},
        {Underline, canSetStyle, onText(toggleStyle<Style::Underline>), hasStyle<Style::Underline>},
        {Superscript, canRaiseOrLower, onText(toggleStyle<Style::Superscript>), hasStyle<Style::Superscript>},
        {Subscript, canRaiseOrLower, onText(toggleStyle<Style::Subscript>), hasStyle<Style::Subscript>},
        {AntiAliased, canSetStyle, onText(toggleAntiAlias), isAntiAliased},
    };
    return table;
}

}  // namespace loom
