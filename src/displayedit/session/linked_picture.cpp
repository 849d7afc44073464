/*
 * Draws a library's picture as a display object that can be moved but keeps its size. The link is
 * resolved at each paint, every grip counts as the body, and `reshape` takes over only the corner.
 */
#include "displayedit/session/linked_picture.h"

#include "graphics/picture/pig_draw.h"
#include "graphics/screen/presentation_screen.h"
#include "graphics/shapes/hit_test.h"
#include "storage/libraries/link_resolve.h"

namespace loom {
namespace {

class LinkedPicture : public DisplayObject {
public:
    LinkedPicture(IconId icon, const Rect& bounds) : DisplayObject(bounds), icon_(icon) {
        flags.set(ObjectFlag::Selected);
    }

    void draw(PaintPass& pass) override {
        if (flags.has(ObjectFlag::DrawFailed)) return DisplayObject::draw(pass);
        if (!pass.clipTo(bounds_)) return;
        const PigError error = pigDrawRecordCached(
            libResolvedIconMedia(icon_), {.dc = pass.dc,
                                          .origin = bounds_.topLeft(),
                                          .embedded = pigStandardHook(icon_, PigFieldMode::Values)});
        // A file that is not found leaves the flag alone, so the next paint tries again. Other
        // errors set it, and from then on the base class does the drawing.
        if (!failed(error) || error == PigError::FileNotFound) return;
        flags.set(ObjectFlag::DrawFailed);
        invalidate();
        screenNotePaintError();
    }

    DisplayObject* hitTest(Point point) override {
        return hitRectFrame(hitBoxAround(point), bounds_, {1, 1}, true) ? this : nullptr;
    }

    ObjectHandle hitHandle(Point point) override {
        return DisplayObject::hitHandle(point) == ObjectHandle::None ? ObjectHandle::None
                                                                     : ObjectHandle::Body;
    }

    // A 100 by 50 picture that is asked to be 200 by 80 at (10, 10) goes there and stays 100 by
    // 50.
    void reshape(const BoundsChange& change) override { bounds_ = bounds_.movedTo(change.rect.topLeft()); }

private:
    IconId icon_;
};

}  // namespace

DisplayObjectPtr makeLinkedPicture(IconId icon, const Rect& bounds) {
    return std::make_shared<LinkedPicture>(icon, bounds);
}

}  // namespace loom
