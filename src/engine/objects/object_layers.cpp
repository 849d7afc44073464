/*
 * Keeps the display list in step with the layers in the objects' trailers. The searches walk from
 * front to back and rely on layers never rising on the way, so an object's new layer and its new
 * place must be set together.
 */
#include "engine/objects/object_layers.h"

#include <limits>
#include <utility>

#include "engine/executors/display_icon.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/display/display_list.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

/// The backmost of the front objects that lie in `lowest` or a higher layer.
DisplayObjectId backmostFrom(int64_t lowest, const DisplayObject* except = nullptr) {
    // Each match replaces the last, and the first lower layer ends the walk: for layers 5, 3, 3, 1
    // and `lowest` 3 it is the second 3, for `lowest` 6 none.
    DisplayObjectId backmost = DisplayObjectId::None;
    exFindObjectIf([&](DisplayObject& object, EngineTrailer& trailer) {
        if (&object == except) return false;
        if (trailer.layer >= lowest) backmost = object.id();
        return trailer.layer < lowest;
    });
    return backmost;
}

/// The layers of the nearest objects that are not hidden.
struct NeighbourLayers {
    int above = std::numeric_limits<int>::max();
    int below = std::numeric_limits<int>::min();
};

NeighbourLayers neighboursOf(const DisplayObject& middle) {
    NeighbourLayers layers;
    bool passed = false;
    exFindObjectIf([&](DisplayObject& object, EngineTrailer& trailer) {
        if (&object == &middle) passed = true;
        // Hidden objects are passed over. Those in front overwrite `above` in turn, so the nearest
        // remains; the first one behind sets `below` and ends the walk.
        if (&object == &middle || object.layers.empty()) return false;
        (passed ? layers.below : layers.above) = trailer.layer;
        return passed;
    });
    return layers;
}

int layerAskedBy(IconId icon, ObjectNumber number) {
    if (number == ObjectNumber::Content || number == ObjectNumber::Movie) return exIconLayer(icon);
    return number == ObjectNumber::Button ? exIconLayer(iconParent(icon)) : 0;
}

}  // namespace

DisplayObjectId exFrontOfLayer(int layer) {
    // Widened before adding 1, so that the largest int does not overflow.
    return layer == kTopmostLayer ? DisplayObjectId::None : backmostFrom(int64_t(layer) + 1);
}

void exObjectSetLayer(IconId icon, ObjectNumber number, int layer, Restack how) {
    DisplayObject* object = exFindObject(icon, number);
    if (!object) return;
    const bool relayered = std::exchange(exTrailer(*object)->layer, layer) != layer;

    const auto [above, below] = neighboursOf(*object);
    // With the object in front also in layer 2, layer 2 is in place unless `ForceFront` asks to go
    // before its equals.
    const bool inPlace = below <= layer && (how == Restack::ForceFront ? layer < above : layer <= above);
    if (!inPlace) {
        // An object rising to layer 3 past a 1, with a 5 and a 3 ahead, is placed by the 3 when
        // `toBack`, behind its equals; otherwise by the 5, in front of them.
        const bool toBack = how == Restack::BackIfRising && above < layer;
        dispListRestack(screenList(), object->id(), backmostFrom(int64_t(layer) + (toBack ? 0 : 1), object));
    }
    // `Layer` and the display's place are read by live expressions.
    if (relayered || !inPlace) exRaiseLayerChanged(icon);
}

void exObjectApplyLayer(IconId icon, ObjectNumber number) {
    if (exObjectExists(icon, number)) {
        // Even with its layer unchanged, the object comes to the front of those that share it.
        exObjectSetLayer(icon, number, layerAskedBy(icon, number), Restack::ForceFront);
    }
}

void exCollectTopLayer(ScreenLayers mode) {
    exForEachObject([mode](DisplayObject& object, EngineTrailer& trailer) {
        if (trailer.layer != kTopmostLayer || object.layers == mode) return;
        object.setLayer(mode);
        dispListRestack(screenList(), object.id(), backmostFrom(kTopmostLayer));
    });
}

}  // namespace loom
