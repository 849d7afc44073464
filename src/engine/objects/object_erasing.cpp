/*
 * Erases objects singly or by a test over all of them. Each way ends in the `exObjectErase` that
 * takes the object, so the zoom is offered for every one.
 */
#include "engine/objects/object_erasing.h"

#include "engine/erasing/display_sequence.h"
#include "engine/transitions/zoom.h"
#include "storage/libraries/link_resolve.h"

namespace loom {
namespace {

void eraseWhere(const ObjectTest& test) {
    exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
        if (test(object, trailer)) exObjectErase(object);
    });
}

}  // namespace

void exObjectErase(DisplayObject& object) {
    const DisplayObjectPtr alive = object.shared_from_this();  // a zoom paints, and so purges
    // The zoom comes before the erase, while the object is still there; an object without a
    // trailer goes without one.
    if (const EngineTrailer* trailer = exTrailer(object)) exZoom(trailer->icon, trailer->number, false);
    object.erase();
}

void exObjectErase(IconId icon, ObjectNumber number) {
    if (DisplayObject* object = exFindObject(icon, number)) exObjectErase(*object);
}

void exEraseSequenceRange(int first, int last) {
    // With `first` 5, `last` 0 and the counter at 9, sequences 5 to 9 go, both ends included.
    if (last == 0) last = exSeqCounter();
    eraseWhere([=](DisplayObject&, EngineTrailer& trailer) {
        return trailer.erasable && trailer.sequence >= first && trailer.sequence <= last;
    });
}

void exEraseBelowLayer(int layer, bool withMovies) {
    eraseWhere([=](DisplayObject& object, EngineTrailer& trailer) {
        // For layer 2 every erasable object up to layer 2 goes, in the background or not.
        const bool counts = layer > 0 || object.layers.has(ScreenLayer::Background) ||
                            (withMovies && isMovieKind(trailer.kind));
        return trailer.erasable && trailer.layer <= layer && counts;
    });
}

void exEraseObjectsOfLink(IconId libraryIcon) {
    if (!libraryIcon) return;
    eraseWhere([=](DisplayObject&, EngineTrailer& trailer) {
        return trailer.number == ObjectNumber::Content && libLinkedIcon(trailer.icon) == libraryIcon;
    });
}

}  // namespace loom
