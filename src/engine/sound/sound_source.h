#pragma once

// Where a Sound icon's sound comes from: its own records, or the file that its path names while it is
// linked. Playing, the sound's facts and the Sound icon's dialog all read it here.

#include <string>

#include "core/ids.h"
#include "media/sound/stored_sound.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// The tag of the path of the icon's sound: the first media-file tag that it holds, else the first of them.
PropertyTag exSoundPathTag(IconId icon);
/// The path's value; empty when there is none, or it does not evaluate.
std::string exSoundPath(IconId icon);

/// Linked to a file, and the path is there.
bool exSoundIsLinked(IconId icon);

/// The sound as it plays: a linked sound's file is read anew each time. `LibraryNotFound` for none.
Result<StoredSound> exSoundOfIcon(IconId icon);
/// Only what the header says of it.
std::optional<SoundHeader> exSoundHeaderOfIcon(IconId icon);

}  // namespace loom
