/*
 * Keeps the objects of the edited display in a list of their own, which reaches the screen through
 * one marker object in the screen's list that forwards painting, hit tests and handles to it.
 * Adding and removing build a new list and hand it to tbArrange, which records the inverse before
 * it replaces the old one. The marker's id and the list share one state: tbShowEditedList sets the
 * id, and tbDropEditedList needs it to take the marker away before it clears both.
 */
#include "displayedit/objects/edited_list.h"

#include <algorithm>

#include "displayedit/commands/grid.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/palettes/toolbox.h"
#include "engine/objects/runtime_object.h"
#include "graphics/display/group_object.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_info.h"

namespace loom {
namespace {

struct EditedDisplay {
    DisplayList objects;
    DisplayObjectId marker = DisplayObjectId::None;
} edited;

/// Always selected, so that the screen asks it for the handles of the edited objects.
class EditorMarker : public DisplayObject {
public:
    // The flags are set directly because setSelected does nothing here, so a general deselection
    // cannot switch the handles off.
    EditorMarker() {
        flags = ObjectFlag::Selected | ObjectFlag::Shown;
        layers = kAllLayers;
    }

    DisplayList* members() override { return &edited.objects; }
    void setSelected(bool) override {}
    void repaint() override {}
    void invalidate() override {}
    void gatherUpdates(PaintPass& pass) override { dispListGatherUpdates(edited.objects, pass); }
    void drawHandles(Dc dc) override { dispListDrawSelection(edited.objects, dc); }

    void draw(PaintPass& pass) override {
        // Drawn before the objects, so the grid lies beneath them.
        if (pass.layers.has(ScreenLayer::Middle)) tbDrawGrid(pass);
        dispListPaint(edited.objects, pass);
    }

    DisplayObject* hitTest(Point point) override { return dispListHitTest(edited.objects, point).object; }
    ObjectHandle hitHandle(Point point) override {
        const ObjectHandle handle = dispListHitTest(edited.objects, point).handle;
        // A hit on an object's body is reported as no handle.
        return handle == ObjectHandle::Body ? ObjectHandle::None : handle;
    }
};

ObjectRefs selectedIn(const DisplayList& list) {
    ObjectRefs selected;
    for (DisplayObject& object : list.backToFront()) {
        // The marker is always selected, so without the last test it would count as an object of
        // the selection.
        if (object.isSelected() && object.isShown() && !tbIsEditorMarker(object))
            selected.push_back(object.shared_from_this());
    }
    return selected;
}

void refitGroups(const DisplayList& list) {
    for (DisplayObject& object : list.backToFront()) {
        auto* group = dynamic_cast<GroupObject*>(&object);
        if (!group) continue;
        // Inner groups come first, since the bounds of the outer one are derived from theirs.
        refitGroups(*group->members());
        if (group->bounds() == dispListBounds(*group->members())) continue;
        // Invalidated before and after, so that both the old and the new area are painted again.
        group->invalidate();
        group->updateBounds();
        group->invalidate();
    }
}

}  // namespace

DisplayList& tbEditedList() { return edited.objects; }

bool tbIsEditorMarker(const DisplayObject& object) { return object.id() == edited.marker; }

void tbShowEditedList(DisplayObjectId before) {
    edited.marker = screenList().insertBefore(before, std::make_shared<EditorMarker>());
    screenInvalidate(screenClientRect(), ScreenLayer::Middle);
}

void tbDropEditedList() {
    screenList().take(edited.marker);
    edited = {};
    screenInvalidate(screenClientRect(), ScreenLayer::Middle);
}

ObjectRefs tbEditedObjects() {
    ObjectRefs objects;
    for (DisplayObject& object : edited.objects.backToFront()) objects.push_back(object.shared_from_this());
    return objects;
}

void tbArrange(const ObjectRefs& objects) {
    const ObjectRefs before = tbEditedObjects();
    // An unchanged list must add no entry: the first entry after a closed step would throw that
    // step away.
    if (objects == before) return;
    // The entry shares ownership, so removed objects live on for Undo. Calling tbArrange from it
    // records the opposite change, which is the redo.
    tbUndoAdd([before, after = objects, selected = tbSelectedEdited()] {
        tbArrange(before);
        for (const DisplayObjectPtr& object : before) {
            // With A and B before and A alone after, taking the change back returns B selected,
            // while A is selected if it was so before the change.
            const bool cameBack = std::ranges::find(after, object) == after.end();
            object->setSelected(cameBack || std::ranges::find(selected, object) != selected.end());
        }
    });
    edited.objects.clear();
    for (const DisplayObjectPtr& object : objects) edited.objects.append(object);
    screenInvalidate(screenClientRect(), ScreenLayer::Middle);
}

DisplayObjectId tbAddObject(DisplayObjectPtr object) {
    ObjectRefs objects = tbEditedObjects();
    // The end of the list is the front.
    objects.push_back(object);
    tbArrange(objects);
    tbSelectObject(*object, true);
    return object->id();
}

void tbRemoveSelected() {
    ObjectRefs objects = tbEditedObjects();
    std::erase_if(objects, [](const DisplayObjectPtr& object) { return object->isSelected(); });
    tbArrange(objects);
}

void tbMoveObject(DisplayObject& object, Point offset) {
    // Must precede setBounds, as it records the geometry to go back to.
    tbUndoRecordGeometry(object);
    object.invalidate();
    object.setBounds(object.bounds().moved(offset));
    object.invalidate();
    tbEndGeometryChange(object);
}

void tbRefitGroups() { refitGroups(edited.objects); }

void tbEndGeometryChange(DisplayObject& object) {
    object.changeEnded();
    if (const EngineTrailer* trailer = exTrailer(object)) iconChanged(trailer->icon);
}

bool tbSelectObject(DisplayObject& object, bool select) {
    // The marker is refused here, and a call that changes nothing asks for no refresh.
    if (!object.isShown() || object.isSelected() == select || tbIsEditorMarker(object)) return false;
    object.setSelected(select);
    tbRequestRefresh();
    return true;
}

bool tbSelectAllInList(const DisplayList& list, bool select) {
    bool changed = false;
    // The operator does not short-circuit, so the loop still reaches the rest after a first
    // change.
    for (DisplayObject& object : list.backToFront()) changed |= tbSelectObject(object, select);
    return changed;
}

void tbDeselectAll() {
    tbSelectAllInList(screenList(), false);
    tbSelectAllInList(edited.objects, false);
}

DisplayObject* tbSelectById(DisplayObjectId id) {
    // The edited list must come first: the marker has it as its members, so in the screen's list
    // the marker would be found as the holder, and tbSelectObject refuses that.
    for (const DisplayList* list : {&edited.objects, &screenList()}) {
        for (DisplayObject& object : list->backToFront()) {
            const DisplayList* members = object.members();
            DisplayObject* found = object.id() == id ? &object : members ? members->find(id) : nullptr;
            if (!found || found->isDeleted()) continue;
            tbSelectObject(object, true);
            return found;
        }
    }
    return nullptr;
}

ObjectRefs tbSelectedEdited() { return selectedIn(edited.objects); }

ObjectRefs tbSelectedAnywhere() {
    ObjectRefs selected = selectedIn(screenList());
    std::ranges::move(tbSelectedEdited(), std::back_inserter(selected));
    return selected;
}

void tbShowChanges() {
    if (screenIsDirty()) screenFlushUpdates();
    tbRequestRefresh();
}

}  // namespace loom
