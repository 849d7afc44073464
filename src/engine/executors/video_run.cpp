// The Video icon in the run: its conditions, its erasing for the player, polling, and the runtime module.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/erasing/display_sequence.h"
#include "engine/executors/video_controller.h"
#include "engine/executors/video_host.h"
#include "engine/executors/video_host_state.h"
#include "engine/executors/video_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/runtime_object.h"
#include "engine/run/run.h"
#include "engine/run/session.h"
#include "engine/tracking/live_expressions.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"

namespace loom::video_host {
namespace {

/// How often the player is asked where it stands, while anything waits for it.
constexpr uint32_t kPollMs = 300;

bool waitsUntilDone(IconId icon) {
    return iconGetInfo(icon, sel::kVideoConcurrency) == Concurrency::WaitUntilDone;
}

bool freezes(IconId icon) { return iconGetInfo(icon, sel::kVideoFreeze) != VideoFreeze::Never; }

bool untilIsTrue(IconId icon) { return exEvalIconBool(icon, PropertyTag::VideoFreezeUntil, false); }

bool isWatched(IconId icon) {
    return exLiveValueGet(icon, PropertyTag::VideoFreezeUntil) ||
           exLiveValueGet(icon, PropertyTag::VideoStopIf);
}

// Erasing and waiting.

enum class EraseAnswer : uint8_t { Done, Wait };

EraseAnswer eraseForPlayer(IconId icon) {
    if (!vdoDriversLoaded()) {
        exSyncPointReached(SyncMode::Completion, IconType::Video, icon);
        exStopWaiting(icon);
        return EraseAnswer::Done;
    }
    // The player belongs to another icon now, and is left to it.
    if (icon != host().current) return EraseAnswer::Done;
    if (exVideoIsPlaying()) return EraseAnswer::Wait;

    if (!freezes(icon)) {
        vdoPlayer(VDO_VIDEO, 0);
    } else {
        if (iconGetInfo(icon, sel::kVideoFreeze) == VideoFreeze::EndFrame) {
            const int32_t end = planned(icon).target;
            if (vdoCurrentFrame() != end) vdoPlayer(VDO_SEARCH, end);
        }
        if (untilIsTrue(icon)) {
            vdoPlayer(VDO_VIDEO, 0);
            exTrackReset(icon, PropertyTag::VideoFreezeUntil);
        }
    }
    if (!exIsPaused() && waitsUntilDone(icon)) exStopWaiting(icon);
    exTrackReset(icon, PropertyTag::VideoStopIf);
    return EraseAnswer::Done;
}

void finishWaiting() {
    const IconId icon = std::exchange(host().waiting, {});
    exStopWaiting(icon);
    exSyncPointReached(SyncMode::Completion, IconType::Video, icon);
}

bool needsPolling() {
    return host().waiting || !host().pendingErases.empty() || (host().current && isWatched(host().current));
}

TaskResult poll(TimerTask&) {
    // What depends on the player's frame is looked at again.
    exRaiseEvent(SysVar::VideoFrame);
    exRaiseEvent(SysVar::VideoDone);
    if (host().waiting && !exVideoIsPlaying()) finishWaiting();
    std::erase_if(host().pendingErases,
                  [](IconId icon) { return eraseForPlayer(icon) == EraseAnswer::Done; });
    if (needsPolling()) return TaskResult::Keep;
    host().poll = TaskId::None;
    return TaskResult::Finish;
}

void forgetRun() {
    if (host().poll != TaskId::None) taskRemove(host().poll);
    host().poll = TaskId::None;
    host().waiting = {};
    host().pendingErases.clear();
    host().current = {};
    vdoCloseController();
}

// A Video icon stands on the screen as an object that shows nothing, so that erasing it, by an Erase icon
// or with the page, reaches the player.
class VideoObject : public DisplayObject {
public:
    void draw(PaintPass&) override {}
    bool isPickable() const override { return false; }

protected:
    void onErase() override {
        const EngineTrailer* trailer = exTrailer(*this);
        if (trailer && exRunIsActive() && eraseForPlayer(trailer->icon) == EraseAnswer::Wait) {
            host().pendingErases.push_back(trailer->icon);
            startPolling();
        }
        DisplayObject::onErase();
    }
};

/// The until condition became true, or the stop condition.
void conditionChanged(IconId icon, PropertyTag tag, Value& value) {
    if (icon != host().current || !valueIsTrue(value)) return;
    if (tag == PropertyTag::VideoFreezeUntil) {
        // Looked at again until the player has stopped.
        if (exVideoIsPlaying()) {
            value = Value(0);
            return;
        }
        vdoPlayer(VDO_VIDEO, 0);
        exTrackReset(icon, tag);
        vdoCloseController();
    } else if (tag == PropertyTag::VideoStopIf) {
        vdoPlayer(VDO_STILL);
        vdoCloseController();
        if (freezes(icon) && untilIsTrue(icon)) vdoPlayer(VDO_VIDEO, 0);
    }
}

class VideoModule : public RuntimeModule {
public:
    void programStarted() override {
        setTriggerHandler(TriggerKind::Video, [](IconId icon, PropertyTag tag, Value& value, int32_t) {
            conditionChanged(icon, tag, value);
        });
        exSetObjectKind(ObjectKind::Video, [] { return std::make_shared<VideoObject>(); });
        videoControllerRegister();
        vdoSetCloseHook([] { vdoSetCurrentIcon({}); });
    }

