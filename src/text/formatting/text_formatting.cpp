/*
 * Turns each request to change how the selection looks into a style that sets only the attributes
 * concerned, and applies it either to the selection itself or to the whole paragraphs it touches.
 * Except on the quiet path, an applied change ends in textObjNotifyWatchers. That compares the
 * style now at the selection with `rulerStyle`, the one kept from the last notification, and
 * passes on the paragraph attributes that differ.
 */
#include "text/formatting/text_formatting.h"

#include "text/formatting/style_items.h"

namespace loom {
namespace {

/// A style that sets just what the setter sets.
template <typename Setter, typename... Values>
TextStyle styleWith(Setter set, Values... values) {
    TextStyle style;
    set(style, values...);
    return style;
}

// The fixed end is the one that stays at the anchor while the selection grows. With an anchor of 5
// to 9, a selection of 2 to 9 is read at 8, because its end is exclusive; one of 5 to 12 is read
// at 5.
TextStyle styleAtSelection(TextObject& object) {
    const TextRange selection = object.selection;
    const bool fixedAtEnd =
        !selection.empty() && selection.start != object.anchor.start && selection.end == object.anchor.end;
    return textObjStyleAt(object, fixedAtEnd ? selection.end - 1 : selection.start, selection.empty());
}

void notifyRuler(TextObject& object) {
    const TextStyle now = styleAtSelection(object);
    // The new style is stored before the watcher runs, so a watcher that changes formatting is
    // compared with the current state. With nothing stored yet the style is compared with itself,
    // and the call just takes the starting point.
    const std::optional<TextStyle> before = std::exchange(object.rulerStyle, now);
    const TextAttributes changed = txtStyleCompare(before.value_or(now), now) & kParagraphAttributes;
    if (!changed.empty()) object.rulerWatch(changed);
}

}  // namespace

TextSelectionState textObjGetState(TextObject& object) {
    const TextStyle style = styleAtSelection(object);
    return {style, textRunParagraph(object, style), textObjMixedAttributes(object, object.selection)};
}

// The fixed end plays no part here, unlike in textObjGetState: the style is read at the
// selection's start.
TextStyle textObjStyleFromCaret(TextObject& object, bool paragraph) {
    const TextStyle style = textObjStyleAt(object, object.selection.start, true);
    return txtStyleReducedTo(style, paragraph
                                        ? kParagraphAttributes
                                        : style.mask.without(kParagraphAttributes | TextAttribute::Complete));
}

void textObjApplyStyleQuiet(TextObject& object, const TextStyle& style) {
    textObjApplyStyleRange(object, object.selection, style);
}

void textObjApplyStyle(TextObject& object, const TextStyle& style) {
    textObjApplyStyleQuiet(object, style);
    textObjNotifyWatchers(object);
}

void textObjApplyParaStyle(TextObject& object, const TextStyle& style) {
    const TextRange paragraphs = textObjParagraphsOf(object, object.selection);
    // Pending styles are dropped before the new style is applied, and only when the range holds
    // text.
    if (!paragraphs.empty()) object.pendingStyles.reset();
    textObjApplyStyleRange(object, paragraphs, style);
    textObjNotifyWatchers(object);
}

void textObjAddStyle(TextObject& object, TextStyleId style) {
    textObjAddStyleItem(object, object.selection, style);
    textObjNotifyWatchers(object);
}

void textObjRemoveStyle(TextObject& object, TextStyleId style) {
    textObjRemoveStyleItem(object, object.selection, style);
    textObjNotifyWatchers(object);
}

void textObjSetFontName(TextObject& object, std::string_view face) {
    textObjApplyStyle(object, styleWith(txtStyleSetFontName, face, TextPlatform::Own));
}

void textObjSetSize(TextObject& object, int points) {
    textObjApplyStyle(object, styleWith(txtStyleSetSize, points));
}

bool textObjSetFontSpec(TextObject& object, std::string_view face, int points) {
    TextStyle style = styleWith(txtStyleSetFontName, face, TextPlatform::Own);
    txtStyleSetSize(style, points);
    // Checked before anything is applied, so a failure leaves the text as it was and the watchers
    // uncalled.
    if (txtStyleFontSpecId(style) == FontSpecId::None) return false;
    textObjApplyStyle(object, style);
    return true;
}

void textObjSetStyleBits(TextObject& object, FontStyles which, FontStyles values) {
    if (!which.empty()) textObjApplyStyle(object, styleWith(txtStyleSetStyleBits, which, values));
}

void textObjSetNumberFormat(TextObject& object, uint32_t format) {
    textObjApplyStyle(object, styleWith(txtStyleSetNumberFormat, format));
}

void textObjSetTextColour(TextObject& object, Color colour) {
    textObjApplyStyle(object, styleWith(txtStyleSetColor, colour));
}

void textObjSetAlign(TextObject& object, ParaAlign alignment) {
    textObjApplyParaStyle(object, styleWith(txtStyleSetParaAlign, alignment));
}

void textObjSetFirstIndent(TextObject& object, int indent) {
    textObjApplyParaStyle(object, styleWith(txtStyleSetIndent, indent));
}

void textObjSetLeftMargin(TextObject& object, int x) {
    // With a text that begins at 10, an `x` of 50 gives a margin of 40, and one of 4 gives 0.
    textObjApplyParaStyle(object, styleWith(txtStyleSetLeftMargin, std::max(x - object.textRect.left, 0)));
}

void textObjSetRightMargin(TextObject& object, int x) {
    textObjApplyParaStyle(object, styleWith(txtStyleSetRightMargin, std::max(object.textRect.right - x, 0)));
}

void textObjSetTabs(TextObject& object, const std::vector<int>& stops) {
    // Starting from an empty list makes the style set the tabs even when `stops` is empty, which
    // then clears those of the paragraphs.
    TextStyle style = styleWith(txtStyleSetTabs, std::vector<int>());
    for (const int stop : stops) txtStyleAddTab(style, stop);
    textObjApplyParaStyle(object, style);
}

void textObjSetRulerWatch(TextObject& object, std::function<void(TextAttributes)> watch) {
    object.rulerWatch = std::move(watch);
    // For a first watcher this only fills `rulerStyle`. Ending the watch clears it, so that a
    // later watcher is not told of changes made in between.
    if (object.rulerWatch)
        textObjNotifyWatchers(object);
    else
        object.rulerStyle.reset();
}

void textObjNotifyWatchers(TextObject& object) {
    if (object.rulerWatch) notifyRuler(object);
    textObjNotifyStyleUse(object);
}

void textObjNotifyStyleUse(TextObject& object) {
    if (object.styleWatch) object.styleWatch(textObjStylesUsed(object));
}

}  // namespace loom
