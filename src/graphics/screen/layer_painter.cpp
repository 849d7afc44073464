#include "graphics/screen/layer_painter.h"

#include "graphics/display/display_list.h"
#include "graphics/screen/host.h"

namespace loom {
namespace {

/// Keeps drawing off the shown objects of the pass that have these flags.
void excludeObjects(const DisplayList& list, const PaintPass& pass, ObjectFlags required) {
    for (const DisplayObject& object : list.backToFront()) {
        if (object.layers.hasAny(pass.layers) && object.flags.has(required) && !object.isDeleted()) {
            excludeClipRect(pass.dc, object.bounds());
        }
    }
}

/// Keeps the copy of the layers below off what the pass's own objects hide whole: a buffer pass paints them
/// all over it. The clip is given back whole afterwards.
void excludeCovered(const DisplayList& list, const PaintPass& pass) {
    for (const DisplayObject& object : list.backToFront()) {
        if (object.layers.hasAny(pass.layers) && object.isShown() && object.coversBounds()) {
            excludeClipRect(pass.dc, object.bounds());
        }
    }
}

/// Keeps drawing off the objects that this paint draws on the window: the buffer below is not up to date
/// under them.
void excludeDrawnOnWindow(const PaintPass& pass) {
    for (const DisplayObject* object : pass.onWindow) excludeClipRect(pass.dc, object->bounds());
}

void paintLayersBelow(const PaintPass& pass, const LayerSource& source) {
    if (!source.buffer) {
        screenFillBackground(pass.areas, pass.dc);
    } else if (source.transition) {
        source.transition(pass.areas, source.buffer, pass.dc, screenClientRect());
    } else {
        rlistBlit(pass.areas, source.buffer, pass.dc);
    }
}

void restoreUncovered(const DisplayList& list, const PaintPass& pass, Dc buffer) {
    RectList uncovered;
    for (DisplayObject& object : list.frontToBack()) {
        if (object.layers.hasAny(pass.layers)) object.gatherUncovered(uncovered);
    }
    if (uncovered.empty() || !buffer) return;
    rlistCoalesce(uncovered);
    setClipRegion(pass.dc, std::nullopt);
    excludeObjects(list, pass, ObjectFlag::Shown);
    excludeDrawnOnWindow(pass);
    rlistBlit(uncovered, buffer, pass.dc);
}

}  // namespace

void dispListDrawLayer(DisplayList& list, PaintPass& pass, const LayerSource& source) {
    const bool onWindow = pass.layers.has(ScreenLayer::Top);

    dispListGatherUpdates(list, pass);
    setClipRegion(pass.dc, std::nullopt);
    if (onWindow) {
        excludeObjects(list, pass, ObjectFlag::Shown | ObjectFlag::Opaque);
        excludeDrawnOnWindow(pass);
    }
    if (source.beforePainting) source.beforePainting(pass);
    // A buffer with nothing to repair, as under a movie drawn on the window, has nothing painted below its
    // objects, and its clip stays whole.
    if (onWindow) {
        paintLayersBelow(pass, source);
    } else if (!pass.areas.empty() || source.transition) {
        excludeCovered(list, pass);
        paintLayersBelow(pass, source);
        setClipRegion(pass.dc, std::nullopt);
    }
    if (screenHooks().pollSound) screenHooks().pollSound();
    dispListPaint(list, pass);

    if (onWindow) {
        restoreUncovered(list, pass, source.buffer);
        dispListDrawSelection(list, pass.dc);
    }
}

}  // namespace loom
