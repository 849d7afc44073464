// Video icons play a section of a video disc on the player that the video settings name.

#include "engine/executors/executors.h"
#include "engine/executors/video_controller.h"
#include "engine/executors/video_host.h"
#include "engine/kernel/kernel.h"
#include "engine/run/session.h"
#include "media/video/video_drivers.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

class VideoExecutor : public IconExecutor {
public:
    void enter(IconId icon) override {
        if (vdoOpenDrivers(true) != VideoOpen::Ready) {
            exSyncPointReached(SyncMode::Start, IconType::Video, icon);
            return;
        }
        vdoStartIcon(icon, false);
        if (iconGetInfo(icon, sel::kVideoConcurrency) == Concurrency::Concurrent) return;
        if (iconGetInfo(icon, sel::kVideoUserControl)) vdoShowController(icon);
        exStartWaiting();
        vdoWaitForIcon(icon);
    }

    /// The flow that waited for the learner goes elsewhere: the controller, which plays this icon's section,
    /// closes with the wait. The player is left as erasing leaves it.
    void leftByJump(IconId icon) override {
        if (vdoControllerIcon() == icon) vdoCloseController();
    }

    /// A key or a click stops the player where it is, when the icon says so.
    bool keyPressed(IconId icon, int32_t) override { return stopOnInput(icon); }
    bool clicked(IconId icon, Point) override { return stopOnInput(icon); }

private:
    static bool stopOnInput(IconId icon) {
        if (icon != vdoCurrentIcon() || !iconGetInfo(icon, sel::kVideoStopOnKeypress)) return false;
        vdoPlayer(VDO_STILL);
        vdoCloseController();
        return true;
    }
};

}  // namespace

IconExecutor& videoExecutor() {
    static VideoExecutor executor;
    return executor;
}

}  // namespace loom
