#pragma once

// Where a Sound icon's sound comes from. An imported sound is a media element in the icon's sound
// information, whose reference holds the file's bytes in the icon's records or names the file (or the
// address) it is linked to. Files of earlier versions keep the sound's header and data in the records, or
// only the path of a linked file. Playing, the sound's facts and the Sound icon's dialog all read it here.

#include <optional>
#include <string>

#include "components/media/media_element.h"
#include "core/ids.h"
#include "media/sound/stored_sound.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// The element that the icon's sound information holds, read for the icon; none without one, or for a
/// damaged one.
std::optional<MediaElement> exSoundElement(IconId icon);

/// The tag of the path of the icon's sound: that of its element's link, else the first media-file tag that
/// it holds, else the first of them.
PropertyTag exSoundPathTag(IconId icon);
/// The path's value; empty when there is none, or it does not evaluate.
std::string exSoundPath(IconId icon);

/// Linked to a file, and the path is there.
bool exSoundIsLinked(IconId icon);

/// The sound as it plays: a linked sound's file, or what its address names, is read anew each time.
/// `LibraryNotFound` for none; records that cannot be read give their damage, as `iconStoredSound` does.
Result<StoredSound> exSoundOfIcon(IconId icon);
/// Only what the header says of it.
std::optional<SoundHeader> exSoundHeaderOfIcon(IconId icon);

}  // namespace loom
