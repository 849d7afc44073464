#include "engine/executors/video_host.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/time/timer_tasks.h"
#include "engine/erasing/display_sequence.h"
#include "engine/executors/video_controller.h"
#include "engine/executors/video_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/presentation_window.h"
#include "engine/run/run.h"
#include "engine/run/session.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/colors/course_colors.h"
#include "graphics/colors/program_palette.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/values/conversion.h"
#include "media/video/video_drivers.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "toolkit/dialog/dialog_ids.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// How often the player is asked where it stands, while anything waits for it.
constexpr uint32_t kPollMs = 300;

struct VideoHost {
    IconId current;
    IconId waiting;  ///< The icon that the flow waits for.
    /// Icons erased while the player still played, erased for the player once it stops.
    std::vector<IconId> pendingErases;
    TaskId poll = TaskId::None;
    int32_t speed = VDO_SPEED_NORMAL;
    int32_t audio = VDO_AUDIO_CHANNEL_1 | VDO_AUDIO_CHANNEL_2;
};

VideoHost host;

int32_t highestFrame() {
    int32_t highest = VDO_HIGHEST_FRAME;
    if (vdoPlayer(VDO_MAX_FRAME, reinterpret_cast<intptr_t>(&highest)) != VDO_OK) highest = VDO_HIGHEST_FRAME;
    return std::max(highest, VDO_LOWEST_FRAME);
}

/// Both ends lie on the disc; an end frame below the start frame plays backwards.
struct PlannedPlay {
    int32_t start = 0;
    int32_t target = VDO_LOWEST_FRAME;
};

PlannedPlay planned(IconId icon) {
    const int32_t limit = highestFrame();
    return {.start = std::clamp(exEvalIconInt(icon, PropertyTag::VideoStartFrame, 0), 0, limit),
            .target =
                std::clamp(exEvalIconInt(icon, PropertyTag::VideoEndFrame, limit), VDO_LOWEST_FRAME, limit)};
}

void hideOverlay() {
    const VdoPlace hidden{};
    vdoOverlay(VDO_OVERLAY_PLACE, reinterpret_cast<intptr_t>(&hidden));
}

// While the icon's Properties dialog is open, its frames are the dialog's to say, and the whole disc plays.
bool propertiesOpen() { return bool(wndFindByType(windowTypeOf(DialogId::VideoProperties))); }

bool waitsUntilDone(IconId icon) {
    return iconGetInfo(icon, sel::kVideoConcurrency) == Concurrency::WaitUntilDone;
}

bool freezes(IconId icon) { return iconGetInfo(icon, sel::kVideoFreeze) != VideoFreeze::Never; }

bool untilIsTrue(IconId icon) { return exEvalIconBool(icon, PropertyTag::VideoFreezeUntil, false); }

void watchConditions(IconId icon) {
    if (freezes(icon))
        (void)exTrackAddFromProperty(TriggerKind::Video, icon, PropertyTag::VideoFreezeUntil,
                                     LiveFlag::Condition);
    if (iconGetInfo(icon, sel::kVideoHasStopCondition))
        (void)exTrackAddFromProperty(TriggerKind::Video, icon, PropertyTag::VideoStopIf, LiveFlag::Condition);
}

void forgetConditions(IconId icon) {
    exTrackReset(icon, PropertyTag::VideoFreezeUntil);
    exTrackReset(icon, PropertyTag::VideoStopIf);
}

bool isWatched(IconId icon) {
    return exLiveValueGet(icon, PropertyTag::VideoFreezeUntil) ||
           exLiveValueGet(icon, PropertyTag::VideoStopIf);
}

/// The key colour of the course, as the nearest colour of the program's palette.
void setKeyColor(Color color) {
    Palette palette = colorPalette();
    if (!palette) palette = colorDefaultLogPalette();
    const VdoKeyColor key{.paletteIndex = int16_t(palette.nearestIndex(color.plain())),
                          .color = int32_t(color.plain().value)};
    if (vdoOverlay(VDO_OVERLAY_KEY_COLOR, reinterpret_cast<intptr_t>(&key)) != VDO_OK)
        alertShow(Alert::VideoSetupFailed, VideoSetupFailedMessage::ChromaKey,
                  vdoReadSettings().overlayModel);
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
    if (icon != host.current) return EraseAnswer::Done;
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
    const IconId icon = std::exchange(host.waiting, {});
    exStopWaiting(icon);
    exSyncPointReached(SyncMode::Completion, IconType::Video, icon);
}

bool needsPolling() {
    return host.waiting || !host.pendingErases.empty() || (host.current && isWatched(host.current));
}

TaskResult poll(TimerTask&) {
    // What depends on the player's frame is looked at again.
    exRaiseEvent(SysVar::VideoFrame);
    exRaiseEvent(SysVar::VideoDone);
    if (host.waiting && !exVideoIsPlaying()) finishWaiting();
    std::erase_if(host.pendingErases, [](IconId icon) { return eraseForPlayer(icon) == EraseAnswer::Done; });
    if (needsPolling()) return TaskResult::Keep;
    host.poll = TaskId::None;
    return TaskResult::Finish;
}

