#pragma once

// The areas of the presentation screen that must be painted again, in logical coordinates. Rectangles
// that lie close together are merged: a little more is painted, in far fewer pieces.

#include <vector>

#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"
#include "platform/drawing/pen_brush.h"

namespace loom {

using RectList = std::vector<Rect>;

/// Rectangles that are less than this far apart are merged.
inline constexpr int kRectMergeSlack = 20;

/// Unites the rectangle with the first one near it, or else appends it. An all-zero one is ignored.
void rlistAddRect(RectList& list, const Rect& rect);
/// Puts `more` in front of the list, without merging, and leaves it empty.
void rlistConcat(RectList& list, RectList& more);
/// Merges until no two rectangles are near each other.
void rlistCoalesce(RectList& list);

/// All zero when there is nothing.
Rect rlistBounds(const RectList& list);
/// The bounds of what lies inside `rect`.
Rect rlistIntersectBounds(const RectList& list, const Rect& rect);

struct SplitRects {
    RectList inside;
    RectList outside;  ///< Also those that are only partly inside.
};

SplitRects rlistSplit(const RectList& list, const Rect& rect);

/// Makes what lies within a rectangle the context's clip region. False, with the clip region as it was,
/// when nothing does.
bool rlistSelectClip(const RectList& list, const Rect& within, Dc dc);
bool rlistSelectClip(const RectList& list, Dc dc);

/// Copies the areas to the same coordinates of another context.
void rlistBlit(const RectList& list, Dc from, Dc to);
void rlistFill(const RectList& list, Dc dc, const Brush& brush);

}  // namespace loom