    Error initialise(bool) override {
        startAfresh();
        return Error::None;
    }

    Error restore(ByteReader&) override {
        startAfresh();
        const IconId icon = exCurrentIcon();
        if (!icon || iconType(icon) != IconType::Video || vdoOpenDrivers(false) != VideoOpen::Ready)
            return Error::None;
        vdoStartIcon(icon, false);
        if (exIsCurrentWaiting(icon)) vdoWaitForIcon(icon);
        return Error::None;
    }

    void release() override {
        stillPlayer();
        forgetRun();
        vdoCloseDrivers();
    }

    void stop() override {
        stillPlayer();
        forgetRun();
    }

    void pause() override {
        if (vdoPlayerReady()) vdoPlayer(VDO_STILL);
        vdoCloseController();
    }

    void resume() override {
        const IconId icon = exCurrentIcon();
        if (!icon || iconType(icon) != IconType::Video || !exIsCurrentWaiting(icon) || !vdoPlayerReady())
            return;
        vdoStartIcon(icon, true);
        if (waitsUntilDone(icon) && iconGetInfo(icon, sel::kVideoUserControl)) vdoShowController(icon);
    }

    void authoringChanged(const AuthoringChange& change) override {
        if (change.kind != AuthoringChange::Kind::IconsRemoved || !change.removes(host().current)) return;
        vdoDeactivate();
        host().current = {};
    }

    void windowShown() override { placeAgain(); }
    void windowMoved() override { placeAgain(); }

    // The overlay's picture goes with the window, also from a player that no longer answers.
    void windowDestroyed() override {
        if (vdoPlayerReady()) vdoPlayer(VDO_STILL);
        hideOverlay();
        vdoCloseController();
    }

private:
    /// A run starts with no icon of its own, at normal speed, on the devices that the settings name now.
    static void startAfresh() {
        forgetRun();
        host().speed = VDO_SPEED_NORMAL;
        vdoReloadSettings();
    }

    static void stillPlayer() {
        if (!vdoPlayerReady()) return;
        vdoPlayer(VDO_CLEAR_TEXT);
        vdoPlayer(VDO_STILL);
    }

    static void placeAgain() {
        if (host().current && vdoDriversLoaded()) vdoPlaceOverlay(host().current);
    }
};

}  // namespace

void watchConditions(IconId icon) {
    if (freezes(icon))
        (void)exTrackAddFromProperty(TriggerKind::Video, icon, PropertyTag::VideoFreezeUntil,
                                     LiveFlag::Condition);
    if (!iconGetInfo(icon, sel::kVideoHasStopCondition)) return;
    (void)exTrackAddFromProperty(TriggerKind::Video, icon, PropertyTag::VideoStopIf, LiveFlag::Condition);
    // A stop condition that holds already stops the player at once.
    if (std::optional<Evaluation> stop = exEvalIconExpr(icon, PropertyTag::VideoStopIf);
        stop && stop->error == ExprError::None)
        conditionChanged(icon, PropertyTag::VideoStopIf, stop->value);
}

void forgetConditions(IconId icon) {
    exTrackReset(icon, PropertyTag::VideoFreezeUntil);
    exTrackReset(icon, PropertyTag::VideoStopIf);
}

void startPolling() {
    if (host().poll == TaskId::None && needsPolling())
        host().poll = taskAdd({.callback = poll, .interval = kPollMs, .mask = kRuntimeTaskMask});
}

/// An icon that plays again takes its new place in the sequence of what is shown.
void showOnScreen(IconId icon) {
    DisplayObject* shown = exFindObject(icon);
    if (!shown)
        shown = exObjectCreate(std::make_shared<VideoObject>(), ObjectKind::Video, icon,
                               ObjectNumber::Content, {}, 0);
    if (!shown) return;
    EngineTrailer& trailer = *exTrailer(*shown);
    trailer.sequence = exIconLayerSeq(icon);
    trailer.erasable = true;
}

}  // namespace loom::video_host

namespace loom {

RuntimeModule& exModVideo() {
    static video_host::VideoModule module;
    return module;
}

}  // namespace loom
