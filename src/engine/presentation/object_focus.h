#pragma once

// Which runtime object has the keyboard.

#include "engine/objects/runtime_object.h"

namespace loom {

/// Its icon is the null id when none has.
IconObjectRef exFocusObject();

/// False, with nothing changed, when the object refuses. The null id takes the focus away.
bool exSetFocusObject(IconId icon, ObjectNumber number = ObjectNumber::Content);

/// The object shows its focus only while the presentation window is active.
void exShowFocus(bool shown);
bool exFocusIsShown();
/// For a run that resumes: no object is told.
void exRestoreFocus(IconObjectRef object);

}  // namespace loom
