/*
 * Tests the geometry of motion paths, their stored form and the editor that changes them. Paths
 * are built by inserting points and then recalculating, after which positions along the path,
 * given as fractions of kFixedOne, can be turned into points and back. Following a path works from
 * a known segment, and several tests depend on that start to tell nearby or overlapping stretches
 * apart.
 */
#include <gtest/gtest.h>

#include "graphics/paths/path_drawing.h"
#include "graphics/paths/path_editor.h"
#include "graphics/paths/path_geometry.h"
#include "graphics/shapes/distance.h"
#include "platform/drawing/dc.h"
#include "support/pixel_art.h"

namespace loom {
namespace {

/// All points but the ends are smooth, or none.
MotionPath pathThrough(const std::vector<Point>& points, bool smooth) {
    MotionPath path;
    // The loop variable must be a reference: the ends are recognised by address, and a copy would
    // never match them. Point numbers start at 1, so count() + 1 appends.
    for (const Point& at : points)
        curveInsertPoint(path, path.count() + 1, at,
                         smooth && &at != &points.front() && &at != &points.back());
    curveRecalc(path);
    return path;
}

const std::vector<Point> kWave{{60, 150}, {110, 90}, {170, 150}, {220, 200}, {260, 120}, {200, 60}};

TEST(MotionPath, ThreePointsLieOnOneCircleOrOneLine) {
    // (0,0) and (100,100) are the ends of a diameter, so the centre is (50,50) and the path is
    // half a circle of radius 70.7, about 222 long.
    const MotionPath bent = pathThrough({{0, 0}, {100, 0}, {100, 100}}, true);
    EXPECT_LE(distPoints(bent.point(1).center, {50, 50}), 1);
    EXPECT_LE(distPoints(bent.point(2).center, {50, 50}), 1);
    EXPECT_NEAR(bent.length, 222, 3);

    // The points are collinear, with segments of 50 and 100, so smoothing must yield straight
    // lines and not a huge circle.
    const MotionPath straight = pathThrough({{0, 0}, {30, 40}, {90, 120}}, true);
    EXPECT_TRUE(straight.point(1).straight && straight.point(2).straight);
    EXPECT_EQ(straight.length, 150);
}

TEST(MotionPath, IsTravelledWithoutJumpsWhereItIsDrawn) {
    const MotionPath path = pathThrough(kWave, true);
    const Bitmap drawing = whiteBitmap({320, 280});
    curveDraw(OwnedDc(drawing), path);
    EXPECT_TRUE(curveBounds(path).contains(inkBounds(drawing)));

    FollowedPlace followed{{1, kWave.front()}};
    for (Fixed position = 0; position <= kFixedOne; position += kFixedOne / 256) {
        SCOPED_TRACE(position);
        const Point at = curvePointAt(path, position);
        ASSERT_LE(distPoints(at, followed.point), 5);
        ASSERT_FALSE(inkBounds(drawing.copyOf(Rect::between(at, at).inflated(3))).empty());
        // The search starts from the segment found in the previous step, as a drag along the path
        // would.
        followed = curveNearestPoint(path, at, followed.segment);
        ASSERT_NEAR(curvePositionOf(path, followed.point, followed.segment), position, kFixedOne / 100);
    }
    EXPECT_EQ(curvePointAt(path, kFixedOne), kWave.back());
}

TEST(MotionPath, FollowingStopsAtTheEndsAndDoesNotJumpAcross) {
    const MotionPath path = pathThrough({{0, 0}, {100, 0}, {100, 10}, {0, 10}}, false);
    // (50,9) is 9 away from the first segment but only 1 from the last. Following from segment 1
    // stays on it, while the search over the whole path finds the last.
    EXPECT_EQ(curveNearestPoint(path, {50, 9}, 1).point, (Point{50, 0}));
    EXPECT_EQ(curveNearestSegment(path, {50, 9}).point, (Point{50, 10}));
    EXPECT_EQ(curveNearestPoint(path, {-20, 0}, 1).reach, PathReach::BeforeStart);
    EXPECT_EQ(curveNearestPoint(path, {-20, 30}, 2).reach, PathReach::PastEnd);
    EXPECT_EQ(curveNearestPoint(path, {120, -20}, 1).point, (Point{100, 0}));
}

TEST(MotionPath, PositionsDoNotWrapOnALongPath) {
    const MotionPath path = pathThrough({{0, 0}, {30000, 0}, {0, 0}, {30000, 0}, {0, 0}}, false);
    // The path is 120000 long, more than 16 bits hold, and passes (30000,0) twice. Segment 4
    // selects the second pass, at 90000 of 120000, or three quarters.
    EXPECT_EQ(curvePositionOf(path, {30000, 0}, 4), kFixedOne / 4 * 3);
    EXPECT_EQ(curvePointAt(path, kFixedOne / 8 * 7), (Point{15000, 0}));
}

TEST(MotionPath, KeepsItsStoredFormAndTrustsItsLengths) {
    MotionPath path = pathThrough(kWave, true);
    Bytes stored = curveExport(path);
    ASSERT_EQ(stored.size(), kWave.size() * kStoredPathPointSize);
    // A falsified length shows that import takes the stored lengths as they are and does not
    // measure the segments again.
    writeAt(stored, 30).u16(path.point(1).length + 1000);
    MotionPath loaded = curveImport(stored);
    EXPECT_EQ(loaded.length, path.length + 1000);
    EXPECT_EQ(curveExport(loaded), stored);

    curveSwapPoints(stored);
    EXPECT_EQ(ByteReader(stored, ByteOrder::Big).point16(), (Point{150, 60}));
}

TEST(PathEditor, AddsDragsAndSmoothsPoints) {
    PathEditor editor(pathThrough({{0, 0}, {100, 0}}, false));
    // A press 4 pixels off the line misses it, one 2 pixels off inserts a point on the line
    // itself.
    EXPECT_FALSE(editor.mouseDown({50, 4}, false));
    ASSERT_TRUE(editor.mouseDown({50, 2}, false));
    EXPECT_EQ(curveGetPoint(editor.path(), 2), (Point{50, 0}));
    EXPECT_TRUE(editor.refresh());

    // The point is grabbed 4 pixels to its right and keeps that distance, so the mouse at (54,20)
    // puts it at (50,20).
    ASSERT_TRUE(editor.mouseDown({54, 0}, false));
    EXPECT_EQ(editor.mouseMove({54, 20})->repaint, std::vector{curveMarkBounds({50, 20})});
    editor.mouseUp({54, 40});
    EXPECT_FALSE(editor.mouseMove({0, 0}));
    // The points now span {0,0,100,40}, and the uncovered area adds 10 on each side.
    EXPECT_EQ(editor.refresh()->uncovered.back(), (Rect{-10, -10, 110, 50}));

    editor.mouseDown({50, 40}, true);
    editor.refresh();
    EXPECT_FALSE(editor.path().point(1).straight);
}

}  // namespace
}  // namespace loom
