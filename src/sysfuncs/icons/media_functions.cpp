// The movies, sounds, video and OLE objects of icons. Nothing here can play the first three, and no display
// shows an object that an OLE server stands behind.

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

}  // namespace

void bindMediaFunctions() {
    using enum SysFn;
    for (const SysFn function : {MediaPlay, MediaPause, MediaSeek}) sysfnBind(function, controlMedium);
    sysfnBind(GetMovieInstance, [] { return 0; });  // No movie is ever open.

    for (const SysFn function : {OLEDoVerb, OLEIconize, OLESetAutoUpdate, OLEUpdateNow, OLESetTrigger,
                                 OLEGetTrigger, OLESetTriggerVerb, OLEGetTriggerVerb, OLEGetObjectVerbs}) {
        sysfnBind(function, [] {});
    }
}

}  // namespace loom
