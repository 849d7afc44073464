/*
 * Turns an icon's stored picture into one group object on the screen and keeps it in step with
 * live expressions. Loading walks the picture record twice or more: embedded texts become members,
 * and sprites may widen the bounds by their media. Painting replays the record and draws a member
 * wherever the replay meets a text, so members must keep the order of the texts in the picture.
 * `pictureBounds_` and `mediaExtent_` stay in picture coordinates while the bounds and the texts
 * are in screen coordinates; `offset_` links the two and has to change together with them.
 */
#include "engine/executors/content_object.h"

#include "components/media/media_sprites.h"
#include "components/media/plugin_sprites.h"

#include "engine/executors/display_icon.h"
#include "engine/kernel/host.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/runtime_text.h"
#include "engine/run/run_alerts.h"
#include "engine/run/session.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/picture/pig_hit_test.h"
#include "graphics/picture/pig_reader.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"

namespace loom {
namespace {

/// How near to something drawn a click must be.
constexpr int kHitSlack = 2;
/// Places are stored in 16 bits, and so is everything in a picture.
constexpr Rect kReachableArea{2 * INT16_MIN, 2 * INT16_MIN, 2 * INT16_MAX, 2 * INT16_MAX};

void textExpressionChanged(IconId icon, PropertyTag tag, const Value& value, int32_t) {
    if (iconIsResponse(icon) && iconPropHas(icon, PropertyTag::TitleExpression)) {
        responseHost().responseTitleChanged(icon);
    }
    if (ContentObject* content = exFindContent(icon)) content->showFieldValue(tag, value);
}

/// A picture whose file a calculation names is looked up again when what the calculation uses changes.
void mediaNameChanged(IconId icon, PropertyTag, const Value&, int32_t) {
    // The icon is looked up at each trigger, since its content may have gone from the screen in
    // the meantime; then nothing happens.
    if (ContentObject* content = exFindContent(icon)) content->mediaChanged();
}

/// Tracks the calculated names of the pictures that the sprites of a shown picture link.
void trackMediaNames(IconId icon, ByteView picture) {
    static_cast<void>(pigForEachEmbedded(picture, [&](const PigEmbedded& embedded) {
        if (embedded.kind != PigOpcode::Sprite) return PigError::None;
        const Result<MediaElement> element = mediaElemOfSprite(embedded.data, icon, embedded.crop);
        // Only a linked file whose name is not fixed can change through a calculation, so the
        // others need no tracking.
        if (element && element->isLinked() && !element->hasFixedName())
            exTrackAddFromProperty(TriggerKind::MediaElement, icon, element->ref()->tag());
        return PigError::None;
    }));
}

// The range is twice that of 16 bits because a stored place and a coordinate within the picture
// add up: -32768 + -32768 gives -65536, which still has to count.
bool isReachable(Point point) { return kReachableArea.contains(point); }
bool isReachable(const Rect& rect) { return isReachable(rect.topLeft()) && isReachable(rect.bottomRight()); }

}  // namespace

RecordId ContentObject::picture() const { return libResolvedIconMedia(icon_); }

// Fills a blank object. The header is checked before the bounds are read from it, and `icon_` is
// set before `measureMedia` and `homeCenter`, which both use it. After an error the object is only
// partly filled and must be dropped, as `exContentObjectCreate` does.
Error ContentObject::load(IconId icon, ByteView picture, ScreenLayers mode) {
    if (const PigError error = pigCheckHeader(picture); failed(error)) return pigErrorAlert(error);
    icon_ = icon;
    pictureBounds_ = pigGetBounds(picture);

    const FileIndex stylesFile = libResolveIcon(icon).file();
    const bool live = iconGetInfo(icon, sel::kUpdateVariables);
    const PigError error = pigForEachEmbedded(picture, [&](const PigEmbedded& embedded) {
        if (embedded.kind != PigOpcode::Text) return PigError::None;
        // Taken before the new text exists, so the first text is number 0. `drawPicture` counts
        // the same way to find the member for a text.
        const int number = int(members_.size());
        const bool made = exTextDisplayCreate(embedded.data, icon, stylesFile, mode, live, members_, number);
        return made ? PigError::None : PigError::Damaged;
    });
    if (failed(error)) return pigErrorAlert(error);
    if (live) trackMediaNames(icon, picture);
    measureMedia(picture);

    // The bounds must be complete before the move, since `homeCenter` returns the centre of all of
    // them, with texts and media, and not that of the picture alone.
    fitBounds();
    exContentMove(*this, homeCenter());
    return Error::None;
}

// The stored position is the picture's top left corner, so the whole bounds are shifted by what
// that corner still lacks. With a picture corner of (10, 20), a stored position of (110, 70) and
// an offset of (30, 0), the shift is (70, 50). Without a stored position the corner is the
// picture's own, and the shift just undoes the offset.
Point ContentObject::homeCenter() const {
    const Point corner =
        iconPropGetPoint(icon_, PropertyTag::DisplayPosition).value_or(pictureBounds_.topLeft());
    return rectCenter(bounds_.moved(corner - pictureBounds_.topLeft() - offset_));
}

// Builds the bounds from nothing, so that they can shrink as well as grow. Picture and media are
// shifted by `offset_`; the texts are on the screen already and must not be shifted again.
void ContentObject::fitBounds() {
    bounds_ = pictureBounds_.moved(offset_);
    if (!mediaExtent_.empty()) bounds_ = bounds_.united(mediaExtent_.moved(offset_));
    for (DisplayObject& text : members_.backToFront()) bounds_ = bounds_.united(text.visualBounds());
}

void ContentObject::refreshTexts() {
    const DisplayObjectPtr alive = shared_from_this();  // an expression may erase it
    dispForEachOfKind<TextDisplayObject>(
        members_, [](TextDisplayObject& text) { text.refreshFields(PigFieldMode::Values); });
    // Texts may have changed their size with their values, so the bounds are fitted only after the
    // last of them.
    fitBounds();
}

void ContentObject::measureMedia(ByteView picture) {
    mediaExtent_ = {};
    // The result is dropped: if the walk breaks off, the extent found up to there stands.
    static_cast<void>(pigForEachEmbedded(picture, [&](const PigEmbedded& embedded) {
        if (embedded.kind != PigOpcode::Sprite) return PigError::None;
        const Result<MediaElement> element = mediaElemOfSprite(embedded.data, icon_, embedded.crop);
        // As-is media may pass their rectangle, and an object without one takes the media's own.
        if (!element || (element->fit != MediaFit::AsIs && !embedded.rect.empty())) return PigError::None;
        const Size natural = mediaElemNaturalSize(*element, embedded.data);
        if (natural.empty()) return PigError::None;
        const Rect shown =
            element->placement(mediaElemShownRect(*element, embedded.data, embedded.rect), natural)
                .destination;
        // The first rectangle is taken as it is, so that the empty one from the start does not
        // count as a place.
        mediaExtent_ = mediaExtent_.empty() ? shown : mediaExtent_.united(shown);
        return PigError::None;
    }));
}

void ContentObject::mediaChanged() {
    // Called before and after the change, because the old bounds need repainting as much as the
    // new ones. If the record cannot be copied, the former media extent stays.
    invalidate();
    const Result<Bytes> stream = rmCopyRecord(picture());
    if (stream) measureMedia(*stream);
    fitBounds();
    invalidate();
}

void ContentObject::showFieldValue(PropertyTag tag, const Value& value) {
    dispForEachOfKind<TextDisplayObject>(
        members_, [&](TextDisplayObject& text) { text.showFieldValue(tagNumber(tag), value); });
    fitBounds();
}

/// It keeps its size: only the centre of the new bounds counts.
void ContentObject::reshape(const BoundsChange& change) {
    // A target out of reach is ignored as a whole, before a text has moved, so that picture and
    // texts never part.
    if (!isReachable(change.rect)) return;
    // With the centre at (50, 50) and a new rectangle centred on (80, 40), everything moves by
    // (30, -10). Texts, `offset_` and `bounds_` take the same step; a part left out would be drawn
    // or hit in the wrong place.
    const Point moved = change.rect.center() - bounds_.center();
    for (DisplayObject& text : members_.backToFront()) {
        text.beginChange();
        text.setBounds(text.bounds().moved(moved));
    }
    offset_ = offset_ + moved;
    bounds_ = bounds_.moved(moved);
}

// Stores the picture's rectangle and not the bounds, which texts may have widened. `homeCenter`
// reads the corner back on the same terms.
void ContentObject::changeEnded() { exStorePosition(icon_, pictureRect()); }

PigError ContentObject::drawPicture(PaintPass& pass) {
    // Kept from before the replay, which draws under a mapping of its own. The texts are placed in
    // screen coordinates and need this one back.
    const Mapping logical = dcAttributes(pass.dc).mapping;
    size_t textsDrawn = 0;
    const auto drawEmbedded = [&](Dc dc, const PigEmbedded& embedded, const GraphicStyle& style) {
        if (embedded.kind == PigOpcode::Sprite) {
            return pigDrawSprite(dc, embedded, icon_, style, PigSpritePass::Running);
        }
        if (embedded.kind != PigOpcode::Text) {
            // Embedded items that are neither sprite nor text are shown as a frame only.
            pigDrawEmbeddedFrame(dc, embedded.rect);
        } else if (textsDrawn < members_.size()) {
            // The n-th text met is the n-th member. A text beyond the members is passed over
            // without an error.
            setMapping(dc, logical);
            members_[textsDrawn++].draw(pass);
        }
        return PigError::None;
    };
    // The area to repaint is taken back into picture coordinates: with an offset of (100, 0), a
    // strip from x = 150 to 200 becomes 50 to 100.
    const Rect changed = rlistIntersectBounds(pass.areas, bounds_).moved(Point{} - offset_);
    return pigDrawRecordCached(picture(), {.dc = pass.dc,
                                           .origin = pictureBounds_.topLeft() + offset_,
                                           .clip = pigClipTo(changed),
                                           .embedded = drawEmbedded});
}

void ContentObject::draw(PaintPass& pass) {
    // Once a drawing has failed, the picture is no longer replayed, so the error is not reported
    // again at each repaint.
    if (flags.has(ObjectFlag::DrawFailed)) return DisplayObject::draw(pass);
    // The texts are drawn in their places within the picture, and what lies over them again with them.
    for (DisplayObject& text : members_.backToFront()) text.gatherRepaints(pass);
    if (!pass.clipTo(bounds_)) return;
    if (const PigError error = drawPicture(pass); failed(error)) reportFailure(error);
}

void ContentObject::invert(Dc dc) {
    const Bytes bytes = rmCopyRecord(picture()).valueOr({});
    if (const PigError error = pigDrawOffset(dc, bytes, picture().file(), offset_, icon_); failed(error)) {
        reportFailure(error);
    }
}

void ContentObject::reportFailure(PigError error) {
    // Set before the alert, so that a repaint while the alert is up takes the other way through
    // `draw`.
    flags.set(ObjectFlag::DrawFailed);
    skipDraw();
    exIconErrorAlert(icon_, error);
}

bool ContentObject::coversBounds() const {
    // Bounds larger than the picture mean that a text or a sprite's media reaches beyond it, and
    // the picture cannot fill that margin.
    return isShown() && iconGetInfo(icon_, sel::kContentFillsBounds) &&
           bounds_ == pictureBounds_.moved(offset_);
}

// Tests from the outside in: the handles, which may lie beyond the bounds, then the bounds, the
// texts and at last the picture. The base class is named for the handles because this class's own
// `hitHandle` always answers None.
DisplayObject* ContentObject::hitTest(Point point) {
    if (isDeleted()) return nullptr;
    if (DisplayObject::hitHandle(point) != ObjectHandle::None) return this;
    if (!bounds_.contains(point)) return nullptr;
    if (DisplayObject* text = GroupObject::hitTest(point)) return text;

    const Result<RecordLock> record = rmGetRecord(picture());
    if (!record) return nullptr;
    const Point spot = point - offset_;
    // A click at (10, 10) is tested as a box from 8 to 12 both ways, so thin lines can be hit.
    // Texts are skipped, as the group has tested them already, and a record that cannot be read
    // counts as a miss.
    const Rect box = Rect{spot.x, spot.y, spot.x, spot.y}.inflated(kHitSlack);
    return pigHitTest(record->bytes(), picture().file(), spot, box, PigHitText::Skip, icon_).valueOr(false)
               ? this
               : nullptr;
}

void ContentObject::onErase() {
    if (!members_.empty()) exTrackInvalidate(icon_, TriggerKind::Text);
    exTrackInvalidate(icon_, TriggerKind::MediaElement);
    pluginSpritesRelease(icon_);
    // `markAsDisplayed` enters the icon itself as its last mover. Another icon there has moved
    // this object since, so its completion is announced now, lest something go on waiting for a
    // motion whose object is gone.
    if (const EngineTrailer* trailer = exTrailer(*this); trailer && trailer->lastMover != icon_) {
        if (trailer->lastMover)
            exSyncPointReached(SyncMode::Completion, IconType::Motion, trailer->lastMover);
    }
    GroupObject::onErase();
}

// What the group writes comes first, then the picture's bounds and the offset. `restoreState`
// reads in this order, so the two must change together.
Error ContentObject::saveState(ByteWriter& out) {
    const Error error = GroupObject::saveState(out);
    out.rect32(pictureBounds_).point32(offset_);
    return error;
}

Error ContentObject::restoreState(ByteReader& in, IconId owner) {
    if (const Error error = GroupObject::restoreState(in, owner); failed(error)) return error;
    icon_ = owner;
    pictureBounds_ = in.rect32();
    offset_ = in.point32();
    // Checked after all reads, so that a state cut short or with places out of reach is refused
    // instead of leading to overflowing coordinates later.
    const bool sound = in.ok() && isReachable(bounds_) && isReachable(pictureBounds_) && isReachable(offset_);
    return sound ? Error::None : kUnusableState;
}

ContentObject* exContentObjectCreate(IconId icon, int layer) {
    const RecordId record = libResolvedIconMedia(icon);
    if (rmRecordSize(record) == 0) {
        // An icon without a picture still clears the layers below if it is set to, though it puts
        // nothing there itself.
        if (iconGetInfo(icon, sel::kErasePrevious)) exEraseBelowLayer(layer);
        return nullptr;
    }
    // A copy, since the expressions in its texts may edit the icon.
    const Result<Bytes> picture = rmCopyRecord(record);
    const ScreenLayers mode = exDisplayModeFor(icon, layer);
    const auto content = std::make_shared<ContentObject>();
    if (const Error error = picture ? content->load(icon, *picture, mode) : picture.error(); failed(error)) {
        // `load` may have begun to track expressions before it failed. Their triggers are dropped
        // here, as there is no object to show them.
        exTrackInvalidate(icon, TriggerKind::Text);
        exTrackInvalidate(icon, TriggerKind::MediaElement);
        exIconErrorText(icon, error);
        return nullptr;
    }
    return static_cast<ContentObject*>(
        exObjectCreate(content, ObjectKind::Content, icon, ObjectNumber::Content, mode, layer));
}

// Null also when the icon's object is of another class, such as a sprite, so callers can use this
// to tell the two apart.
ContentObject* exFindContent(IconId icon) { return dynamic_cast<ContentObject*>(exFindObject(icon)); }

void exContentStartUp() {
    exSetObjectKind(ObjectKind::Content, [] { return std::make_shared<ContentObject>(); });
    setTriggerHandler(TriggerKind::Text, textExpressionChanged);
    setTriggerHandler(TriggerKind::MediaElement, mediaNameChanged);
}

void exContentMove(DisplayObject& object, Point center) {
    // A centre out of reach leaves the object where it is, without notice to the caller.
    if (!isReachable(center)) return;
    object.beginChange();
    object.setBounds(object.bounds().moved(center - rectCenter(object.bounds())));
}

void exStorePosition(IconId icon, const Rect& bounds) {
    if (!iconHasContent(icon)) return;
    // A place beyond what can be stored leaves the old one.
    (void)iconPropSetPoint(icon, PropertyTag::DisplayPosition, bounds.topLeft());
    (void)iconPropSetSize(icon, PropertyTag::DisplaySize, bounds.size());
}

}  // namespace loom
