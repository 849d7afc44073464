/*
 * Builds small display lists and groups in memory and checks what hit tests, walks, held objects
 * and changes of geometry do to them. Boxes are added from back to front, and the references that
 * adding returns are used through later additions and purges, so the objects must keep their
 * addresses. The group tests change a group as a whole and then look at its members, since their
 * coordinates are what a resize rewrites and an undo must bring back.
 */
#include <gtest/gtest.h>

#include "graphics/display/group_object.h"
#include "graphics/display/shape_objects.h"

namespace loom {
namespace {

RectObject& addBox(DisplayList& list, const Rect& rect, bool filled = true) {
    return list.add<RectObject>(RectShape{rect}, GraphicStyle{.fillOn = filled});
}

TEST(DisplayLists, HandlesAreHitBeforeObjectsAndTheFrontBeforeTheBack) {
    DisplayList list;
    RectObject& back = addBox(list, {0, 0, 50, 50});
    RectObject& front = addBox(list, {40, 40, 90, 90});
    // This box lies in front of both others but is not filled, so a hit inside it falls through to
    // what lies behind.
    addBox(list, {0, 0, 200, 200}, false);

    EXPECT_EQ(dispListHitTest(list, {50, 50}).object, &front);
    // The back box's bottom right corner is exactly (50, 50). Selecting it puts a handle there,
    // which wins over the front box that covers the same point.
    back.setSelected(true);
    const DisplayHit hit = dispListHitTest(list, {50, 50});
    EXPECT_EQ(hit.object, &back);
    EXPECT_EQ(hit.handle, ObjectHandle::BottomRight);
    front.erase();
    EXPECT_FALSE(dispListHitTest(list, {70, 70}));

    // Both tops have their middle at x = 5, but a side 10 wide is too short for a middle handle
    // and one 11 wide has it.
    EXPECT_EQ(dispHandleAt({0, 0, 10, 50}, {5, 0}), ObjectHandle::None);
    EXPECT_EQ(dispHandleAt({0, 0, 11, 50}, {5, 0}), ObjectHandle::Top);
}

TEST(DisplayLists, AWalkSurvivesChangesAndPurges) {
    DisplayList list;
    for (int i = 0; i < 3; ++i) addBox(list, {0, 0, i + 1, 1});
    int widths = 0;
    for (DisplayObject& object : list.backToFront()) {
        // This erases the object the walk stands on, and the purge takes it from the list. Its
        // bounds are still read below, so it must stay alive for the rest of the step.
        list[0].erase();
        EXPECT_TRUE(dispListPurge(list));
        addBox(list, {0, 0, 100, 1});
        widths += object.bounds().width();
    }
    // The first three boxes give 1 + 2 + 3. A visit to one of the boxes added on the way would
    // have brought 100 more.
    EXPECT_EQ(widths, 6);
    EXPECT_FALSE(dispListPurge(list));
}

TEST(DisplayLists, AHeldObjectReturnsToItsPlaceUnlessDeleted) {
    DisplayList list;
    RectObject& edited = addBox(list, {0, 0, 9, 9});
    addBox(list, {0, 0, 9, 9});

    HeldSlot slot;
    ASSERT_EQ(slot.begin(list, edited.id()), &edited);
    EXPECT_EQ(list.frontmost(), &edited);
    // A slot holds one object at a time: a second begin fails and leaves the first object held.
    EXPECT_FALSE(slot.begin(list, list[1].id()));
    EXPECT_EQ(slot.end(list), &edited);
    EXPECT_EQ(list.indexOf(edited.id()), 0u);
    EXPECT_EQ(list.size(), 2u);

    slot.begin(list, edited.id())->erase();
    dispListPurge(list);
    EXPECT_FALSE(slot.end(list));
    EXPECT_EQ(list.size(), 1u);
}

TEST(Groups, ScaleAndMirrorTheirMembersAndUndoExactly) {
    GroupObject group;
    RectObject& box = addBox(*group.members(), {100, 100, 133, 200});
    const PolygonShape wedge{{150, 100, 200, 200}, {{150, 100}, {199, 199}, {150, 199}}};
    auto& polygon = group.members()->add<PolygonObject>(wedge, GraphicStyle{.penSize = {}});
    group.updateBounds();

    GeometryUndo undo;
    group.beginChange([&](GeometryUndo entry) { undo = std::move(entry); });
    // Squeezing to a width of 3 would ruin the members' proportions if the next step started from
    // the result. Each step scales from the geometry at beginChange instead, so 200 / 100 later
    // turns the box's 33 into exactly 66.
    group.reshape({{100, 100, 103, 200}, ObjectHandle::Right, {103, 150}});
    group.reshape({{100, 100, 140, 200}, ObjectHandle::Right, {140, 150}});
    EXPECT_EQ(polygon.points().front(), (Point{120, 100})) << "left of itself, but not of the group";
    group.reshape({{100, 100, 300, 200}, ObjectHandle::Right, {300, 150}});
    EXPECT_EQ(box.bounds(), (Rect{100, 100, 166, 200}));
    // Dragged past its left side, the group is mirrored about x = 100. The box's edges 0 and 33 to
    // the right become 100 and 67. A polygon point names a pixel, so offset 50 becomes 99 - 50 =
    // 49.
    group.reshape({{0, 100, 100, 200}, ObjectHandle::Right, {1, 150}});
    EXPECT_EQ(box.bounds(), (Rect{67, 100, 100, 200}));
    EXPECT_EQ(polygon.points().front(), (Point{49, 100}));

    group.restoreGeometry(undo);
    EXPECT_EQ(group.bounds(), (Rect{100, 100, 200, 200}));
    EXPECT_EQ(box.bounds(), (Rect{100, 100, 133, 200}));
    EXPECT_EQ(polygon.points(), wedge.points);

    group.erase();
    EXPECT_TRUE(box.isDeleted());
}

TEST(Groups, AreRestoredWithTheirMembersAndUnknownKindsComeBackInert) {
    GroupObject group({1, 2, 3, 4});
    const GraphicStyle style{.arrows = Arrows::AtEnd, .penSize = {2, 3}, .penPattern = kCheckerPattern};
    group.members()->add<ArcObject>(ArcShape{{0, 0, 9, 9}, {}, {}}, style);
    group.members()->add<LineObject>(LineShape{{9, 1}, {1, 9}}, style);
    ByteWriter out;
    ASSERT_EQ(group.saveState(out), Error::None);

    GroupObject restored;
    ByteReader in(out.view());
    ASSERT_EQ(restored.restoreState(in, {}), Error::None);
    EXPECT_EQ(restored.bounds(), group.bounds());
    // The arc comes back as a member that is no shape, yet it keeps its place, so the line is
    // still at index 1.
    EXPECT_FALSE(dynamic_cast<ShapeObject*>(&(*restored.members())[0]));
    const auto& line = dynamic_cast<LineObject&>((*restored.members())[1]);
    EXPECT_TRUE(line.line() == (LineShape{{9, 1}, {1, 9}}) && line.style == style);

    ByteReader cut(out.view().first(out.size() - 1));
    EXPECT_EQ(restored.restoreState(cut, {}), Error::DamagedFile);
}

TEST(Shapes, LinesKeepTheirDiagonalAndArcsAreHitOnlyInTheirSpan) {
    LineObject line({{90, 10}, {10, 50}}, {});
    // The line runs from the top right to the bottom left, and fitting it into new bounds must not
    // flip it to the other diagonal.
    line.setBounds({0, 0, 20, 20});
    EXPECT_TRUE(line.line() == (LineShape{{20, 0}, {0, 20}}));
    line.reshape({.handle = ObjectHandle::LineEnd, .point = {50, 60}});
    EXPECT_EQ(line.bounds(), (Rect{20, 0, 50, 60}));

    // The arc spans the upper half. Moved 100 to the right, it is hit at its top but not at y =
    // 99, the last row of its bounds.
    ArcObject arc({{0, 0, 100, 100}, {100, 50}, {0, 50}}, {.fillOn = false});
    arc.setBounds({100, 0, 200, 100});
    EXPECT_TRUE(arc.hitTest({150, 0}));
    EXPECT_FALSE(arc.hitTest({150, 99}));
}

}  // namespace
}  // namespace loom
