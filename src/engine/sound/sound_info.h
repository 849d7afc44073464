#pragma once

// What scripts and dialogs ask about a Sound icon's sound: its size, and positions in milliseconds.

#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

/// The bytes that the icon keeps of its sound; 0 for an icon that is no Sound icon.
int32_t exSoundLength(IconId icon);
/// The length of the sound's data in bytes. `LibraryNotFound` when the icon has no sound.
Result<int32_t> exSoundDuration(IconId icon);
/// Bytes of the sound as milliseconds, through its data rate; 0 without one.
Result<int32_t> exSoundMediaInfo(IconId icon, int64_t bytes);
/// Milliseconds as bytes of the sound.
Result<int32_t> exSoundMediaPosition(IconId icon, int32_t milliseconds);

}  // namespace loom
