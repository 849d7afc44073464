// The movies, sounds, video and OLE objects of icons. Movies, the sounds of Sound icons and the video-disc
// player of Video icons are served; there are no OLE servers on this platform: an icon's OLE object shows
// only its stored picture.

#include <algorithm>

#include "engine/executors/movie_icon.h"
#include "engine/executors/video_icon.h"
#include "engine/sound/sound_info.h"
#include "engine/sound/sound_playback.h"
#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "lang/variables/system_variable_access.h"
#include "media/video/video_drivers.h"
#include "platform/media/sound_output.h"
#include "storage/icons/icon_tree.h"
#include "sysfuncs/icons/icon_functions.h"

namespace loom {
namespace {

bool isMovie(IconId icon) { return iconIsValid(icon) && iconType(icon) == IconType::Movie; }
bool isSound(IconId icon) { return iconIsValid(icon) && iconType(icon) == IconType::Sound; }
bool isVideo(IconId icon) { return iconIsValid(icon) && iconType(icon) == IconType::Video; }

/// Acts on a Movie icon's movie, a Sound icon's sound or a Video icon's player, whose drivers are made ready
/// first; the answer is 0 either way.
template <typename ActOnMovie, typename ActOnSound, typename ActOnVideo>
int32_t onMedia(const Value& value, ActOnMovie movieAct, ActOnSound soundAct, ActOnVideo videoAct) {
    const IconId icon = valueToIcon(value);
    if (sfToolboxIsOpen()) return 0;
    if (isMovie(icon)) {
        movieAct(icon);
    } else if (isSound(icon)) {
        soundAct(icon);
    } else if (isVideo(icon)) {
        (void)vdoEnsureDrivers();
        videoAct(icon);
    }
    return 0;
}

/// A media variable of a Movie, Sound or Video icon; other icons keep the variable's plain answer.
template <typename ReadMovie, typename ReadSound, typename ReadVideo>
Value ofMedia(IconId icon, ReadMovie readMovie, ReadSound readSound, ReadVideo readVideo) {
    if (isMovie(icon)) return Value(readMovie(icon));
    if (isSound(icon)) return Value(readSound(icon));
    if (isVideo(icon)) {
        (void)vdoEnsureDrivers();
        return Value(readVideo());
    }
    return Value(0);
}

// A Sound icon's answers are in milliseconds, and 0 when a step fails.

int32_t soundPosition(IconId icon) {
    const Result<int64_t> bytes = exSoundPosition();
    return bytes ? exSoundMediaInfo(icon, *bytes).valueOr(0) : 0;
}

int32_t soundLength(IconId icon) {
    const Result<int32_t> bytes = exSoundDuration(icon);
    return bytes ? exSoundMediaInfo(icon, *bytes).valueOr(0) : 0;
}

void soundSeek(IconId icon, int32_t milliseconds) {
    if (const Result<int32_t> bytes = exSoundMediaPosition(icon, milliseconds)) (void)exSoundSeek(*bytes);
}

constexpr std::string_view kOleFeature = "OLE objects";

/// Only a Display or Interaction icon, named by an integer, can show an OLE object; for one that can, the
/// call says that OLE is absent. The answer is 0 or the empty text either way.
void sayOleIsAbsent(const Value& icon) {
    if (!icon.isInteger()) return;
    const IconId id = valueToIcon(icon);
    if (!iconIsValid(id) || (iconType(id) != IconType::Display && iconType(id) != IconType::Interaction))
        return;
    exprFailNotBuilt(kOleFeature);
}

}  // namespace

void bindMediaFunctions() {
    using enum SysFn;
    sysfnBind(MediaPlay, [](const Value& icon) {
        return onMedia(
            icon, exMovieResume, [](IconId sound) { exSoundPlay(sound, false); },
            [](IconId video) { (void)exVideoPlayIcon(video); });
    });
    // A Video icon's player is only ever held: it plays on when its icon or a script plays it again.
    sysfnBind(MediaPause, [](const Value& icon, const Value& pause) {
        const bool pauses = valueToInteger(pause) != 0;
        return onMedia(
            icon, [&](IconId movie) { (void)exMoviePause(movie, pauses); },
            [&](IconId) { (void)exSoundPause(pauses); },
            [&](IconId) {
                if (pauses) vdoPlayer(VDO_STILL);
            });
    });
    // A frame that the movie does not have is refused and changes nothing; so is a place beyond a sound.
    sysfnBind(MediaSeek, [](const Value& icon, const Value& place) {
        const int32_t at = valueToInteger(place);
        return onMedia(
            icon, [&](IconId movie) { (void)exMovieSeek(movie, at); },
            [&](IconId sound) { soundSeek(sound, at); },
            [&](IconId) { vdoPlayer(VDO_SEARCH, std::max(at, VDO_LOWEST_FRAME)); });
    });
    sysfnBind(GetMovieInstance, [](const Value& icon) { return exMovieHandle(valueToIcon(icon)); });

    sysvarBind(SysVar::MediaPosition,
               [](IconId icon) { return ofMedia(icon, exMediaPosition, soundPosition, vdoCurrentFrame); });
    sysvarBind(SysVar::MediaPlaying, [](IconId icon) {
        return ofMedia(
            icon, exMoviePlaying, [](IconId sound) { return exSoundPlayingIcon() == sound; },
            exVideoIsPlaying);
    });
    sysvarBind(SysVar::MediaLength,
               [](IconId icon) { return ofMedia(icon, exMediaLength, soundLength, exVideoHighestFrame); });
    sysvarBind(SysVar::MediaRate, [](IconId icon) {
        return ofMedia(
            icon, exMediaRate, [](IconId sound) { return exSoundPercent(sound).value_or(0); }, exVideoSpeed);
    });
    sysvarBind(SysVar::SoundPlaying, [](IconId) { return Value(exSoundConcurrentDone()); });
    sysvarBind(SysVar::SoundBytes, [](IconId icon) { return Value(exSoundLength(icon)); });
    sysvarBind(SysVar::SoundAvailable, [](IconId) { return Value(soundOutputDeviceCount()); });
    sysvarBind(SysVar::MoviePlaying, [](IconId) { return Value(exMoviePlaying(IconId())); });

    for (const SysFn function : {OLEDoVerb, OLEIconize, OLESetAutoUpdate, OLEUpdateNow, OLESetTrigger,
                                 OLEGetTrigger, OLESetTriggerVerb}) {
        sysfnBind(function, [](const Value& icon) {
            sayOleIsAbsent(icon);
            return 0;
        });
    }
    sysfnBind(OLEGetTriggerVerb, [](const Value& icon) {
        sayOleIsAbsent(icon);
        return std::string();
    });
    sysfnBind(OLEGetObjectVerbs, [](std::optional<Value> icon) {
        sayOleIsAbsent(icon.value_or(Value(exprCurrentIcon())));
        return std::string();
    });
}

}  // namespace loom
