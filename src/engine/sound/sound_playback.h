#pragma once

// The one sound that plays at a time: what started it, how often it plays, whether the flow waits for it,
// and the 100 ms check that notices its end. Sound icons, buttons and the media functions start it here.

#include <optional>

#include "engine/kernel/icon_executor.h"
#include "engine/run/runtime_module.h"
#include "storage/icons/icon_options.h"

namespace loom {

struct StoredSound;

/// For start-up.
void soundStartUp();
void soundShutDown();

/// Plays the icon's sound with its settings. With `flow` its begin condition counts and the flow may wait.
void exSoundPlay(IconId icon, bool flow);
/// Plays the icon's sound for the author, as a preview in the map does.
void exSoundPreview(IconId icon);
/// The sound that plays is a preview's.
bool exSoundPreviewPlays();
/// Plays a sound that no icon keeps, once and beside the flow, as buttons do.
void exSoundPlayData(const StoredSound& sound);
/// Without `force` only when a sound plays.
void exSoundStop(bool force);

IconId exSoundPlayingIcon();
bool exSoundIsPlaying();
/// Plays, and is neither paused nor still starting.
bool exSoundConcurrentDone();

// `LibraryNotFound` when nothing plays.

Error exSoundPause(bool pause);
/// A position in the bytes of the sound's data as the sound keeps them, which its header's data rate counts;
/// an expanded sound plays more of them.
Error exSoundSeek(int64_t byte);
Result<int64_t> exSoundPosition();
/// The rate of the icon's sound in percent of normal speed, while it plays.
std::optional<int32_t> exSoundPercent(IconId icon);

IconExecutor& soundExecutor();
RuntimeModule& exModSound();

}  // namespace loom
