/*
 * Carries out a change on the ruler for each paragraph in turn: textObjRulerChange reads the
 * paragraph's own style, a callback edits its tabs or indents, and the result goes back to that
 * paragraph alone. Tab positions become distances from the text's left edge, with a negative
 * distance for a decimal tab. An indent is set first, and the other two are then clamped to it.
 * The watchers are called once, after the last paragraph.
 */
#include "text/formatting/text_ruler.h"

#include "text/formatting/style_items.h"
#include "text/formatting/text_formatting.h"

namespace loom {
namespace {

constexpr TextAttributes kIndents =
    TextAttribute::LeftMargin | TextAttribute::RightMargin | TextAttribute::FirstIndent;

RulerMarkers markersOf(const TextStyle& style, int textWidth) {
    // A right margin counts from the right edge, a marker from the left: 40 in a width of 300
    // gives 260.
    return {style.leftMargin, style.firstIndent, textWidth - style.rightMargin};
}

/// Lets `change` alter these attributes of each paragraph in turn, since the paragraphs may differ in them.
void textObjRulerChange(TextObject& object, TextAttributes attributes,
                        const std::function<void(TextStyle&)>& change) {
    int start = textObjParaStart(object, object.selection.start);
    if (start < object.length()) object.pendingStyles.reset();
    // Runs at least once, so that a caret in an empty last paragraph still gets its change.
    do {
        const TextRange paragraph{start, textObjNextPara(object, start)};
        TextStyle style = txtStyleReducedTo(textObjStyleAt(object, start, true), attributes);
        change(style);
        textObjApplyStyleRange(object, paragraph, style);
        start = paragraph.end;
    } while (start <= object.selection.end && start < object.length());
    textObjNotifyWatchers(object);
}

void changeTabs(TextObject& object, int x, const std::function<void(TextStyle&, int distance)>& change) {
    textObjRulerChange(object, TextAttribute::Tabs,
                       [&](TextStyle& style) { change(style, x - object.textRect.left); });
}

void addTab(TextStyle& style, int distance, bool decimal) {
    txtStyleAddTab(style, decimal ? -distance : distance);
}

using StyleClamp = void (*)(TextStyle&, int textWidth, RulerLimits);

/// Sets one indent, and then has the other two give way.
void changeIndent(TextObject& object, void (*set)(TextStyle&, int), int value, RulerLimits limits,
                  std::array<StyleClamp, 2> clamps) {
    const Rect box = object.textRect;
    // All three indents are taken along though only one is set, because the clamps ignore a style
    // that lacks any of them. The second clamp works with what the first one left.
    textObjRulerChange(object, kIndents, [&](TextStyle& style) {
        set(style, value);
        for (const StyleClamp clamp : clamps)
            clamp(style, box.width(), {limits.low - box.left, limits.high - box.left});
    });
}

}  // namespace

void textObjRulerAddTab(TextObject& object, int x, bool decimal) {
    changeTabs(object, x, [&](TextStyle& style, int distance) { addTab(style, distance, decimal); });
}

void textObjRulerDeleteTab(TextObject& object, int x) { changeTabs(object, x, txtStyleRemoveTab); }

void textObjRulerMoveTab(TextObject& object, int x, int newX) {
    changeTabs(object, x, [&](TextStyle& style, int distance) {
        // txtStyleRemoveTab returns the stop it took out, or 0 when there was none, and the sign
        // tells its kind. With the text at 10, moving 60 to 90 takes out the stop at 50 and adds
        // one at 80; paragraphs without that stop stay as they are.
        if (const int stop = txtStyleRemoveTab(style, distance)) addTab(style, distance + newX - x, stop < 0);
    });
}

void textObjRulerSetTabKind(TextObject& object, int x, bool decimal) {
    changeTabs(object, x, [&](TextStyle& style, int distance) {
        if (txtStyleRemoveTab(style, distance) != 0) addTab(style, distance, decimal);
    });
}

void textObjRulerSetLeftIndents(TextObject& object, int x, RulerLimits limits) {
    // The right margin gives way before the first-line indent, which is measured from the left
    // margin and so moves along with it.
    changeIndent(object, txtStyleSetLeftMargin, x - object.textRect.left, limits,
                 {txtStyleClampRightMargin, txtStyleClampIndent});
}

void textObjRulerSetRightIndent(TextObject& object, int x, RulerLimits limits) {
    changeIndent(object, txtStyleSetRightMargin, object.textRect.right - x, limits,
                 {txtStyleClampLeftMargin, txtStyleClampIndent});
}

void textObjRulerSetFirstIndent(TextObject& object, int indent, RulerLimits limits) {
    changeIndent(object, txtStyleSetIndent, indent, limits,
                 {txtStyleClampRightMargin, txtStyleClampLeftMargin});
}

int rulerClampFirst(const RulerMarkers& markers, RulerLimits limits) {
    // With `left` 40, `right` 100 and `low` 0, an indent of 60 becomes 40 and one of -70 becomes
    // -40. The lower bound is applied last and wins when the two conflict.
    const int most = markers.right - markers.left - kMinLineWidth;
    return std::max(std::min(markers.firstIndent, most), limits.low - markers.left);
}

int rulerClampLeft(const RulerMarkers& markers, RulerLimits limits) {
    const int most = std::max(markers.right - std::max(markers.firstIndent, 0) - kMinLineWidth, 0);
    // A hanging first line needs room of its own: with `firstIndent` -15 and `low` 0, `left` is at
    // least 15. In a conflict `high` wins over `least`, and `least` over `most`.
    const int least = limits.low - std::min(markers.firstIndent, 0);
    return std::min(std::max(std::min(markers.left, most), least), limits.high);
}

int rulerClampRight(const RulerMarkers& markers, RulerLimits limits) {
    // The line with less room decides: `left` 50 and `firstIndent` 30 make this 100, but `high`
    // still caps the result.
    const int least = markers.left + std::max(markers.firstIndent, 0) + kMinLineWidth;
    return std::min(std::max({markers.right, least, limits.low}), limits.high);
}

void txtStyleClampIndent(TextStyle& style, int textWidth, RulerLimits limits) {
    if (style.sets(kIndents)) txtStyleSetIndent(style, rulerClampFirst(markersOf(style, textWidth), limits));
}

void txtStyleClampLeftMargin(TextStyle& style, int textWidth, RulerLimits limits) {
    if (style.sets(kIndents))
        txtStyleSetLeftMargin(style, rulerClampLeft(markersOf(style, textWidth), limits));
}

void txtStyleClampRightMargin(TextStyle& style, int textWidth, RulerLimits limits) {
    if (style.sets(kIndents))
        txtStyleSetRightMargin(style, textWidth - rulerClampRight(markersOf(style, textWidth), limits));
}

}  // namespace loom
