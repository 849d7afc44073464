#include "text/editing/text_selection.h"

#include "graphics/caret.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/text/code_page.h"
#include "text/formatting/text_formatting.h"
#include "text/layout/text_drawing.h"
#include "text/layout/text_geometry.h"
#include "text/layout/text_layout.h"
#include "text/layout/text_scrolling.h"

namespace loom {
namespace {

/// The text that has the program's one caret, and the window in which it made it.
struct CaretHolder {
    const TextObject* text = nullptr;
    Window window;
};

CaretHolder caretHolder;

void toggleHighlight(TextObject& object, Dc dc, TextRange range) {
    if (dcExists(dc)) return textObjInvertRange(object, dc, range);
    for (const Rect& rect : textObjRangeRects(object, range, object.frameRect.left, object.frameRect.right))
        object.changedArea = object.changedArea.united(rect);
}

void moveHighlight(TextObject& object, Dc dc, TextRange from, TextRange to) {
    const auto between = [](int a, int b) { return TextRange{std::min(a, b), std::max(a, b)}; };
    const bool overlap = from.overlaps(to);
    toggleHighlight(object, dc, overlap ? between(from.start, to.start) : from);
    toggleHighlight(object, dc, overlap ? between(from.end, to.end) : to);
}

/// What a click selects: the word there, or just the insertion point.
TextRange rangeAt(const TextObject& object, const TextInsertionPoint& place, bool word) {
    if (!word) return {place.position, place.position};
    const bool stepsBack = isDoubleByteMode() && place.roundedForward;
    const int position = stepsBack ? textObjPreviousChar(object, place.position) : place.position;
    return {textObjWordStart(object, position), textObjWordEnd(object, position)};
}

}  // namespace

void textObjSetActive(TextObject& object, Dc dc, bool active) {
    if (active && std::exchange(object.charset, TextPlatform::Own) != TextPlatform::Own)
        textObjInvalidateLayout(object);
    if (std::exchange(object.active, active) != active) {
        toggleHighlight(object, dc, object.selection);
        if (object.smooth) object.changedArea = object.changedArea.united(textObjVisibleRect(object));
    }
    textObjUpdateCaret(object, dc);
    if (isDoubleByteMode()) enableInputMethod(textObjGetOwnerWindow(object), active);
}

void textObjSetSelection(TextObject& object, Dc dc, TextRange range) {
    range =
        TextRange{std::min(range.start, range.end), std::max(range.start, range.end)}.clampedTo(object.all());
    const TextRange old = std::exchange(object.selection, range);
    if (!range.empty() || range.start != old.start) object.pendingStyles.reset();
    if (!object.active) return;
    moveHighlight(object, dc, old, range);
    textObjUpdateCaret(object, dc);
}

void textObjHitTest(TextObject& object, Dc dc, Point point, bool extend, bool word) {
    const TextInsertionPoint place = textObjPosFromPoint(object, point);
    TextRange range = rangeAt(object, place, word);
    const TextRange old = object.selection;
    if (!extend) {
        object.anchor = range;
    } else if ((old.start + old.end) / 2 < place.position) {
        range.start = old.start;
        object.anchor = {old.start, old.start};
    } else {
        range.end = old.end;
        object.anchor = {old.end, old.end};
    }
    object.wordSelect = word;
    object.caretAtLineEnd = place.atLineEnd;
    textObjSetSelection(object, dc, range);
    textObjNotifyWatchers(object);
}

void textObjDragSelect(TextObject& object, Dc dc, Point point) {
    const int line = textObjLineAtY(object, point.y);
    const TextInsertionPoint place = textObjPosFromPoint(object, point);
    if (textObjCanScroll(object)) textObjScrollToLine(object, line);

    const TextRange reached = rangeAt(object, place, object.wordSelect);
    const int position = place.position < object.anchor.start ? reached.start : reached.end;
    const TextRange range = object.anchor.united({position, position});
    if (range == object.selection) return;
    object.caretAtLineEnd = place.atLineEnd;
    textObjSetSelection(object, dc, range);
    textObjNotifyWatchers(object);
}

void textObjUpdateCaret(TextObject& object, Dc dc) {
    textObjDestroyCaret(object);
    const Window window = textObjGetOwnerWindow(object);
    if (!object.active || !object.selection.empty() || !window) return;

    // Blanks at the end of a line may hang beyond the edge; the caret stays in sight.
    Rect caret = textObjPointFromPos(object, object.selection.start);
    caret = caret.movedTo({std::min(caret.left, object.textRect.right - 1), caret.top})
                .intersected(textObjVisibleRect(object));
    if (caret.empty()) return;
    caretShow(window,
              caret.moved(-(window == screenWindow() ? screenGetScrollOrigin() : dcGetWindowOrg(dc))));
    caretHolder = {&object, window};
}

void textObjDestroyCaret(const TextObject& object) {
    if (caretHolder.text != &object) return;
    if (std::exchange(caretHolder, {}).window == caretWindow()) destroyCaret();
}

}  // namespace loom
