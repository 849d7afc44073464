#pragma once

#include "core/ids.h"

namespace loom {

/// The properties of a Sound icon.
void soundDialogRegister();

/// The External Media Browser, for the file whose top or library root is `root`.
void mediaBrowserRegister();
/// Tells the author when the file links to no media at all.
void mediaBrowserOpen(IconId root);
/// The properties of a Movie icon.
void movieDialogRegister();

}  // namespace loom
