// A response's area at run time.

#include "engine/responses/response_areas.h"

#include <algorithm>
#include <cmath>

#include "engine/controls/match_marks.h"
#include "engine/input/cursor_areas.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/screen_update.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/base/scope.h"
#include "platform/drawing/shapes.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

// respAreaTrack and respAreaUntrack walk this one list, so whatever is watched is also released.
// evaluateArea names the four tags itself and has to be changed along with it.
constexpr PropertyTag kAreaExpressions[] = {PropertyTag::AreaX, PropertyTag::AreaY, PropertyTag::AreaWidth,
                                            PropertyTag::AreaHeight};
constexpr int kLowestEdge = -1000;
constexpr int kHighestEdge = 2000;

/// An area's expression may itself ask for an area.
bool computingArea = false;

// NaN has to be caught first, since the clamp would let it through and converting it to int is
// undefined. The clamp keeps that conversion in range, which then cuts toward zero: 12.9 gives 12
// and 1e9 gives 32767.
int evaluateMeasure(IconId response, PropertyTag tag, int stored) {
    const double value = exEvalIconReal(response, tag, stored);
    return std::isnan(value) ? 0 : int(std::clamp<double>(value, -INT16_MAX, INT16_MAX));
}

Rect evaluateArea(IconId response) {
    // While this is set respAreaRecompute returns at once, so an expression that asks for an area
    // gets the last known one instead of recursing without end.
    const ScopedValue computing(computingArea, true);
    const Rect stored = iconGetResponseRect(response);
    const Rect area =
        Rect::at({evaluateMeasure(response, PropertyTag::AreaX, stored.left),
                  evaluateMeasure(response, PropertyTag::AreaY, stored.top)},
                 {std::max(evaluateMeasure(response, PropertyTag::AreaWidth, stored.width()), 0),
                  std::max(evaluateMeasure(response, PropertyTag::AreaHeight, stored.height()), 0)});
    // Edges are limited one by one, not the size: left 1950 with width 100 ends at 2000 and is 50
    // wide, and an area wholly beyond a limit shrinks to nothing.
    const auto limit = [](int edge) { return std::clamp(edge, kLowestEdge, kHighestEdge); };
    return {limit(area.left), limit(area.top), limit(area.right), limit(area.bottom)};
}

// Only the first listed object that is on display counts; the rest of the list is not joined to
// it.
Rect hotObjectArea(IconId response) {
    for (const IconObjectRef ref : iconPropGetObjects(response, PropertyTag::HotObjects)) {
        if (const DisplayObject* object = exFindObject(ref)) return object->bounds();
    }
    return {};
}

}  // namespace

std::optional<Rect> respAreaGet(IconId response) {
    if (!iconIsResponse(response)) return std::nullopt;
    if (iconAttachKind(response) == AttachKind::TextEntry) {
        return exObjectRect(iconParent(response), ObjectNumber::EntryField).value_or(Rect());
    }
    if (iconAttachKind(response) == AttachKind::HotObject) return hotObjectArea(response);
    if (!iconGetResponseFlag(response)) return iconGetResponseRect(response);
    // Computed on first request and kept from then on. If another area is just being evaluated
    // this does nothing, and the stored rectangle below stands in.
    if (!exAreaRectGet(response)) respAreaRecompute(response);
    return exAreaRectGet(response).value_or(iconGetResponseRect(response));
}

void respAreaStore(IconId response, const Rect& area) {
    // Invalidated before and after the change, so that the mark is redrawn both where it was and
    // where it goes.
    exMarkInvalidate(response);
    iconSetResponseRect(response, area);
    respAreaRecompute(response);
    exMarkInvalidate(response);
    exRaiseEvent(RuntimeEvent::ResponseArea);
}

void respAreaRecompute(IconId response) {
    if (computingArea || !iconGetResponseFlag(response)) return;
    const Rect area = evaluateArea(response);
    const std::optional<Rect> before = exAreaRectGet(response);
    // An unchanged result ends here, without repainting or an event. With no earlier area the
    // comparison is false, so a first result always goes on.
    if (area == before) return;
    if (before) exMarkInvalidate(response);
    exAreaRectSet(response, area);
    exMarkInvalidate(response);
    if (DisplayObject* object = exFindObject(response, ObjectNumber::Button)) {
        object->invalidate();
        object->setBounds(area);
        object->invalidate();
    }
    exRaiseEvent(RuntimeEvent::ResponseArea);
}

// Computes first, so the area is current before the first change of an expression arrives.
void respAreaTrack(IconId response) {
    if (!iconGetResponseFlag(response)) return;
    respAreaRecompute(response);
    for (const PropertyTag tag : kAreaExpressions)
        exTrackAddFromProperty(TriggerKind::Response, response, tag);
}

// Does not ask for the flag, so tracking ends even if the flag has been cleared since. The kept
// area goes too, and the next respAreaGet works it out afresh.
void respAreaUntrack(IconId response) {
    for (const PropertyTag tag : kAreaExpressions) exTrackReset(response, tag);
    exAreaRectRemove(response);
}

// Inverts every listed object that is on display, whereas respAreaGet reports just the first. A
// Hot Spot is inverted one pixel inside its edges.
void respInvertHighlight(IconId response) {
    const OwnedDc dc = screenGetDC();
    if (iconAttachKind(response) == AttachKind::HotSpot) {
        return invertRect(dc, respAreaGet(response).value_or(Rect()).inflated(-1));
    }
    for (const IconObjectRef ref : iconPropGetObjects(response, PropertyTag::HotObjects)) {
        if (DisplayObject* object = exFindObject(ref)) object->invert(dc);
    }
}

}  // namespace loom
