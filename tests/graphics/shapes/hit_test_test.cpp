#include "graphics/shapes/hit_test.h"

#include <gtest/gtest.h>

namespace loom {
namespace {

constexpr Size kThin{1, 1};

TEST(HitTest, OnlyTheAllZeroRectangleTouchesEverything) {
    EXPECT_TRUE(rectsTouch({0, 0, 10, 10}, {10, 10, 20, 20}));
    EXPECT_FALSE(rectsTouch({0, 0, 10, 10}, {11, 0, 20, 10}));
    EXPECT_TRUE(rectsTouch({500, 500, 504, 504}, {}));
    EXPECT_FALSE(rectsTouch({500, 500, 504, 504}, {0, -10, 20, 10}));
}

TEST(HitTest, FramesAreHitNearTheOutlineAndInsideOnlyWhenFilled) {
    const Rect rect{100, 100, 200, 200};
    for (const auto hit : {hitRectFrame, hitOvalFrame}) {
        EXPECT_TRUE(hit(hitBoxAround({98, 150}), rect, kThin, false));
        EXPECT_FALSE(hit(hitBoxAround({95, 150}), rect, kThin, true));
        EXPECT_FALSE(hit(hitBoxAround({150, 150}), rect, kThin, false));
        EXPECT_TRUE(hit(hitBoxAround({150, 150}), rect, kThin, true));
    }
    EXPECT_FALSE(hitOvalFrame(hitBoxAround({105, 105}), rect, kThin, true));
    for (const Rect point : {Rect{}, Rect{50, 50, 50, 50}}) {
        EXPECT_TRUE(hitRectFrame(hitBoxAround(point.topLeft()), point, kThin, false));
        EXPECT_FALSE(hitRectFrame(hitBoxAround({400, 300}), point, kThin, true))
            << "a rectangle without area";
    }
    EXPECT_TRUE(hitOvalFrame(hitBoxAround({0, 5}), {0, 0, 10, 10}, kThin, false))
        << "an oval without a hollow";
    EXPECT_FALSE(pointInEllipse({-9000, -9000}, {-10000, -10000, 10000, 10000}));
}

TEST(HitTest, ALineIsHitLevelWithItsStart) {
    const auto hits = [](Point at, Point to) {
        return hitLineSegment(hitBoxAround(at), {10, 10}, to, kThin);
    };
    EXPECT_TRUE(hits({10, 10}, {100, 40}));
    EXPECT_TRUE(hits({13, 10}, {20, 100}));
    EXPECT_FALSE(hits({10, 16}, {100, 40}));
    EXPECT_TRUE(hits({55, 27}, {100, 40}));
    EXPECT_FALSE(hits({55, 35}, {100, 40}));
}

TEST(HitTest, PolygonsGiveTheEdgeAndAreHollowWhenOpen) {
    const Point shape[] = {{0, 100}, {0, 0}, {60, 80}, {120, 40}, {160, 100}};
    const auto hit = [&](Point at, bool closed) {
        return hitPolygon(hitBoxAround(at), shape, {0, 0, 160, 100}, kThin, closed);
    };
    EXPECT_EQ(hit({90, 60}, false), 2u);
    EXPECT_EQ(hit({80, 100}, true), 4u);
    EXPECT_FALSE(hit({80, 100}, false));
    EXPECT_FALSE(hit({20, 70}, false));
    // Level with a corner that a ray to the right only grazes.
    EXPECT_EQ(hit({20, 80}, true), 0u);
    EXPECT_FALSE(hit({70, 40}, true));
}

}  // namespace
}  // namespace loom
