/*
 * Gives display objects the behaviour that their kinds fall back on: marking areas, erasing,
 * changing layers, undoing geometry, selecting and storing state. Marking draws nothing at once:
 * areas collect in two lists, one to be drawn over and one to be painted afresh, which a later
 * paint pass gathers. Erasing, layer moves and undo mark through the virtual `repaint` and
 * `invalidate`, so a kind that overrides these changes how all three are painted.
 */
#include "graphics/display/display_object.h"

#include "graphics/colors/course_colors.h"
#include "graphics/screen/host.h"
#include "graphics/screen/presentation_screen.h"
#include "graphics/shapes/primitives.h"

namespace loom {
namespace {

constexpr Color kFailureGray = Color::hex(0x7F7F7F);
constexpr GraphicStyle kFailureStyle{
    .fillColor = kFailureGray, .fillPattern = kCheckerPattern, .penColor = kFailureGray};

// Counts from 1 to INT32_MAX and then starts at 1 again: 2147483647 % INT32_MAX is 0, plus 1. So
// no object gets 0, which is `DisplayObjectId::None`.
DisplayObjectId newObjectId() {
    static uint32_t last = 0;
    last = last % INT32_MAX + 1;
    return DisplayObjectId(last);
}

void markArea(RectList& list, const Rect& rect) {
    rlistAddRect(list, rect.intersected(screenClientRect()));
    screenMarkDirty();
}

/// Painting that one afresh reaches the others too.
ScreenLayers lowestOf(ScreenLayers layers) {
    for (const ScreenLayer layer : {ScreenLayer::Background, ScreenLayer::Middle, ScreenLayer::Top}) {
        if (layers.has(layer)) return layer;
    }
    return {};
}

}  // namespace

DisplayObject::DisplayObject(const Rect& bounds) : bounds_(bounds), id_(newObjectId()) {}

DisplayObject::~DisplayObject() = default;

void DisplayObject::erase() {
    if (isDeleted()) return;
    const DisplayObjectPtr alive = weak_from_this().lock();  // an attachment may paint, and so purge
    if (attachment) attachment->erasing(*this);
    onErase();
    if (attachment) attachment->erased(*this);
}

void DisplayObject::onErase() {
    // Comes before the flags change, because a group that is already marked deleted marks its own
    // area and no longer its members'.
    invalidate();
    flags.clear(ObjectFlag::Shown);
    flags.set(ObjectFlag::Deleted);
}

void DisplayObject::setLayer(ScreenLayers to) {
    const ScreenLayers from = std::exchange(layers, to);
    if (to == from) return;
    // Hiding an object that was in Middle and Top makes `lowestOf` give Middle, and both its
    // pending areas and its present one are invalidated from there.
    if (to.empty() || to.bits() > from.bits()) {
        // The old layer no longer asks this object what is to be painted.
        for (const Rect& area : pendingList_) screenInvalidate(area, lowestOf(from));
        screenInvalidate(updateArea(), lowestOf(from));
        repaint();
    } else if (coversBounds()) {
        repaint();
    } else {
        invalidate();
    }
}

void DisplayObject::reshape(const BoundsChange& change) { bounds_ = change.rect; }

void DisplayObject::beginChange(const GeometryRecorder& record) {
    savedBounds_ = bounds_;
    if (record) record({id_, bounds_, geometryDetail()});
}

void DisplayObject::restoreGeometry(const GeometryUndo& undo) {
    // Once for the area that the object leaves and, when the geometry is back, once for the one it
    // takes; either alone would leave the other stale.
    invalidate();
    applyGeometry(undo);
    invalidate();
    changeEnded();
}

Rect DisplayObject::updateArea() const { return visualBounds().inflated(isSelected() ? kHandleReach : 0); }

void DisplayObject::repaint() { repaintRect(updateArea()); }

void DisplayObject::invalidate() { invalidateRect(updateArea()); }

void DisplayObject::repaintRect(const Rect& rect) { markArea(paintList_, rect); }

void DisplayObject::invalidateRect(const Rect& rect) { markArea(pendingList_, rect); }

void DisplayObject::gatherUpdates(PaintPass& pass) { rlistConcat(pass.areas, pendingList_); }

void DisplayObject::draw(PaintPass& pass) {
    if (flags.has(ObjectFlag::DrawFailed) && pass.clipTo(bounds_)) {
        gfxDrawRect(pass.dc, kFailureStyle, bounds_, colorFileBackground());
    }
}

void DisplayObject::invert(Dc dc) { gfxDrawRect(dc, {.mode = DrawMode::Inverse}, bounds_, kWhite); }

bool DisplayObject::containsPoint(Point point) { return !isDeleted() && bounds_.contains(point); }

void DisplayObject::setSelected(bool selected) {
    flags.set(ObjectFlag::Selected, selected);
    // Handles sit on the bounds, which a kind's visual bounds need not contain, so both are
    // widened and joined. The flag is already set, so the hook finds the new selection.
    screenInvalidateHandles(bounds_.inflated(kHandleReach).united(visualBounds().inflated(kHandleReach)));
    if (screenHooks().selectionChanged) screenHooks().selectionChanged();
}

ObjectHandle DisplayObject::hitHandle(Point point) {
    return isSelected() ? dispHandleAt(bounds_, point) : ObjectHandle::None;
}

void DisplayObject::drawHandles(Dc dc) {
    if (isSelected()) dispDrawHandles(dc, bounds_, HandleFill::White);
}

void DisplayObject::drawOutline(Dc dc, const BoundsChange& change, const Rect&, const GraphicStyle& band) {
    gfxDrawRect(dc, band, change.rect, kWhite);
}

Error DisplayObject::saveState(ByteWriter& out) {
    out.u16(flags.bits()).u8(layers.bits()).rect32(bounds_).rect32(savedBounds_);
    return Error::None;
}

Error DisplayObject::restoreState(ByteReader& in, IconId) {
    flags = ObjectFlags::fromBits(in.u16());
    layers = ScreenLayers::fromBits(in.u8());
    bounds_ = in.rect32();
    savedBounds_ = in.rect32();
    // Checked once after all the reads, which follow the order of `saveState`; on `DamagedFile`
    // the fields have been overwritten already.
    return in.ok() ? Error::None : Error::DamagedFile;
}

void dispObjInvalidateRect(DisplayObject& object, const Rect& rect) {
    // An object in several layers is only drawn over as soon as Top is among them.
    if (object.layers.has(ScreenLayer::Top)) {
        object.repaintRect(rect);
    } else {
        object.invalidateRect(rect);
    }
}

}  // namespace loom
