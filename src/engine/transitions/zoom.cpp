#include "engine/transitions/zoom.h"

#include "engine/presentation/screen_update.h"
#include "engine/transitions/picture_snapshot.h"
#include "engine/transitions/transition_settings.h"
#include "engine/transitions/transition_timer.h"
#include "graphics/display/display_list.h"
#include "graphics/screen/presentation_screen.h"

namespace loom {
namespace {

/// Stands in for the icon's content while that zooms.
class ZoomObject : public DisplayObject {
public:
    ZoomObject(PictureSnapshot snapshot, const Rect& bounds) : snapshot_(std::move(snapshot)) {
        setBounds(bounds);
    }

    void showAt(const Rect& rect) {
        invalidate();
        setBounds(rect);
        invalidate();
        exUpdateScreenEx(false);
    }

    void draw(PaintPass& pass) override {
        if (pass.clipTo(bounds_)) snapshot_.draw(pass.dc, bounds_);
    }

private:
    PictureSnapshot snapshot_;
};

/// Grows the rectangle out of the centre of `full` by whole steps, or shrinks it until nothing is left; the
/// last step of a growth, and Esc, give the whole picture.
void animateZoom(ZoomObject& zoom, const Rect& full, bool toPoint, bool appear) {
    const TransitionParams params = transIconParams(
        exPendingTransitionIcon(), appear ? TransitionSlot::Main : TransitionSlot::InteractionErase);
    const int divisions = params.divisions();
    const int stride = std::max((divisions / 2 + full.width() + full.height()) / divisions, 1);
    const int grow = appear ? stride : -stride;

    Rect zoomed = full;
    if (appear) {
        // A point leaves a small box, or a line along the longer side; a line leaves a band across.
        const int inset = (toPoint ? std::min(full.width(), full.height()) : full.height()) / 2 - 1;
        zoomed = full.inflated(toPoint ? -inset : 0, -inset);
    }
    TransitionTimer timer(params.durationMs, full.height() / (2 * stride) + 1);
    for (;;) {
        zoomed = timer.waitForStep() ? zoomed.inflated(toPoint ? grow : 0, grow) : full;
        if (zoomed.bottom > full.bottom) zoomed = full;
        zoom.showAt(zoomed);
        if (zoomed.bottom <= zoomed.top || zoomed.bottom == full.bottom) return;
    }
}

}  // namespace

void exZoom(IconId icon, ObjectNumber number, bool appear) {
    const Transition transition = exPendingTransition();
    if (!transIsZoom(transition) || number != ObjectNumber::Content || !screenWindow()) return;
    DisplayObject* found = exFindObject(icon);
    if (!found || !found->isShown()) return;

    const DisplayObjectPtr content = found->shared_from_this();
    content->flags.clear(ObjectFlag::Shown);
    content->invalidate();
    if (auto snapshot = PictureSnapshot::ofIcon(icon, PictureSnapshot::Mode::Direct)) {
        const Rect full = content->bounds();
        const auto zoom =
            std::make_shared<ZoomObject>(std::move(*snapshot), appear ? Rect::at(full.center(), {}) : full);
        screenList().append(zoom);
        animateZoom(*zoom, full, transition == Transition::ZoomFromPoint, appear);
        zoom->erase();
    }
    if (appear && !content->isDeleted()) {
        content->flags.set(ObjectFlag::Shown);
        content->invalidate();
    }
    exUpdateScreenEx(false);
}

}  // namespace loom
