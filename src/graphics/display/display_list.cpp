/*
 * Keeps display objects in stacking order, back to front, and finds, restacks, hit-tests and
 * paints them. Changes go through `toChange`, which copies the shared vector while something else
 * holds it, so a loop may remove objects from the list it walks. The copy holds the same objects,
 * so changes to an object show in both. Painting has two stages: updates are gathered and their
 * areas merged, then objects are drawn from the back. `HeldSlot` brings an object to the front for
 * a while and marks its old place with a placeholder.
 */
#include "graphics/display/display_list.h"

#include "platform/drawing/dc.h"

namespace loom {
namespace {

/// Whether any object from `first` up to `last`, which is not included, meets the rectangle.
bool anyOverlaps(const DisplayList& list, size_t first, size_t last, const Rect& rect) {
    for (size_t index = first; index < last; ++index) {
        if (list[index].visualBounds().intersects(rect)) return true;
    }
    return false;
}

}  // namespace

DisplayList::Objects& DisplayList::toChange() {
    // A walk that is under way keeps the objects as they were.
    if (objects_.use_count() > 1) objects_ = std::make_shared<Objects>(*objects_);
    return *objects_;
}

std::optional<size_t> DisplayList::indexOf(DisplayObjectId id) const {
    const auto found = std::ranges::find(*objects_, id, &DisplayObject::id);
    if (found == objects_->end()) return std::nullopt;
    return found - objects_->begin();
}

// Looks inside groups as well, unlike `indexOf`, so an object found here may not be one that
// `take` or `replace` can reach.
DisplayObject* DisplayList::find(DisplayObjectId id) const {
    return dispListForEach(*this, [id](const DisplayObject& object) { return object.id() == id; });
}

DisplayObjectId DisplayList::append(DisplayObjectPtr object) {
    return toChange().emplace_back(std::move(object))->id();
}

DisplayObjectId DisplayList::insertBefore(DisplayObjectId other, DisplayObjectPtr object) {
    Objects& objects = toChange();
    // An unknown `other` gives the end of the list, so the object lands in front of all others.
    return (*objects.insert(objects.begin() + indexOf(other).value_or(size()), std::move(object)))->id();
}

DisplayObjectPtr DisplayList::take(DisplayObjectId id) {
    const auto index = indexOf(id);
    if (!index) return nullptr;
    Objects& objects = toChange();
    DisplayObjectPtr taken = std::move(objects[*index]);
    objects.erase(objects.begin() + *index);
    return taken;
}

DisplayObjectPtr DisplayList::replace(DisplayObjectId id, DisplayObjectPtr with) {
    const auto index = indexOf(id);
    return index ? std::exchange(toChange()[*index], std::move(with)) : nullptr;
}

// A new vector is set instead of emptying the old one, which a walk may still be using.
void DisplayList::clear() { objects_ = std::make_shared<Objects>(); }

// Visits an object before its members and goes into groups to any depth; the first object accepted
// ends the search.
DisplayObject* dispListForEach(const DisplayList& list, const std::function<bool(DisplayObject&)>& stopAt) {
    for (DisplayObject& object : list.backToFront()) {
        if (stopAt(object)) return &object;
        const DisplayList* members = object.members();
        if (DisplayObject* member = members ? dispListForEach(*members, stopAt) : nullptr) return member;
    }
    return nullptr;
}

Rect dispListBounds(const DisplayList& list) {
    Rect bounds;
    for (const DisplayObject& object : list.backToFront()) {
        if (!object.isDeleted()) bounds = bounds.united(object.visualBounds());
    }
    return bounds;
}

DisplayHit dispListHitTest(const DisplayList& list, Point point, ObjectFlags required) {
    const auto isAsked = [&](const DisplayObject& object) {
        return object.flags.has(required) && !object.isDeleted();
    };
    // Handles of selected objects are tried through the whole list before any body, so a handle
    // can be grabbed even where another object lies over it.
    for (DisplayObject& object : list.frontToBack()) {
        if (!isAsked(object) || !object.isSelected()) continue;
        const ObjectHandle handle = object.hitHandle(point);
        if (handle != ObjectHandle::None) return {&object, &object, handle};
    }
    for (DisplayObject& object : list.frontToBack()) {
        if (!isAsked(object)) continue;
        if (DisplayObject* part = object.hitTest(point)) return {&object, part, ObjectHandle::Body};
    }
    return {};
}

bool dispListPurge(DisplayList& list) {
    bool purged = false;
    for (DisplayObject& object : list.backToFront()) {
        object.purging();
        // The walk still holds the old vector, and with it the object, after this removal.
        if (object.isDeleted() && list.take(object.id())) purged = true;
    }
    return purged;
}

bool dispListRestack(DisplayList& list, DisplayObjectId id, DisplayObjectId before) {
    const auto from = list.indexOf(id);
    // An unknown object gives false, while one placed before itself gives true and stays where it
    // is.
    if (!from || id == before) return from.has_value();
    const DisplayObjectPtr object = list.take(id);
    const size_t to = list.indexOf(before).value_or(list.size());
    // `to` is counted without the object, so the range holds exactly those it passes. With A B C
    // D, moving A before D gives 0 to 2 in B C D, which is B and C; moving D before B gives 1 to 3
    // in A B C, again B and C.
    const bool shows = anyOverlaps(list, std::min(*from, to), std::max(*from, to), object->visualBounds());
    list.insertBefore(before, object);

    if (shows && object->coversBounds()) {
        object->repaint();
    } else if (shows) {
        object->invalidate();
    }
    return true;
}

DisplayObject* HeldSlot::begin(DisplayList& list, DisplayObjectId id) {
    // A hold whose placeholder is still in the list blocks a new one; if the placeholder has gone,
    // as after `clear`, the slot is reused.
    if (isHeld() && list.indexOf(placeholder_)) return nullptr;
    *this = {};
    const auto placeholder = std::make_shared<PlaceholderObject>();
    const DisplayObjectPtr object = list.replace(id, placeholder);
    if (!object) return nullptr;

    object_ = list.append(object);
    placeholder_ = placeholder->id();
    object->invalidate();
    return object.get();
}

DisplayObject* HeldSlot::end(DisplayList& list) {
    // The slot is emptied first, so it is free again whichever way this returns.
    const HeldSlot held = std::exchange(*this, {});
    if (!list.indexOf(held.placeholder_)) return nullptr;
    const DisplayObjectPtr object = list.take(held.object_);
    // Inserting before the placeholder and then removing that gives the object its old place, even
    // if others were added or taken meanwhile.
    if (object) list.insertBefore(held.placeholder_, object);
    list.take(held.placeholder_);
    // A deleted object is back in the list by now, where `dispListPurge` can find it, but it is
    // neither selected nor returned.
    if (!object || object->isDeleted()) return nullptr;

    object->flags.set(ObjectFlag::Selected);
    object->invalidate();
    return object.get();
}

void dispListGatherUpdates(DisplayList& list, PaintPass& pass) {
    for (DisplayObject& object : list.frontToBack()) {
        if (object.layers.hasAny(pass.layers)) object.gatherUpdates(pass);
    }
    // Merging waits until all objects have added their areas.
    rlistCoalesce(pass.areas);
}

void dispListPaint(DisplayList& list, PaintPass& pass) {
    const bool onWindow = pass.layers.has(ScreenLayer::Top);
    for (DisplayObject& object : list.backToFront()) {
        const bool drawnOnWindow = pass.drawsOnWindow(object);
        // An object drawn on the window is let into the pass with the top layer even if its own
        // layers are not in it.
        if (!object.layers.hasAny(pass.layers) && !(onWindow && drawnOnWindow)) continue;
        object.gatherRepaints(pass);
        // In a pass without the top layer such an object still adds its repaints, but its drawing
        // is left to the pass that has it.
        if (drawnOnWindow && !onWindow) continue;
        if (object.isShown()) {
            object.draw(pass);
        } else if (!object.isDeleted()) {
            object.skipDraw();
        }
    }
}

void dispListDrawSelection(DisplayList& list, Dc dc) {
    setClipRegion(dc, std::nullopt);
    for (DisplayObject& object : list.backToFront()) {
        if (object.isSelected() && object.isShown()) object.drawHandles(dc);
    }
}

}  // namespace loom
