/*
 * Drives the video player and its overlay for one current icon at a time, on behalf of the flow,
 * the Properties dialog, the controller and scripts. Starting and previewing share one sequence:
 * hide the overlay, record the icon, set the speed, seek, send the icon's options, place the
 * overlay and then play. The shared state holds the current and the waited-for icon, the speed and
 * the audio channels, which later calls read instead of asking the player. Releasing an icon first
 * deactivates the player and then forgets the icon.
 */
#include "engine/executors/video_host.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/time/timer_tasks.h"
#include "engine/executors/video_controller.h"
#include "engine/executors/video_host_state.h"
#include "engine/executors/video_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/presentation_window.h"
#include "engine/run/session.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/colors/course_colors.h"
#include "graphics/colors/program_palette.h"
#include "graphics/screen/presentation_screen.h"
#include "media/video/video_drivers.h"
#include "platform/system/shared_library.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "toolkit/dialog/dialog_ids.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace video_host {

VideoHost& host() {
    static VideoHost state;
    return state;
}

int32_t highestFrame() {
    int32_t highest = VDO_HIGHEST_FRAME;
    // The player writes into the variable whose address is passed; a refused request puts the
    // disc's limit back, whatever was written.
    if (vdoPlayer(VDO_MAX_FRAME, reinterpret_cast<intptr_t>(&highest)) != VDO_OK) highest = VDO_HIGHEST_FRAME;
    // What the player tells is taken only within the frames that a disc can have.
    return std::clamp(highest, VDO_LOWEST_FRAME, VDO_HIGHEST_FRAME);
}

// The limit is never below VDO_LOWEST_FRAME, so the target's clamp has valid bounds. With a limit
// of 30000, an end frame of 40000 becomes 30000. The start may be 0, so callers raise it to the
// lowest frame before a search.
PlannedPlay planned(IconId icon) {
    const int32_t limit = highestFrame();
    return {.start = std::clamp(exEvalIconInt(icon, PropertyTag::VideoStartFrame, 0), 0, limit),
            .target =
                std::clamp(exEvalIconInt(icon, PropertyTag::VideoEndFrame, limit), VDO_LOWEST_FRAME, limit)};
}

void hideOverlay() {
    const VdoPlace hidden{.host = intptr_t(programModule())};
    vdoOverlay(VDO_OVERLAY_PLACE, reinterpret_cast<intptr_t>(&hidden));
}

}  // namespace video_host

using namespace video_host;

namespace {

// While the icon's Properties dialog is open, its frames are the dialog's to say, and the whole disc plays.
bool videoDialogOpen() { return bool(wndFindByType(windowTypeOf(DialogId::VideoProperties))); }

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

/// What starting the icon and previewing it have in common; the engine is told of the start between
/// placing the overlay and playing.
void startPlayer(IconId icon, bool resume, const std::function<void()>& beforePlay) {
    hideOverlay();
    vdoKeyOverlay();
    // Set before the speed, because exVideoSetSpeed raises its event for the current icon.
    host().current = icon;
    // The rate's field holds more than the speeds of a player; a damaged course's beyond them is the fastest.
    const int32_t rate = std::min(int32_t(iconGetInfo(icon, sel::kVideoRate)), int32_t(VDO_SPEED_FASTEST));
    exVideoSetSpeed(rate);

    const PlannedPlay play = planned(icon);
    if (!resume) vdoPlayer(VDO_SEARCH, std::max(play.start, VDO_LOWEST_FRAME));
    vdoSendIconOptions(icon);
    vdoPlaceOverlay(icon);
    beforePlay();

    if (rate != int32_t(VideoRate::Pause)) {
        // The direction comes from the two frames: start 900 and target 300 give reverse = 1.
        const VdoPlay command{.frame = play.target,
                              .normal = rate == VDO_SPEED_NORMAL ? 1 : 0,
                              .reverse = play.target < play.start ? 1 : 0};
        vdoPlayer(VDO_PLAY, reinterpret_cast<intptr_t>(&command));
    }
}

}  // namespace