void startPolling() {
    if (host.poll == TaskId::None && needsPolling())
        host.poll = taskAdd({.callback = poll, .interval = kPollMs, .mask = kRuntimeTaskMask});
}

void forgetRun() {
    if (host.poll != TaskId::None) taskRemove(host.poll);
    host.poll = TaskId::None;
    host.waiting = {};
    host.pendingErases.clear();
    host.current = {};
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
            host.pendingErases.push_back(trailer->icon);
            startPolling();
        }
        DisplayObject::onErase();
    }
};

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

/// The until condition became true, or the stop condition.
void conditionChanged(IconId icon, PropertyTag tag, Value& value) {
    if (icon != host.current || !valueIsTrue(value)) return;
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
    }

    Error initialise(bool) override {
        forgetRun();
        host.speed = VDO_SPEED_NORMAL;
        return Error::None;
    }

    Error restore(ByteReader&) override {
        forgetRun();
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
        if (change.kind != AuthoringChange::Kind::IconsRemoved || !change.removes(host.current)) return;
        vdoDeactivate();
        host.current = {};
    }

    void windowShown() override { placeAgain(); }
    void windowMoved() override { placeAgain(); }

    void windowDestroyed() override {
        if (!vdoPlayerReady()) return vdoCloseController();
        vdoPlayer(VDO_STILL);
        hideOverlay();
        vdoCloseController();
    }

private:
    static void stillPlayer() {
        if (!vdoPlayerReady()) return;
        vdoPlayer(VDO_CLEAR_TEXT);
        vdoPlayer(VDO_STILL);
    }

    static void placeAgain() {
        if (host.current && vdoDriversLoaded()) vdoPlaceOverlay(host.current);
    }
};

}  // namespace

RuntimeModule& exModVideo() {
    static VideoModule module;
    return module;
}

namespace {

/// What starting the icon and previewing it have in common; the engine is told of the start between
/// placing the overlay and playing.
void startPlayer(IconId icon, bool resume, const std::function<void()>& beforePlay) {
    hideOverlay();
    vdoKeyOverlay();
    host.current = icon;
    const VideoRate rate = iconGetInfo(icon, sel::kVideoRate);
    exVideoSetSpeed(int32_t(rate));

    const PlannedPlay play = planned(icon);
    if (!resume) vdoPlayer(VDO_SEARCH, std::max(play.start, VDO_LOWEST_FRAME));
    vdoSendIconOptions(icon);
    vdoPlaceOverlay(icon);
    beforePlay();

    if (rate != VideoRate::Pause) {
        const VdoPlay command{.frame = play.target,
                              .normal = rate == VideoRate::Normal ? 1 : 0,
                              .reverse = play.target < play.start ? 1 : 0};
        vdoPlayer(VDO_PLAY, reinterpret_cast<intptr_t>(&command));
    }
}

}  // namespace

void vdoStartIcon(IconId icon, bool resume) {
    std::erase(host.pendingErases, icon);
    startPlayer(icon, resume, [icon] { exSyncPointReached(SyncMode::Start, IconType::Video, icon); });
    if (!resume) watchConditions(icon);
    showOnScreen(icon);
    startPolling();
}

void vdoPreviewIcon(IconId icon) {
    startPlayer(icon, false, [] {});
}

void vdoSendIconOptions(IconId icon) {
    host.audio = (iconGetInfo(icon, sel::kVideoAudioChannel1) ? VDO_AUDIO_CHANNEL_1 : 0) |
                 (iconGetInfo(icon, sel::kVideoAudioChannel2) ? VDO_AUDIO_CHANNEL_2 : 0);
    vdoPlayer(VDO_AUDIO, host.audio);
    vdoPlayer(VDO_FRAME_NUMBERS, iconGetInfo(icon, sel::kVideoFrameNumbers) ? 1 : 0);
    vdoPlayer(VDO_VIDEO, iconGetInfo(icon, sel::kVideoShown) ? 1 : 0);
}

void vdoKeyOverlay() { setKeyColor(colorFileChromaKey()); }
void vdoHideOverlay() { hideOverlay(); }

VideoHostState vdoSaveState() { return {.current = host.current, .speed = host.speed, .audio = host.audio}; }

void vdoRestoreState(const VideoHostState& state) {
    host.current = state.current;
    host.speed = state.speed;
    host.audio = state.audio;
    vdoPlayer(VDO_SPEED, state.speed);
    vdoPlayer(VDO_AUDIO, state.audio);
}

IconId vdoCurrentIcon() { return host.current; }
void vdoSetCurrentIcon(IconId icon) { host.current = icon; }

void vdoDeactivate() {
    if (!vdoDriversLoaded()) return;
    vdoCloseController();
    if (vdoOpenDrivers(true) != VideoOpen::Ready) return;
    hideOverlay();
    vdoPlayer(VDO_STILL);
    vdoPlayer(VDO_VIDEO, 0);
}

