/*
 * Checks the placing, mapping and dragging of rectangles given as left, top, right and bottom.
 */
#include "core/rectangles.h"

#include <gtest/gtest.h>

namespace loom {
namespace {

TEST(Rectangles, Placing) {
    const Rect bounds = {0, 0, 100, 100};
    // The size is kept: 200 is too wide for the bounds, so the left edge goes to 0 and the right
    // one sticks out.
    EXPECT_EQ(rectKeepInside({50, 95, 250, 105}, bounds), (Rect{0, 90, 200, 100}));
    // Here each edge is clamped by itself, which can leave a rectangle without height.
    EXPECT_EQ(rectClampInto(bounds, {-5, 120, 50, 130}), (Rect{0, 100, 50, 100}));
    // Halves are cut towards zero: -1.5 becomes -1.
    EXPECT_EQ(rectCenter({-3, 0, 0, 3}), (Point{-1, 1}));
    EXPECT_EQ(rectCentered({3, 4}, {10, 20, 20, 29}), (Rect{13, 22, 16, 26}));
    EXPECT_EQ(rectCentered({13, 4}, {10, 20, 20, 23}), (Rect{9, 20, 22, 24}));
    // Edges that merely touch count as overlapping.
    EXPECT_TRUE(rectsOverlap(bounds, {100, 0, 110, 10}));
    EXPECT_FALSE(rectsOverlap(bounds, {101, 0, 110, 10}));
}

TEST(Rectangles, FollowTheirFrameWhenItIsStretchedAndMirrored) {
    const Rect from = {0, 0, 100, 100};
    const Rect to = {1000, 0, 1200, 50};
    EXPECT_EQ(rectMapFlip({10, 20, 30, 40}, from, to), (Rect{1020, 10, 1060, 20}));
    // Mirroring swaps the edges: 1020 and 1060 become 1180 and 1140, and the smaller one is again
    // the left.
    EXPECT_EQ(rectMapFlip({10, 20, 30, 40}, from, to, Flip::Horizontal), (Rect{1140, 10, 1180, 20}));
    // A frame without width must not lead to a division by zero.
    EXPECT_EQ(rectMapFlip({5, 0, 5, 100}, {5, 0, 5, 100}, {9, 0, 9, 50}), (Rect{9, 0, 9, 50}));
}

TEST(Rectangles, AHandleDraggedPastItsOppositeFlips) {
    EXPECT_EQ(rectHandleFlip({60, 10}, ResizeHandle::TopLeft, {50, 50}), Flips(Flip::Horizontal));
    // An edge handle looks at its own axis only.
    EXPECT_EQ(rectHandleFlip({0, 10}, ResizeHandle::Bottom, {0, 50}), Flips(Flip::Vertical));
    EXPECT_EQ(rectHandleFlip({60, 60}, ResizeHandle::BottomRight, {50, 50}), Flips());
    EXPECT_EQ(rectOppositeHandle(ResizeHandle::Left), ResizeHandle::Right);
}

TEST(Rectangles, AHandleDraggedWithinALeastSizeLeavesTheOppositeEdgesAndNeverTurnsOver) {
    const Rect rect = {10, 20, 74, 68};
    // Limits are measured from the fixed edge: 10 + 16 = 26 on the right, 68 - 28 = 40 at the top.
    const Size least = {16, 28};
    const struct {
        ResizeHandle handle;
        Point to;
        Rect dragged;
    } cases[] = {
        {ResizeHandle::BottomRight, {100, 90}, {10, 20, 100, 90}},
        {ResizeHandle::TopLeft, {0, 5}, {0, 5, 74, 68}},
        {ResizeHandle::Right, {120, 0}, {10, 20, 120, 68}},
        {ResizeHandle::Top, {0, 60}, {10, 40, 74, 68}},
        // Past the opposite corner it stops at the least size.
        {ResizeHandle::BottomRight, {0, 0}, {10, 20, 26, 48}},
        {ResizeHandle::BottomLeft, {90, 10}, {58, 20, 74, 48}},
    };
    for (const auto& [handle, to, dragged] : cases) {
        SCOPED_TRACE(raw(handle));
        EXPECT_EQ(rectDragHandle(rect, handle, to, least), dragged);
    }
}

}  // namespace
}  // namespace loom