void vdoStartIcon(IconId icon, bool resume) {
    // An erase still pending for this icon is dropped, so that it does not hit the icon that now
    // starts.
    std::erase(host().pendingErases, icon);
    startPlayer(icon, resume, [icon] { exSyncPointReached(SyncMode::Start, IconType::Video, icon); });
    if (!resume) watchConditions(icon);
    showOnScreen(icon);
    startPolling();
}

// Unlike vdoStartIcon it reports no start, watches no conditions and starts no polling.
void vdoPreviewIcon(IconId icon) {
    startPlayer(icon, false, [] {});
}

// The channels are kept as a mask in the shared state, in which exVideoSetAudio later changes
// single bits.
void vdoSendIconOptions(IconId icon) {
    host().audio = (iconGetInfo(icon, sel::kVideoAudioChannel1) ? VDO_AUDIO_CHANNEL_1 : 0) |
                   (iconGetInfo(icon, sel::kVideoAudioChannel2) ? VDO_AUDIO_CHANNEL_2 : 0);
    vdoPlayer(VDO_AUDIO, host().audio);
    vdoPlayer(VDO_FRAME_NUMBERS, iconGetInfo(icon, sel::kVideoFrameNumbers) ? 1 : 0);
    vdoPlayer(VDO_VIDEO, iconGetInfo(icon, sel::kVideoShown) ? 1 : 0);
}

void vdoKeyOverlay() {
    // An overlay that takes no key colour is not asked to take one each time an icon plays.
    if (vdoOverlayTakesKey()) setKeyColor(colorFileChromaKey());
}
void vdoHideOverlay() { hideOverlay(); }

VideoHostState vdoSaveState() {
    return {.current = host().current, .speed = host().speed, .audio = host().audio};
}

// Only speed and audio are sent again; the player is neither moved nor started, and no rate event
// is raised.
void vdoRestoreState(const VideoHostState& state) {
    host().current = state.current;
    host().speed = state.speed;
    host().audio = state.audio;
    vdoPlayer(VDO_SPEED, state.speed);
    vdoPlayer(VDO_AUDIO, state.audio);
}

IconId vdoCurrentIcon() { return host().current; }
void vdoSetCurrentIcon(IconId icon) { host().current = icon; }

// Does nothing while no drivers are loaded, rather than loading them to stop a player. The
// controller closes even when the drivers then turn out not to be ready. The current icon stays
// set; vdoReleaseIcon clears it.
void vdoDeactivate() {
    if (!vdoDriversLoaded()) return;
    vdoCloseController();
    if (vdoOpenDrivers(true) != VideoOpen::Ready) return;
    hideOverlay();
    vdoPlayer(VDO_STILL);
    vdoPlayer(VDO_VIDEO, 0);
}

void vdoReleaseIcon() {
    const IconId icon = host().current;
    vdoDeactivate();
    if (icon) forgetConditions(icon);
    host().current = {};
}

void vdoWaitForIcon(IconId icon) {
    host().waiting = icon;
    startPolling();
}

// The rectangle comes from the display object that frames the video, and its corners go through
// the window's client coordinates to those of the desktop. Without such an object, its rectangle
// or a presentation window, the place stays empty, as hideOverlay sends it.
void vdoPlaceOverlay(IconId icon) {
    VdoPlace place{};
    place.host = intptr_t(programModule());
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
                 .window = intptr_t(window.bits()),
                 .host = place.host};
    }
    vdoOverlay(VDO_OVERLAY_PLACE, reinterpret_cast<intptr_t>(&place));
}

void vdoOverlayRect(IconId display) {
    if (!host().current || !vdoDriversLoaded()) return;
    const std::optional<IconObjectRef> framing = exVideoDisplayOf(host().current);
    if (framing && framing->icon == display) vdoPlaceOverlay(host().current);
}

// Asks no player and so limits only to what a disc can have. The order is kept, so the end lies
// below the start for an icon that plays backwards.
VideoFrames vdoIconFrames(IconId icon) {
    return {.start = std::max(exEvalIconInt(icon, PropertyTag::VideoStartFrame, 0), 0),
            .end = std::min(exEvalIconInt(icon, PropertyTag::VideoEndFrame, VDO_HIGHEST_FRAME),
                            VDO_HIGHEST_FRAME)};
}

