#pragma once

// Display objects in stacking order: the first is the backmost, drawn first and hit last.

#include <concepts>
#include <vector>

#include "graphics/display/display_object.h"

namespace loom {

class DisplayList {
    using Objects = std::vector<DisplayObjectPtr>;

public:
    /// The objects as they were when it was taken, for `for (DisplayObject& object : ...)`. It keeps them
    /// alive, so the list may be changed and purged meanwhile. Deleted objects are among them.
    class Walk {
    public:
        struct Iterator {
            const Objects* objects;
            ptrdiff_t index;
            ptrdiff_t step;

            DisplayObject& operator*() const { return *(*objects)[index]; }
            void operator++() { index += step; }
            bool operator==(const Iterator&) const = default;
        };

        Walk(std::shared_ptr<const Objects> objects, bool forward)
            : objects_(std::move(objects)), forward_(forward) {}

        Iterator begin() const { return at(forward_ ? 0 : std::ssize(*objects_) - 1); }
        Iterator end() const { return at(forward_ ? std::ssize(*objects_) : -1); }

    private:
        Iterator at(ptrdiff_t index) const { return {objects_.get(), index, forward_ ? 1 : -1}; }

        std::shared_ptr<const Objects> objects_;
        bool forward_;
    };

    Walk backToFront() const { return {objects_, true}; }
    Walk frontToBack() const { return {objects_, false}; }

    bool empty() const { return objects_->empty(); }
    size_t size() const { return objects_->size(); }
    DisplayObject& operator[](size_t index) const { return *(*objects_)[index]; }
    DisplayObject* frontmost() const { return empty() ? nullptr : objects_->back().get(); }

    /// The place of an object of this very list.
    std::optional<size_t> indexOf(DisplayObjectId id) const;
    /// Also looks inside groups. The pointer is good until the object is purged; `shared_from_this` keeps it.
    DisplayObject* find(DisplayObjectId id) const;

    // These paint nothing.

    /// Puts an object in front of all others.
    DisplayObjectId append(DisplayObjectPtr object);
    /// Puts it directly behind another; in front of all when there is no such other.
    DisplayObjectId insertBefore(DisplayObjectId other, DisplayObjectPtr object);
    /// Each gives up the object of that id, or null when this very list has none.
    DisplayObjectPtr take(DisplayObjectId id);
    DisplayObjectPtr replace(DisplayObjectId id, DisplayObjectPtr with);
    void clear();

    template <std::derived_from<DisplayObject> Kind, typename... Arguments>
    Kind& add(Arguments&&... arguments) {
        const auto object = std::make_shared<Kind>(std::forward<Arguments>(arguments)...);
        append(object);
        return *object;
    }

private:
    Objects& toChange();

    std::shared_ptr<Objects> objects_ = std::make_shared<Objects>();
};

/// Visits the objects back to front, each before those inside it, and gives the one for which `stopAt`
/// answers true.
DisplayObject* dispListForEach(const DisplayList& list, const std::function<bool(DisplayObject&)>& stopAt);

/// Visits every object of a class or interface: this one, and those inside it. Deleted ones are left out.
template <typename Kind, typename Visit>
void dispForEachOfKind(DisplayObject& object, Visit&& visit) {
    if (object.isDeleted()) return;
    if (auto* ofKind = dynamic_cast<Kind*>(&object)) visit(*ofKind);
    if (const DisplayList* members = object.members()) {
        for (DisplayObject& member : members->backToFront()) dispForEachOfKind<Kind>(member, visit);
    }
}

template <typename Kind, typename Visit>
void dispForEachOfKind(const DisplayList& list, Visit&& visit) {
    for (DisplayObject& object : list.backToFront()) dispForEachOfKind<Kind>(object, visit);
}

/// The union of the visual bounds of the objects that are not deleted.
Rect dispListBounds(const DisplayList& list);

struct DisplayHit {
    DisplayObject* object = nullptr;  ///< Of the list that was asked.
    DisplayObject* part = nullptr;    ///< The same, or the one inside it that was hit.
    ObjectHandle handle = ObjectHandle::None;

    explicit operator bool() const { return object != nullptr; }
};

/// Among the objects that have all the `required` flags: first the handles of the selected ones, then the
/// objects themselves, front to back.
DisplayHit dispListHitTest(const DisplayList& list, Point point, ObjectFlags required = ObjectFlag::Shown);

/// Drops the deleted objects; false when there were none.
bool dispListPurge(DisplayList& list);

/// Moves an object to the front, or directly behind another, and has it painted if that changes anything.
/// False when the list lacks the object.
bool dispListRestack(DisplayList& list, DisplayObjectId id, DisplayObjectId before = DisplayObjectId::None);

/// Keeps the place of an object that has left the list and may come back.
class PlaceholderObject : public DisplayObject {
public:
    PlaceholderObject() { flags = {}; }
};

/// Editing in place: an object comes to the front for a while, and its place is kept.
class HeldSlot {
public:
    bool isHeld() const { return placeholder_ != DisplayObjectId::None; }

    /// Null when the list lacks the object, or a place is held already.
    DisplayObject* begin(DisplayList& list, DisplayObjectId id);
    /// Puts the object back, selected. Null when it has been deleted.
    DisplayObject* end(DisplayList& list);

private:
    DisplayObjectId object_ = DisplayObjectId::None;
    DisplayObjectId placeholder_ = DisplayObjectId::None;
};

// The steps of a paint pass, for objects that hold a list. Each takes the objects of the pass's layers.

/// Collects the invalidated areas, front to back, and merges them.
void dispListGatherUpdates(DisplayList& list, PaintPass& pass);
/// Draws back to front; what each object draws over is added to the pass for those in front of it. An
/// object that the pass draws on the window is drawn in the window's pass, not in its own layer's.
void dispListPaint(DisplayList& list, PaintPass& pass);
/// The handles of all selected objects, unclipped.
void dispListDrawSelection(DisplayList& list, Dc dc);

}  // namespace loom
