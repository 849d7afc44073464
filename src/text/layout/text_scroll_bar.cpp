// The scroll bar of a scrolling text. The text keeps the position; a bar is made for each use.

#include "graphics/screen/presentation_screen.h"
#include "platform/base/scope.h"
#include "text/layout/text_geometry.h"
#include "text/layout/text_layout.h"
#include "text/layout/text_scrolling.h"
#include "toolkit/controls/drawn_scroll_bar.h"

namespace loom {
namespace {

constexpr int kSlowestStep = 5;
constexpr int kFastestStep = 30;

/// While a press is followed, painting shows this bar with its pressed arrow.
struct TrackedBar {
    const TextObject* text = nullptr;
    const DrawnScrollBar* bar = nullptr;
};

TrackedBar tracked;

DrawnScrollBar barOf(const TextObject& object) {
    DrawnScrollBar bar(textObjGetOwnerWindow(object), textObjGetScrollRect(object),
                       object.scrollBar->compact ? ScrollBarLook::Compact : ScrollBarLook::Standard);
    bar.setRange({.count = textObjScrollLimit(object) + 1,
                  .page = object.scrollBar->visibleHeight,
                  .minStep = kSlowestStep,
                  .maxStep = kFastestStep});
    bar.setPixelPosition(object.scrollBar->position, false);
    bar.showThumb(textObjCanScroll(object));
    return bar;
}

/// Brings into full view the line that the scrolling has cut.
void textSnapScroll(TextObject& object, bool wentDown) {
    const Rect visible = textObjVisibleRect(object);
    const int line = textObjLineAtY(object, wentDown ? visible.bottom - 1 : visible.top + 1);
    const int cut =
        wentDown ? object.lines[line + 1].top - visible.bottom : object.lines[line].top - visible.top;
    textObjSetScrollPos(object, textObjGetScrollPos(object) + cut);
}

}  // namespace

void textObjDrawScrollBar(TextObject& object, Dc dc) {
    if (tracked.text == &object)
        tracked.bar->paint(dc);
    else if (object.scrollBar)
        barOf(object).paint(dc);
}

bool textObjScrollClick(TextObject& object, Point point) {
    if (!textObjCanScroll(object)) return false;
    const int before = textObjGetScrollPos(object);
    DrawnScrollBar bar = barOf(object);
    bar.setListener([&](int position, bool) {
        textObjSetScrollPos(object, position);
        screenFlushUpdates();
    });
    {
        const ScopedValue tracking(tracked, {&object, &bar});
        if (!bar.track(point)) return false;
    }
    if (const int after = textObjGetScrollPos(object); after != before)
        textSnapScroll(object, after > before);
    if (object.scrollHook) object.scrollHook(textObjGetScrollRect(object));
    screenFlushUpdates();
    return true;
}

}  // namespace loom
