#pragma once

#include <optional>

#include "engine/objects/runtime_object.h"

namespace loom {

/// The object in the presentation window that an icon places: its own, or the one that a Motion icon moves.
/// While there is none on the screen, moving it does nothing.
class PlacedObject {
public:
    explicit PlacedObject(IconId owner) : owner_(owner) {}

    IconObjectRef ref() const;
    DisplayObject* find() const { return exFindObject(ref()); }
    std::optional<Point> center() const;
    /// Where it stood before the author dragged it.
    std::optional<Point> home() const { return home_; }

    /// Puts it on the screen, at its home.
    void show();
    /// The object that a press there takes hold of, if the icon can place that one.
    std::optional<IconObjectRef> candidateAt(Point at) const;
    /// Makes it the object of the Motion icon; the former one goes home.
    void choose(IconObjectRef chosen);

    /// Ends any move that is under way.
    void moveTo(Point center);
    void goHome();

private:
    IconId owner_;
    std::optional<Point> home_;
};

}  // namespace loom
