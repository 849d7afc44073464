// Video icons play a section of a video disc on the player that the video settings name.

#include <algorithm>

#include "core/time/timer_tasks.h"
#include "engine/executors/executors.h"
#include "engine/executors/video_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/run/session.h"
#include "media/video/video_drivers.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

/// How often the flow that waits asks the player whether it still plays.
constexpr uint32_t kPlayingCheckMs = 300;

struct VideoIconState {
    IconId current;
    TaskId playingCheck = TaskId::None;
    int32_t speed = int32_t(VideoRate::Normal);
    int32_t audio = VDO_AUDIO_CHANNEL_1 | VDO_AUDIO_CHANNEL_2;
};

VideoIconState state;

int32_t highestFrame() {
    int32_t highest = VDO_HIGHEST_FRAME;
    if (vdoPlayer(VDO_MAX_FRAME, reinterpret_cast<intptr_t>(&highest)) != VDO_OK) highest = VDO_HIGHEST_FRAME;
    return highest;
}

/// The player goes to the start frame and plays to the end frame, backwards when that lies below.
void startIcon(IconId icon) {
    const VdoPlace hidden{};
    vdoOverlay(VDO_OVERLAY_PLACE, reinterpret_cast<intptr_t>(&hidden));
    state.current = icon;
    const VideoRate rate = iconGetInfo(icon, sel::kVideoRate);
    vdoPlayer(VDO_SPEED, intptr_t(rate));
    state.speed = int32_t(rate);

    // Both ends lie on the disc; an end frame below the start frame plays backwards.
    const int32_t limit = std::max(highestFrame(), VDO_LOWEST_FRAME);
    const int32_t target =
        std::clamp(exEvalIconInt(icon, PropertyTag::VideoEndFrame, limit), VDO_LOWEST_FRAME, limit);
    const int32_t start = std::clamp(exEvalIconInt(icon, PropertyTag::VideoStartFrame, 0), 0, limit);
    vdoPlayer(VDO_SEARCH, std::max(start, VDO_LOWEST_FRAME));

    const int32_t channels = (iconGetInfo(icon, sel::kVideoAudioChannel1) ? VDO_AUDIO_CHANNEL_1 : 0) |
                             (iconGetInfo(icon, sel::kVideoAudioChannel2) ? VDO_AUDIO_CHANNEL_2 : 0);
    state.audio = channels;
    vdoPlayer(VDO_AUDIO, channels);
    vdoPlayer(VDO_FRAME_NUMBERS, iconGetInfo(icon, sel::kVideoFrameNumbers) ? 1 : 0);
    vdoPlayer(VDO_VIDEO, iconGetInfo(icon, sel::kVideoShown) ? 1 : 0);
    exSyncPointReached(SyncMode::Start, IconType::Video, icon);

    if (rate == VideoRate::Pause) return;
    const VdoPlay play{
        .frame = target, .normal = rate == VideoRate::Normal ? 1 : 0, .reverse = target < start ? 1 : 0};
    vdoPlayer(VDO_PLAY, reinterpret_cast<intptr_t>(&play));
}

TaskResult checkPlaying(TimerTask&) {
    if (state.current && vdoPlayer(VDO_IS_PLAYING) != 0) return TaskResult::Keep;
    const IconId icon = std::exchange(state.current, {});
    state.playingCheck = TaskId::None;
    if (icon) {
        exStopWaiting(icon);
        exSyncPointReached(SyncMode::Completion, IconType::Video, icon);
    }
    return TaskResult::Finish;
}

class VideoExecutor : public IconExecutor {
public:
    void enter(IconId icon) override {
        if (vdoOpenDrivers(true) != VideoOpen::Ready) {
            exSyncPointReached(SyncMode::Start, IconType::Video, icon);
            return;
        }
        startIcon(icon);
        if (iconGetInfo(icon, sel::kVideoConcurrency) == Concurrency::Concurrent) return;
        exStartWaiting();
        if (state.playingCheck == TaskId::None)
            state.playingCheck =
                taskAdd({.callback = checkPlaying, .interval = kPlayingCheckMs, .mask = kRuntimeTaskMask});
    }
};

}  // namespace

int32_t exVideoStartFrame() {
    return state.current ? std::max(exEvalIconInt(state.current, PropertyTag::VideoStartFrame, 0), 0) : 0;
}

int32_t exVideoEndFrame() {
    if (!state.current) return VDO_HIGHEST_FRAME;
    const int32_t highest = highestFrame();
    return std::min(highest, exEvalIconInt(state.current, PropertyTag::VideoEndFrame, highest));
}

void exVideoSetSpeed(int32_t speed) {
    state.speed = speed;
    vdoPlayer(VDO_SPEED, speed);
}

int32_t exVideoSpeed() { return state.speed; }

void exVideoSetAudio(int32_t channels, bool on) {
    state.audio = on ? (state.audio | channels) : (state.audio & ~channels);
    vdoPlayer(VDO_AUDIO, state.audio);
}

IconExecutor& videoExecutor() {
    static VideoExecutor executor;
    return executor;
}

}  // namespace loom
