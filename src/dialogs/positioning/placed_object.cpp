/*
 * Finds, shows and moves the object that an icon places, and remembers in home_ where it stood so
 * that dragging can be taken back. The object is looked up anew through ref() on each use, so no
 * pointer is kept that could outlive it. For a Motion icon ref() follows the icon's current
 * choice, which choose() changes.
 */
#include "dialogs/positioning/placed_object.h"

#include "engine/executors/display_icon.h"
#include "engine/executors/movie_icon.h"
#include "engine/motion/motion_icon.h"
#include "engine/presentation/presentation_window.h"
#include "storage/icons/icon_tree.h"

namespace loom {

IconObjectRef PlacedObject::ref() const {
    if (iconType(owner_) == IconType::Motion) return exMovedObject(owner_).object;
    return {owner_, raw(ObjectNumber::Content)};
}

std::optional<Point> PlacedObject::center() const {
    return exObjectCenter(ref().icon, ObjectNumber(ref().object));
}

void PlacedObject::show() {
    const IconId shown = ref().icon;
    // A Movie icon's own dialog shows its movie as it plays it there.
    const bool isMovedMovie = shown != owner_ && iconType(shown) == IconType::Movie;
    if (simGetWindow() && isMovedMovie) exMovieShow(shown);
    if (simGetWindow() && iconIsValid(shown) && !isMovedMovie)
        exDisplayIcon(shown, DisplayOption::KeepSequence);
    // Read after the icon has been displayed, since before that there may be no object to measure.
    home_ = center();
}

std::optional<IconObjectRef> PlacedObject::candidateAt(Point at) const {
    const DisplayObject* hit = exObjectAtPoint(at);
    // The span guide lies in front of the objects, so the search goes on beneath it.
    if (hit && exTrailer(*hit)->number == ObjectNumber::SpanGuide) hit = exObjectAtPoint(at, hit);
    if (!hit) return std::nullopt;
    const EngineTrailer& trailer = *exTrailer(*hit);
    const bool fits = iconType(owner_) == IconType::Motion
                          ? trailer.icon.file() == owner_.file() && isMovableObject(trailer.number)
                          : trailer.ref() == ref();
    return fits ? std::optional(trailer.ref()) : std::nullopt;
}

void PlacedObject::choose(IconObjectRef chosen) {
    if (chosen != ref()) {
        // Must come before the new choice is stored, because moveTo() finds its object through
        // ref() and would then send the new object to the old one's home.
        goHome();
        if (failed(exSetMovedObject(owner_, {chosen, exMovedObject(owner_).corner}))) return;
        home_.reset();
    }
    // Also fills in a home that show() could not find.
    if (!home_) home_ = center();
}

void PlacedObject::moveTo(Point center) {
    if (DisplayObject* object = find()) exMotionInterrupt(*object);
    exMoveObject(ref().icon, ObjectNumber(ref().object), center);
}

void PlacedObject::goHome() {
    if (home_) moveTo(*home_);
}

}  // namespace loom
