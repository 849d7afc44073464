/*
 * Collects the areas that wait to be repainted and applies them to drawing contexts as a clip
 * region, copies or fills. Adding a rectangle merges it with one neighbour at most, so a list may
 * hold rectangles near each other until it is coalesced.
 */
#include "graphics/screen/rect_list.h"

#include "platform/drawing/blit.h"
#include "platform/drawing/shapes.h"

namespace loom {
namespace {

// The comparisons are strict: with a slack of 20 and a right edge at 100, a rectangle that starts
// at 119 is near, one at 120 is not.
bool areNear(const Rect& a, const Rect& b) {
    const Rect around = a.inflated(kRectMergeSlack);
    return b.left < around.right && b.right > around.left && b.top < around.bottom && b.bottom > around.top;
}

/// Merges into each rectangle the later ones near it; false when there were none.
bool mergeOnce(RectList& list) {
    const size_t before = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t later = i + 1; later < list.size();) {
            if (areNear(list[i], list[later])) {
                // The grown rectangle may now be near one that was already passed over, so
                // rlistCoalesce repeats the pass until nothing merges.
                list[i] = list[i].united(list[later]);
                list.erase(list.begin() + later);
            } else {
                ++later;
            }
        }
    }
    return list.size() != before;
}

}  // namespace

void rlistAddRect(RectList& list, const Rect& rect) {
    if (rect == Rect{}) return;
    const auto near = std::ranges::find_if(list, [&](const Rect& other) { return areNear(rect, other); });
    if (near == list.end()) {
        list.push_back(rect);
    } else {
        *near = near->united(rect);
    }
}

void rlistConcat(RectList& list, RectList& more) {
    if (more.empty()) return;
    list.insert(list.begin(), more.begin(), more.end());
    more.clear();
}

void rlistCoalesce(RectList& list) {
    while (mergeOnce(list)) continue;
}

Rect rlistBounds(const RectList& list) {
    Rect bounds;
    for (const Rect& rect : list) bounds = bounds.united(rect);
    return bounds;
}

Rect rlistIntersectBounds(const RectList& list, const Rect& rect) {
    Rect bounds;
    for (const Rect& area : list) bounds = bounds.united(area.intersected(rect));
    return bounds;
}

SplitRects rlistSplit(const RectList& list, const Rect& rect) {
    SplitRects split;
    // Each half is merged as it is built; the union of rectangles inside `rect` still lies inside
    // it.
    for (const Rect& area : list) rlistAddRect(rect.contains(area) ? split.inside : split.outside, area);
    return split;
}

bool rlistSelectClip(const RectList& list, const Rect& within, Dc dc) {
    RectList parts;
    for (const Rect& area : list) {
        if (area.intersects(within)) parts.push_back(area.intersected(within));
    }
    return rlistSelectClip(parts, dc);
}

bool rlistSelectClip(const RectList& list, Dc dc) {
    if (list.empty()) return false;
    Region region(list);
    if (region.empty()) return false;
    // Clip regions take device coordinates: with a window origin of (0, 300), a logical top of 350
    // becomes 50.
    region.offset(-dcGetWindowOrg(dc));
    setClipRegion(dc, std::move(region));
    return true;
}

void rlistBlit(const RectList& list, Dc from, Dc to) {
    for (const Rect& area : list) blit(to, area, from, area.topLeft());
}

void rlistFill(const RectList& list, Dc dc, const Brush& brush) {
    for (const Rect& area : list) fillRect(dc, area, brush);
}

}  // namespace loom
