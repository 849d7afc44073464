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
    explicit ZoomObject(PictureSnapshot snapshot) : snapshot_(std::move(snapshot)) {}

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

void animateZoom(ZoomObject& zoom, const Rect& full, bool toPoint, bool appear) {
    const TransitionParams params = transIconParams(
        exPendingTransitionIcon(), appear ? TransitionSlot::Main : TransitionSlot::InteractionErase);
    const int divisions = params.divisions();
    const int stride = std::max((divisions / 2 + full.width() + full.height()) / divisions, 1);
    const int side = toPoint ? std::min(full.width(), full.height()) : full.height();
    const int deepest = std::max(side / 2 - 1, 0);
    const int steps = std::max((deepest + stride - 1) / stride, 1);

    TransitionTimer timer(params.durationMs, steps);
    for (int step = 0; step < steps; ++step) {
        const int inset = appear ? deepest - step * stride : step * stride;
        zoom.showAt(full.inflated(toPoint ? -inset : 0, -inset));
        if (!timer.waitForStep()) return;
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
        const auto zoom = std::make_shared<ZoomObject>(std::move(*snapshot));
        screenList().append(zoom);
        animateZoom(*zoom, content->bounds(), transition == Transition::ZoomFromPoint, appear);
        zoom->erase();
    }
    if (appear && !content->isDeleted()) {
        content->flags.set(ObjectFlag::Shown);
        content->invalidate();
    }
    exUpdateScreenEx(false);
}

}  // namespace loom
