// The movies, sounds, video and OLE objects of icons. Movies that a driver plays are served; sounds and
// video cannot be played yet, and there are no OLE servers on this platform: an icon's OLE object shows
// only its stored picture.

#include "engine/executors/movie_icon.h"
#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "lang/variables/system_variable_access.h"
#include "storage/icons/icon_tree.h"
#include "sysfuncs/icons/icon_functions.h"

namespace loom {
namespace {

/// Sounds and video cannot be played; the answer is 0 for them and for other icons.
void sayPlayerIsAbsent(IconId icon) {
    switch (iconType(icon)) {
    case IconType::Sound: return exprFailNotBuilt("sound playback");
    case IconType::Video: return exprFailNotBuilt("video playback");
    default: return;
    }
}

bool isMovie(IconId icon) { return iconIsValid(icon) && iconType(icon) == IconType::Movie; }

/// Acts on a Movie icon's movie; the answer is 0 either way.
template <typename Act>
int32_t onMovie(const Value& value, Act act) {
    const IconId icon = valueToIcon(value);
    if (sfToolboxIsOpen()) return 0;
    if (isMovie(icon)) {
        act(icon);
    } else {
        sayPlayerIsAbsent(icon);
    }
    return 0;
}

/// A media variable of a Movie icon; other icons keep the variable's plain answer.
template <typename Read>
Value ofMovie(IconId icon, Read read) {
    return isMovie(icon) ? Value(read(icon)) : Value(0);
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
    sysfnBind(MediaPlay, [](const Value& icon) { return onMovie(icon, exMovieResume); });
    sysfnBind(MediaPause, [](const Value& icon, const Value& pause) {
        return onMovie(icon, [&](IconId movie) { (void)exMoviePause(movie, valueToInteger(pause) != 0); });
    });
    // A frame that the movie does not have is refused and changes nothing.
    sysfnBind(MediaSeek, [](const Value& icon, const Value& frame) {
        return onMovie(icon, [&](IconId movie) { (void)exMovieSeek(movie, valueToInteger(frame)); });
    });
    sysfnBind(GetMovieInstance, [] { return 0; });  // No movie is kept open for scripts yet.

    sysvarBind(SysVar::MediaPosition, [](IconId icon) { return ofMovie(icon, exMediaPosition); });
    sysvarBind(SysVar::MediaPlaying, [](IconId icon) { return ofMovie(icon, exMoviePlaying); });
    sysvarBind(SysVar::MediaLength, [](IconId icon) { return ofMovie(icon, exMediaLength); });
    sysvarBind(SysVar::MediaRate, [](IconId icon) { return ofMovie(icon, exMediaRate); });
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