void vdoReleaseIcon() {
    const IconId icon = host.current;
    vdoDeactivate();
    if (icon) forgetConditions(icon);
    host.current = {};
}

void vdoWaitForIcon(IconId icon) {
    host.waiting = icon;
    startPolling();
}

void vdoPlaceOverlay(IconId icon) {
    VdoPlace place{};
    const std::optional<IconObjectRef> display = exVideoDisplayOf(icon);
    const std::optional<Rect> rect =
        display ? exObjectRect(display->icon, ObjectNumber(display->object)) : std::nullopt;
    if (const Window window = simGetWindow(); rect && window) {
        const Point topLeft = clientToScreen(window, screenPointToClient(rect->topLeft()));
        const Point bottomRight = clientToScreen(window, screenPointToClient(rect->bottomRight()));
        place = {.left = topLeft.x,
                 .top = topLeft.y,
                 .right = bottomRight.x,
                 .bottom = bottomRight.y,
                 .window = intptr_t(window.bits())};
    }
    vdoOverlay(VDO_OVERLAY_PLACE, reinterpret_cast<intptr_t>(&place));
}

void vdoOverlayRect(IconId display) {
    if (!host.current || !vdoDriversLoaded()) return;
    const std::optional<IconObjectRef> framing = exVideoDisplayOf(host.current);
    if (framing && framing->icon == display) vdoPlaceOverlay(host.current);
}

VideoFrames vdoIconFrames(IconId icon) {
    return {.start = std::max(exEvalIconInt(icon, PropertyTag::VideoStartFrame, 0), 0),
            .end = std::min(exEvalIconInt(icon, PropertyTag::VideoEndFrame, VDO_HIGHEST_FRAME),
                            VDO_HIGHEST_FRAME)};
}

VideoSection vdoIconSection(IconId icon) {
    if (propertiesOpen()) return {0, highestFrame()};
    const VideoFrames frames = vdoIconFrames(icon);
    return {std::min(frames.start, frames.end), std::max(frames.start, frames.end)};
}

void vdoJumpTo(IconId icon, VideoEnd end) {
    const PlannedPlay play = planned(icon);
    vdoPlayer(VDO_SEARCH, std::max(end == VideoEnd::Start ? play.start : play.target, VDO_LOWEST_FRAME));
    vdoPlayer(VDO_VIDEO, 1);
}

// What scripts ask of it.

int32_t exVideoStartFrame() {
    if (!host.current || propertiesOpen()) return 0;
    return std::max(exEvalIconInt(host.current, PropertyTag::VideoStartFrame, 0), 0);
}

int32_t exVideoEndFrame() {
    if (!host.current) return VDO_HIGHEST_FRAME;
    const int32_t highest = highestFrame();
    if (propertiesOpen()) return highest;
    return std::min(highest, exEvalIconInt(host.current, PropertyTag::VideoEndFrame, highest));
}

void exVideoSetSpeed(int32_t speed) {
    host.speed = speed;
    vdoPlayer(VDO_SPEED, speed);
    if (host.current) exRaiseEvent(RuntimeEvent::MediaRate, host.current);
}

int32_t exVideoSpeed() { return host.speed; }

void exVideoSetAudio(int32_t channels, bool on) {
    host.audio = on ? (host.audio | channels) : (host.audio & ~channels);
    vdoPlayer(VDO_AUDIO, host.audio);
}

bool exVideoIsPlaying() { return vdoControllerIsOpen() || vdoPlayer(VDO_IS_PLAYING) != 0; }

void exVideoPlayTo(int32_t frame, bool reverse) {
    const VdoPlay play{.frame = std::clamp(frame, VDO_LOWEST_FRAME, VDO_HIGHEST_FRAME),
                       .normal = host.speed == VDO_SPEED_NORMAL ? 1 : 0,
                       .reverse = reverse ? 1 : 0};
    vdoPlayer(VDO_PLAY, reinterpret_cast<intptr_t>(&play));
}

bool exVideoChromaKey(Color color) {
    if (!simGetWindow()) return false;
    setKeyColor(color);
    return true;
}

// i16 1, i16 the display icon's number in the same file, i16 0, i32 the object's number.
constexpr int16_t kDisplayReference = 1;

std::optional<IconObjectRef> exVideoDisplayOf(IconId video) {
    ByteReader in(iconPropView(video, PropertyTag::VideoDisplay));
    if (in.i16() != kDisplayReference) return std::nullopt;
    const IconId display = video.withNumber(uint16_t(in.i16()));
    in.i16();
    const int32_t object = in.i32();
    if (!in.ok() || !iconIsValid(display)) return std::nullopt;
    return IconObjectRef{display, int16_t(object)};
}

Error exVideoSetDisplay(IconId video, IconObjectRef display) {
    ByteWriter out;
    out.i16(kDisplayReference).i16(int16_t(display.icon.number())).i16(0).i32(display.object);
    return iconPropSet(video, PropertyTag::VideoDisplay, out.take());
}

}  // namespace loom
