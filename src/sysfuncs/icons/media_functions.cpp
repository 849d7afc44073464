// The movies, sounds, video and OLE objects of icons. Nothing here can play the first three, and there are
// no OLE servers on this platform: an icon's OLE object shows only its stored picture.

#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "storage/icons/icon_tree.h"
#include "sysfuncs/icons/icon_functions.h"

namespace loom {
namespace {

void controlMedium(IconId icon) {
    if (sfToolboxIsOpen()) return;
    switch (iconType(icon)) {
    case IconType::Movie: return exprFailNotBuilt("movie playback");
    case IconType::Sound: return exprFailNotBuilt("sound playback");
    case IconType::Video: return exprFailNotBuilt("video playback");
    default: return;
    }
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
    for (const SysFn function : {MediaPlay, MediaPause, MediaSeek}) sysfnBind(function, controlMedium);
    sysfnBind(GetMovieInstance, [] { return 0; });  // No movie is ever open.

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
