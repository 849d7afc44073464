/*
 * Lets several display objects act as one by passing calls on to a list of members, while the
 * group keeps bounds, saved bounds and flags of its own. A resize starts from `beginChange`, which
 * saves the bounds of the group and its members; `reshape` then maps from those. Marks for
 * painting go into the members' lists, but into the group's own while it is selected or deleted.
 * Saved state nests each member's bytes in the group's, and restoring makes new members from the
 * stored kinds.
 */
#include "graphics/display/group_object.h"

#include <map>

#include "graphics/display/picture_objects.h"
#include "graphics/display/shape_objects.h"
#include "graphics/screen/host.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/base/scope.h"

namespace loom {
namespace {

using MemberGeometries = std::vector<GeometryUndo>;

std::map<StoredKind, std::function<DisplayObjectPtr()>> storedKinds;

// The three shapes are built here, whatever has been registered for them; other kinds come from
// the registry. A kind that is absent there, or has an empty function, gives a plain object, which
// still takes up flags, layers and bounds.
DisplayObjectPtr makeStoredKind(StoredKind kind) {
    if (kind == StoredKind::Line) return makeShapeObject(LineShape{}, {});
    if (kind == StoredKind::Rectangle) return makeShapeObject(RectShape{}, {});
    if (kind == StoredKind::Oval) return makeShapeObject(OvalShape{}, {});
    const auto found = storedKinds.find(kind);
    if (found != storedKinds.end() && found->second) return found->second();
    return std::make_shared<DisplayObject>();
}

}  // namespace

// A later call for the same kind replaces the earlier one. `FormerExternal` is looked up under its
// own value, 7, so it needs a call besides the one for `External`.
void dispSetStoredKind(StoredKind kind, std::function<DisplayObjectPtr()> make) {
    storedKinds[kind] = std::move(make);
}

void GroupObject::updateBounds() { bounds_ = dispListBounds(members_); }

void GroupObject::setLayer(ScreenLayers to) {
    if (!isDeleted()) {
        for (DisplayObject& member : members_.backToFront()) member.setLayer(to);
    }
    DisplayObject::setLayer(to);
}

void GroupObject::reshape(const BoundsChange& change) {
    if (isDeleted()) return;
    // Begins the change for a caller that has not done so: empty saved bounds would leave nothing
    // to scale from.
    if (savedBounds_ == Rect{}) GroupObject::beginChange();

    const ResizeHandle dragged = resizeHandleOf(change.handle);
    const ResizeHandle fixed = rectOppositeHandle(dragged);
    const Point anchor = rectHandleEdges(savedBounds_, fixed);
    const Flips flips = rectHandleFlip(change.point, dragged, anchor);
    for (DisplayObject& member : members_.backToFront()) {
        // Each sees the handle as far from its own fixed corner, so that it mirrors when the group does.
        const Point point = change.point - anchor + rectHandleEdges(member.savedBounds(), fixed);
        // With the anchor at (0, 0), the handle at (200, 200) and the member's fixed corner at
        // (50, 50), `point` is (250, 250).
        const Rect rect = rectMapFlip(member.savedBounds(), savedBounds_, change.rect, flips);
        member.reshape({rect, ObjectHandle(raw(dragged)), point});
    }
    updateBounds();
}

void GroupObject::beginChange(const GeometryRecorder& record) {
    if (!isDeleted()) {
        // The recorder is not passed on. It gets the members through `geometryDetail`, so a group
        // of three makes one entry with three inside, not four entries.
        for (DisplayObject& member : members_.backToFront()) member.beginChange();
    }
    DisplayObject::beginChange(record);
}

std::any GroupObject::geometryDetail() const {
    MemberGeometries geometries;
    for (DisplayObject& member : members_.backToFront()) {
        member.beginChange([&](GeometryUndo undo) { geometries.push_back(std::move(undo)); });
    }
    return geometries;
}

void GroupObject::applyGeometry(const GeometryUndo& undo) {
    if (const auto* geometries = std::any_cast<MemberGeometries>(&undo.detail)) {
        for (const GeometryUndo& geometry : *geometries) {
            // Looked up by id, so a member that has been purged since is passed over.
            if (DisplayObject* member = members_.find(geometry.id)) member->restoreGeometry(geometry);
        }
    }
    bounds_ = undo.bounds;
}

void GroupObject::changeEnded() {
    if (isDeleted()) return;
    for (DisplayObject& member : members_.backToFront()) member.changeEnded();
}

void GroupObject::onErase() {
    for (DisplayObject& member : members_.backToFront()) member.erase();
    DisplayObject::onErase();
}

void GroupObject::repaint() {
    // A selected group has handles around all its members, so its whole area is marked in its own
    // list.
    if (isDeleted() || isSelected()) return DisplayObject::repaint();
    for (DisplayObject& member : members_.backToFront()) member.repaint();
    screenMarkDirty();
}

void GroupObject::invalidate() {
    if (isDeleted() || isSelected()) return DisplayObject::invalidate();
    for (DisplayObject& member : members_.backToFront()) member.invalidate();
    screenMarkDirty();
}

void GroupObject::gatherUpdates(PaintPass& pass) {
    DisplayObject::gatherUpdates(pass);
    // Members may lie in other layers than the pass does, and their areas are wanted all the same,
    // so all layers are asked for during this call.
    const ScopedValue layers(pass.layers, kAllLayers);
    dispListGatherUpdates(members_, pass);
}

void GroupObject::draw(PaintPass& pass) { dispListPaint(members_, pass); }

void GroupObject::skipDraw() {
    for (DisplayObject& member : members_.backToFront()) member.skipDraw();
}

DisplayObject* GroupObject::hitTest(Point point) {
    if (isDeleted()) return nullptr;
    for (DisplayObject& member : members_.backToFront()) {
        if (DisplayObject* part = member.isDeleted() ? nullptr : member.hitTest(point)) return part;
    }
    return nullptr;
}

bool GroupObject::containsPoint(Point point) {
    if (isDeleted()) return false;
    for (DisplayObject& member : members_.backToFront()) {
        if (member.containsPoint(point)) return true;
    }
    return false;
}

void GroupObject::setSelected(bool selected) {
    DisplayObject::setSelected(selected);
    // Each member tells the selection hook as well: with three plain members it runs four times.
    for (DisplayObject& member : members_.backToFront()) member.setSelected(selected);
}

void GroupObject::drawHandles(Dc dc) {
    const bool live = screenHooks().isEditingLive && screenHooks().isEditingLive();
    if (isSelected()) dispDrawHandles(dc, bounds_, live ? HandleFill::White : HandleFill::Gray);
}

bool GroupObject::mouseDown(const ObjectMouse& mouse) {
    if (isDeleted()) return false;
    for (DisplayObject& member : members_.backToFront()) {
        if (member.mouseDown(mouse)) return true;
    }
    return false;
}

bool GroupObject::mouseWheel(Point point, int wheelDelta) {
    if (isDeleted()) return false;
    for (DisplayObject& member : members_.frontToBack()) {
        if (member.mouseWheel(point, wheelDelta)) return true;
    }
    return false;
}

void GroupObject::mouseMoved(const ObjectMouse& mouse) {
    if (isDeleted()) return;
    for (DisplayObject& member : members_.backToFront()) member.mouseMoved(mouse);
}

void GroupObject::mouseUp(const ObjectMouse& mouse) {
    if (isDeleted()) return;
    for (DisplayObject& member : members_.backToFront()) member.mouseUp(mouse);
}

void GroupObject::notify(ObjectNotice notice) {
    if (isDeleted()) return;
    for (DisplayObject& member : members_.backToFront()) member.notify(notice);
}

Error GroupObject::encode(PictureEncoding& encoding) {
    // The option has done its work once the group is chosen; left in, it would apply to the
    // members one by one.
    PictureEncoding inner{encoding.writer, encoding.options.without(EncodeOption::SelectedOnly)};
    encoding.writer.beginGroup();
    const Error error = objToPigList(members_, inner).error();
    // Runs after a failure too, so that each `beginGroup` is matched.
    encoding.writer.endGroup();
    return error;
}

Error GroupObject::saveState(ByteWriter& out) {
    if (const Error error = DisplayObject::saveState(out); failed(error)) return error;
    out.u32(members_.size());
    for (DisplayObject& member : members_.backToFront()) {
        ByteWriter state;
        if (const Error error = member.saveState(state); failed(error)) return error;
        // The length lets a reader that takes only part of a member's bytes still find the next
        // member.
        out.i16(raw(member.storedKind())).u32(state.size()).bytes(state.view());
    }
    return Error::None;
}

Error GroupObject::restoreState(ByteReader& in, IconId owner) {
    if (const Error error = DisplayObject::restoreState(in, owner); failed(error)) return error;
    members_.clear();
    for (uint32_t left = in.u32(); left > 0; --left) {
        const DisplayObjectPtr member = makeStoredKind(StoredKind(in.i16()));
        ByteReader state(in.bytes(in.u32()));
        // The member that fails is left out, and those read before it stay in the list.
        if (const Error error = member->restoreState(state, owner); failed(error)) return error;
        members_.append(member);
    }
    return in.ok() ? Error::None : Error::DamagedFile;
}

}  // namespace loom
