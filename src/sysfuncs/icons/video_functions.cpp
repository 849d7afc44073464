// The functions and variables of the video-disc player. Each first makes the configured drivers ready.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/executors/video_icon.h"
#include "lang/functions/binding.h"
#include "lang/variables/system_variable_access.h"
#include "media/video/video_drivers.h"
#include "sysfuncs/icons/icon_functions.h"

namespace loom {
namespace {

// The channels are flags, so their union names both at once; it is also the highest number that
// VideoSound accepts.
constexpr int32_t kBothChannels = VDO_AUDIO_CHANNEL_1 | VDO_AUDIO_CHANNEL_2;

// The result is dropped: a call goes on to the player even when the drivers could not be made
// ready.
void ensure() { (void)vdoEnsureDrivers(); }

/// Components run from 0 to 65535, as on the player's side.
constexpr int kComponentScale = 256;

Color componentColor(int red, int green, int blue) {
    const auto component = [](int value) {
        // Clamping comes before the narrowing, since 65536 / 256 is 256, which would wrap to 0 in
        // a uint8_t. Thus 65535 gives 255, 32768 gives 128, and -256 gives 0.
        return uint8_t(std::clamp(value / kComponentScale, 0, UINT8_MAX));
    };
    return Color::rgb(component(red), component(green), component(blue));
}

/// Above 0 forwards to the end frame, below 0 backwards to the start frame at that speed, 0 still.
void setSpeed(int32_t speed) {
    // A speed out of range is refused, not cut to the limit, and the player carries on as it was.
    if (speed < -VDO_SPEED_FASTEST || speed > VDO_SPEED_FASTEST) return;
    if (speed == 0) {
        vdoPlayer(VDO_STILL);
        return;
    }
    // The sign only picks the direction and the end to play to: -3 sets a speed of 3 and plays
    // backwards to the start frame.
    exVideoSetSpeed(std::abs(speed));
    exVideoPlayTo(speed > 0 ? exVideoEndFrame() : exVideoStartFrame(), speed < 0);
}

}  // namespace

void bindVideoFunctions() {
    using enum SysFn;
    sysfnBind(VideoDisplay, [](int show) {
        ensure();
        vdoPlayer(VDO_VIDEO, show != 0 ? 1 : 0);
    });
    sysfnBind(VideoSound, [](int channel, int on) {
        ensure();
        // Any other channel number is ignored.
        if (channel >= VDO_AUDIO_CHANNEL_1 && channel <= kBothChannels) exVideoSetAudio(channel, on != 0);
    });
    sysfnBind(VideoSpeed, [](int speed) {
        ensure();
        setSpeed(speed);
    });
    sysfnBind(VideoText, [](std::string_view text, int position) {
        ensure();
        // A string_view need not end in a NUL, but the player gets a bare pointer, so the text is
        // copied. The copy and the structure live only until this call returns.
        const std::string copy(text);
        const VdoText shown{.text = copy.c_str(),
                            .position = int16_t(position),
                            .frameNumbers = exVideoShowsFrameNumbers() ? 1 : 0};
        vdoPlayer(VDO_SHOW_TEXT, reinterpret_cast<intptr_t>(&shown));
    });
    sysfnBind(VideoPause, [] {
        ensure();
        vdoPlayer(VDO_STILL);
    });
    sysfnBind(VideoPlay, [](int frame) {
        ensure();
        // The direction follows from where the disc stands: at frame 500, a target of 200 plays
        // backwards and 900 forwards.
        exVideoPlayTo(frame, frame < vdoCurrentFrame());
    });
    sysfnBind(VideoStep, [](int reverse) {
        ensure();
        vdoPlayer(reverse != 0 ? VDO_STEP_BACK : VDO_STEP_FORWARD);
    });
    sysfnBind(VideoSeek, [](int frame) {
        ensure();
        // Frames below the lowest are raised to it.
        vdoPlayer(VDO_SEARCH, std::max(frame, VDO_LOWEST_FRAME));
    });
    // With all three arguments they are scaled components; if green or blue is left out, the first
    // argument alone is taken as a packed colour value.
    sysfnBind(VideoChromaKey, [](int red, std::optional<int> green, std::optional<int> blue) {
        ensure();
        (void)exVideoChromaKey(green && blue ? componentColor(red, *green, *blue) : Color{uint32_t(red)});
    });
    sysfnBind(VideoSend, [](std::string_view message, int wait) {
        ensure();
        const std::string command(message);
        std::string reply(VDO_REPLY_SIZE, '\0');
        VdoRawCommand raw{.command = command.c_str(), .wait = wait, .reply = reply.data()};
        vdoPlayer(VDO_RAW_COMMAND, reinterpret_cast<intptr_t>(&raw));
        // The reply ends at its first NUL. When there is none, find gives npos and the minimum
        // keeps the whole buffer.
        reply.resize(std::min(reply.find('\0'), size_t(VDO_REPLY_SIZE)));
        return reply;
    });

    sysvarBind(SysVar::VideoFrame, [](IconId) {
        ensure();
        return Value(vdoCurrentFrame());
    });
    sysvarBind(SysVar::VideoDone, [](IconId) {
        ensure();
        return Value(!exVideoIsPlaying());
    });
    sysvarBind(SysVar::VideoResponding, [](IconId) {
        ensure();
        // The readiness of the player is asked only when it is a real one.
        return Value(vdoPlayerIsReal() && vdoPlayerReady());
    });
}

}  // namespace loom
