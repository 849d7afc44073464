/*
 * Moves the lines and the frame of a scrolling text together with its scroll position, while
 * `textRect` stays put. Requests to show a line or the caret, to turn pages or to follow the wheel
 * work out a position and pass it to `textObjSetScrollPos`, which clamps it, shifts the lines and
 * has the area painted. Functions that compare line tops bring the lines up to date first.
 */
#include "text/layout/text_scrolling.h"

#include "graphics/screen/presentation_screen.h"
#include "platform/windows/message.h"
#include "text/editing/text_selection.h"
#include "text/layout/text_geometry.h"
#include "text/layout/text_layout.h"
#include "toolkit/controls/drawn_scroll_bar.h"

namespace loom {
namespace {

constexpr int kLinesPerWheelNotch = 3;

// Needs a scroll bar. Going from 40 to 100 lifts lines and frame by 60, which keeps the frame's
// top where layout expects it; an endless bottom stays as it is.
void moveLinesTo(TextObject& object, int position) {
    const int rise = position - std::exchange(object.scrollBar->position, position);
    textObjMoveLines(object, {0, -rise});
    object.frameRect.top -= rise;
    if (object.frameRect.bottom != kEndlessFrameBottom) object.frameRect.bottom -= rise;
}

}  // namespace

void textObjAddScrollBar(TextObject& object, int visibleHeight) {
    // An existing bar keeps its position and look, and just its range changes.
    if (!object.scrollBar) object.scrollBar = TextScrollRecord{.compact = ssbOldStyle()};
    textObjSetScrollRange(object, visibleHeight);
}

void textObjRemoveScrollBar(TextObject& object) {
    if (!object.scrollBar) return;
    // The lines go back to the top while the record with the old position still exists.
    moveLinesTo(object, 0);
    object.scrollBar.reset();
}

void textObjSetScrollingFlag(TextObject& object, bool on) {
    object.scrolling = on;
    textObjInvalidateLayout(object);
}

// A text 300 high of which 100 show has an offset of -200 and a limit of 200.
int textObjScrollLimit(const TextObject& object) { return std::max(-textObjGetScrollOffset(object), 0); }

void textObjSetScrollRange(TextObject& object, int visibleHeight) {
    if (!object.scrollBar) return;
    object.scrollBar->visibleHeight = std::max(visibleHeight, kMinScrollHeight);
    // A larger visible height lowers the limit, so the old position is clamped anew.
    textObjSetScrollPos(object, object.scrollBar->position);
}

// With tops 0, 12, 24 and 36, a height of 30 becomes 36 or 24, though the first line is kept
// whole. Past the text it goes on in steps of the last line's height, rounded up: 40 becomes 48.
int textSnapVisibleHeight(TextObject& object, int visibleHeight, bool roundUp) {
    static_cast<void>(textObjUpdateLines(object));
    const int top = object.lines.front().top;
    const int line = textObjLineAtY(object, top + visibleHeight - 1);
    const int above = object.lines[line].top - top;
    const int below = object.lines[line + 1].top - top;
    if (visibleHeight <= below) return roundUp || line == 0 ? below : above;

    const int step = below - above;
    // A last line without height would otherwise divide by zero.
    return step > 0 ? below + (visibleHeight - below + step - 1) / step * step : visibleHeight;
}

int textObjGetScrollOffset(const TextObject& object) {
    return object.scrollBar ? object.scrollBar->visibleHeight - object.textRect.height() : 0;
}

void textObjSetScrollOffset(TextObject& object, int offset) {
    textObjSetScrollRange(object, object.textRect.height() + offset);
}

void textObjSetScrollPos(TextObject& object, int position) {
    if (!object.scrollBar) return;
    position = std::clamp(position, 0, textObjScrollLimit(object));
    // An unchanged position causes no painting and no call of the hook.
    if (position == object.scrollBar->position) return;
    moveLinesTo(object, position);

    const Rect area = textObjGetFullRect(object);
    if (object.scrollHook)
        object.scrollHook(area);
    else
        screenInvalidate(area, ScreenLayer::Background);
    // The caret comes last, when the lines stand in their new places.
    textObjUpdateCaret(object);
}

bool textObjScrollToLine(TextObject& object, int line) {
    if (!object.scrollBar) return false;
    static_cast<void>(textObjUpdateLines(object));
    line = std::clamp(line, 0, object.lineCount() - 1);
    const Rect visible = textObjVisibleRect(object);
    const int hiddenBelow = std::max(object.lines[line + 1].top - visible.bottom, 0);
    const int before = object.scrollBar->position;
    // Moves no further than needed. With 0 to 100 visible, a line from 120 to 135 scrolls by 35
    // and one whose top is at -30 by -30. A line from 20 to 160 scrolls by 20 rather than 60, so
    // its top stays in view.
    textObjSetScrollPos(object, before + std::min(hiddenBelow, object.lines[line].top - visible.top));
    return object.scrollBar->position != before;
}

bool textObjScrollToCaret(TextObject& object) {
    if (!object.scrollBar) return false;
    object.scrollBar->caretPending = false;
    const TextRange selection = object.selection;
    // The end of the selection that is not at the anchor is the one that moves.
    const int moving = selection.start == object.anchor.start ? selection.end : selection.start;
    return textObjScrollToLine(object, textObjLineOfPos(object, moving));
}

void textObjMarkCaretScroll(TextObject& object) {
    if (object.scrollBar) object.scrollBar->caretPending = true;
}

int textScrollPages(TextObject& object, int pages) {
    static_cast<void>(textObjUpdateLines(object));
    const Rect visible = textObjVisibleRect(object);
    textObjSetScrollPos(object, textObjGetScrollPos(object) + pages * visible.height());
    const int line = textObjLineAtY(object, visible.top);
    // A line cut at the top gives way to the next one, unless it is the last.
    const bool isCut = object.lines[line].top < visible.top && line + 1 < object.lineCount();
    return object.lines[isCut ? line + 1 : line].start;
}

bool textObjScrollByWheel(TextObject& object, int wheelDelta) {
    if (!object.scrollBar || !textObjCanScroll(object) || wheelDelta == 0) return false;
    static_cast<void>(textObjUpdateLines(object));
    // A full notch gives 3 lines; a quarter notch comes to 0 and is raised to one line below.
    // Positive turns lead to earlier lines.
    const int turned = wheelDelta * kLinesPerWheelNotch / kWheelNotch;
    // A wheel that turns in finer steps still moves by a line.
    const int earlier = turned != 0 ? turned : wheelDelta > 0 ? 1 : -1;
    const Rect visible = textObjVisibleRect(object);
    const int line = std::clamp(textObjLineAtY(object, visible.top) - earlier, 0, object.lineCount() - 1);
    // Puts the top of the chosen line at the visible top, so a line that was cut there is lined up
    // again.
    textObjSetScrollPos(object, textObjGetScrollPos(object) + object.lines[line].top - visible.top);
    return true;
}

Rect textObjGetScrollRect(const TextObject& object) {
    if (!object.scrollBar) return {};
    const Rect visible = textObjVisibleRect(object);
    return {visible.right, visible.top - 1, visible.right + kTextScrollBarWidth, visible.bottom + 1};
}

}  // namespace loom
