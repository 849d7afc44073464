/*
 * Changes the stacking order, grouping and position of the selected objects. The lists run from
 * back to front, so ordering, grouping and ungrouping build a new list and hand it to tbArrange,
 * while aligning and spreading leave the order alone and move objects one by one. A command that
 * goes through ends in finishStep, which closes its single undo step and shows the result.
 */
#include "displayedit/commands/arranging.h"

#include <algorithm>
#include <functional>

#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "graphics/display/group_object.h"

namespace loom {
namespace {

bool isSelected(const DisplayObjectPtr& object) { return object->isSelected(); }

// Called once, after all changes of a command. Commands that return early for want of objects skip
// it, and so close no step.
void finishStep() {
    tbUndoCloseStep();
    tbShowChanges();
}

void sendToBack() {
    ObjectRefs objects = tbEditedObjects();
    // With b and d selected, A b C d becomes b d A C.
    std::stable_partition(objects.begin(), objects.end(), isSelected);
    tbArrange(objects);
    finishStep();
}

/// The frontmost object stays where it is: the other selected objects come in front of it, also when it
/// is selected itself.
void bringToFront() {
    ObjectRefs objects = tbEditedObjects();
    if (objects.empty()) return;
    const auto frontmost = objects.end() - 1;
    // The frontmost object is kept out of the partition, then rotated to before the selected ones.
    // With b selected, A b C D becomes A C b D and then A C D b.
    const auto selected = std::stable_partition(objects.begin(), frontmost, std::not_fn(isSelected));
    std::rotate(selected, frontmost, objects.end());
    tbArrange(objects);
    finishStep();
}

// ---- Aligning

/// Unlike `Rect::united` it also counts level and upright lines, whose bounds are empty.
Rect boundsOf(const ObjectRefs& objects) {
    // Needs at least one object; tbAlign passes two or more.
    Rect all = objects.front()->bounds();
    for (const DisplayObjectPtr& object : objects) {
        const Rect& one = object->bounds();
        all = {std::min(all.left, one.left), std::min(all.top, one.top), std::max(all.right, one.right),
               std::max(all.bottom, one.bottom)};
    }
    return all;
}

// How far to move one object within the common bounds. For bounds from 10 to 110 and an object
// from 30 to 50, CenterX gives 60 - 40 = 20 and Right gives 110 - 50 = 60.
Point offsetToAlign(const Rect& one, const Rect& all, Alignment how) {
    switch (how) {
    case Alignment::Left: return {all.left - one.left, 0};
    case Alignment::Top: return {0, all.top - one.top};
    case Alignment::CenterX: return {rectCenter(all).x - rectCenter(one).x, 0};
    case Alignment::CenterY: return {0, rectCenter(all).y - rectCenter(one).y};
    case Alignment::Right: return {all.right - one.right, 0};
    case Alignment::Bottom: return {0, all.bottom - one.bottom};
    default: return {};
    }
}

/// Leaves equal gaps between the objects. The outermost two stay, but the step holds them too, so that Undo
/// selects all of them again.
void spread(ObjectRefs objects, bool across) {
    const auto start = [across](const DisplayObjectPtr& o) {
        return across ? o->bounds().left : o->bounds().top;
    };
    const auto end = [across](const DisplayObjectPtr& o) {
        return across ? o->bounds().right : o->bounds().bottom;
    };
    // Sorts its own copy of the list by position, so the stacking order is not touched.
    std::stable_sort(objects.begin(), objects.end(), [&](auto& a, auto& b) { return start(a) < start(b); });

    tbUndoRecordGeometry(*objects.front());
    tbUndoRecordGeometry(*objects.back());
    // What the objects leave free between the outer two. It is negative when they overlap too
    // much, and they then overlap by equal amounts.
    int room = end(objects.back()) - start(objects.front());
    for (const DisplayObjectPtr& object : objects) room -= end(object) - start(object);
    for (size_t index = 1; index + 1 < objects.size(); ++index) {
        // Objects at 0-10, 15-25 and 60-70 leave 40, so 20 a gap, and the middle one moves by 10 +
        // 20 - 15 = 15. The end of the previous object is read after its own move, so the order of
        // the loop matters. What the division drops goes into the last gap.
        const int distance = end(objects[index - 1]) + room / int(objects.size() - 1) - start(objects[index]);
        tbMoveObject(*objects[index], across ? Point{distance, 0} : Point{0, distance});
    }
}

}  // namespace

void tbGroup() {
    const ObjectRefs members = tbSelectedEdited();
    if (members.empty()) return;
    const auto group = std::make_shared<GroupObject>();
    for (const DisplayObjectPtr& member : members) group->members()->append(member);
    group->updateBounds();

    // The group takes the place of the last selected object, and the other members then leave the
    // list: with b and d selected, A b C d E becomes A C group E.
    ObjectRefs objects = tbEditedObjects();
    *std::ranges::find(objects, members.back()) = group;
    // The group must not be selected yet, or it would be erased along with its members.
    std::erase_if(objects, isSelected);
    tbArrange(objects);
    tbSelectObject(*group, true);
    finishStep();
}

void tbUngroup() {
    ObjectRefs objects;
    for (const DisplayObjectPtr& object : tbEditedObjects()) {
        // Objects without members stay as they are, even when selected.
        if (!isSelected(object) || !object->members()) {
            objects.push_back(object);
            continue;
        }
        // The members take the group's place in their own order, so A (b c) D becomes A b c D.
        // Only one level is opened: a group inside the group stays whole.
        for (DisplayObject& member : object->members()->backToFront())
            objects.push_back(member.shared_from_this());
    }
    tbArrange(objects);
    finishStep();
}

void tbBringToFront() { bringToFront(); }
void tbSendToBack() { sendToBack(); }

void tbAlign(Alignment how) {
    const ObjectRefs objects = tbSelectedAnywhere();
    if (objects.size() < 2) return;
    if (how == Alignment::SpreadX || how == Alignment::SpreadY) {
        spread(objects, how == Alignment::SpreadX);
    } else {
        // Taken once, before anything moves, so that all objects align to the same bounds.
        const Rect all = boundsOf(objects);
        for (const DisplayObjectPtr& object : objects)
            tbMoveObject(*object, offsetToAlign(object->bounds(), all, how));
    }
    finishStep();
}

}  // namespace loom