// Sorted, so that the first frame is the lower one: start 900 and end 300 give the section 300 to
// 900, and the controller's Reverse plays down to 300.
VideoSection vdoIconSection(IconId icon) {
    if (videoDialogOpen()) return {0, highestFrame()};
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
    if (!host().current || videoDialogOpen()) return 0;
    return std::max(exEvalIconInt(host().current, PropertyTag::VideoStartFrame, 0), 0);
}

int32_t exVideoEndFrame() {
    if (!host().current) return VDO_HIGHEST_FRAME;
    const int32_t highest = highestFrame();
    if (videoDialogOpen()) return highest;
    return std::min(highest, exEvalIconInt(host().current, PropertyTag::VideoEndFrame, highest));
}

int32_t exVideoHighestFrame() { return highestFrame(); }

// Does not make the flow wait: it returns once the icon is started, and gives false when the
// drivers are not ready.
bool exVideoPlayIcon(IconId icon) {
    if (vdoOpenDrivers(false) != VideoOpen::Ready) return false;
    vdoStartIcon(icon, false);
    if (iconGetInfo(icon, sel::kVideoUserControl)) vdoShowController(icon);
    return true;
}

void exVideoSetSpeed(int32_t speed) {
    host().speed = speed;
    vdoPlayer(VDO_SPEED, speed);
    if (host().current) exRaiseEvent(RuntimeEvent::MediaRate, host().current);
}

int32_t exVideoSpeed() { return host().speed; }

void exVideoSetAudio(int32_t channels, bool on) {
    host().audio = on ? (host().audio | channels) : (host().audio & ~channels);
    vdoPlayer(VDO_AUDIO, host().audio);
}

bool exVideoShowsFrameNumbers() {
    return host().current && iconGetInfo(host().current, sel::kVideoFrameNumbers);
}

// With the controller open the player is not asked, so a paused picture does not count as the end.
bool exVideoIsPlaying() { return vdoControllerIsOpen() || vdoPlayer(VDO_IS_PLAYING) != 0; }

// The frame is limited to the disc, not to the icon's section. The caller sets the speed
// beforehand, as the normal flag is derived from it.
void exVideoPlayTo(int32_t frame, bool reverse) {
    const VdoPlay play{.frame = std::clamp(frame, VDO_LOWEST_FRAME, VDO_HIGHEST_FRAME),
                       .normal = host().speed == VDO_SPEED_NORMAL ? 1 : 0,
                       .reverse = reverse ? 1 : 0};
    vdoPlayer(VDO_PLAY, reinterpret_cast<intptr_t>(&play));
}

// False only without a presentation window; a key colour that the overlay refuses is reported by
// setKeyColor.
bool exVideoChromaKey(Color color) {
    if (!simGetWindow()) return false;
    setKeyColor(color);
    return true;
}

// i16 1, i16 the display icon's number in the same file, i16 0, i32 the object's number.
constexpr int16_t kDisplayReference = 1;

// The icon number is written as a signed 16-bit value and read back through uint16_t, so 40000,
// stored as -25536, comes back as 40000. The result is used only if the reader is still good after
// the last field and the display icon is valid.
std::optional<IconObjectRef> exVideoDisplayOf(IconId video) {
    ByteReader in(iconPropView(video, PropertyTag::VideoDisplay));
    if (in.i16() != kDisplayReference) return std::nullopt;
    const IconId display = video.withNumber(uint16_t(in.i16()));
    in.i16();
    const int32_t object = in.i32();
    if (!in.ok() || !iconIsValid(display)) return std::nullopt;
    return IconObjectRef{display, int16_t(object)};
}

// The display icon's file is not written, so a display from another file would be read back as an
// icon of the video's own file.
Error exVideoSetDisplay(IconId video, IconObjectRef display) {
    ByteWriter out;
    out.i16(kDisplayReference).i16(int16_t(display.icon.number())).i16(0).i32(display.object);
    return iconPropSet(video, PropertyTag::VideoDisplay, out.take());
}

}  // namespace loom
