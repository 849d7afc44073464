#pragma once

// The sounds of a button's states.

#include "buttons/button_record.h"
#include "storage/groups/chunk_list.h"

namespace loom {

struct ButtonSound {
    ChunkList data;
    Bytes descriptor;  ///< From the importer, for the player.
};

/// Whether an item of a button's sound record holds the chunks of a state's sound; the others describe them.
bool buttonSoundItemIsData(uint16_t item);

/// The sound that the state shows.
std::optional<ButtonSound> buttonStateSound(FileIndex file, const ButtonRecord& button, ButtonState state);

/// Plays the sound that the state shows, if any.
void buttonPlayState(ButtonId id, ButtonState state);
void buttonPlayStateSound(FileIndex file, const ButtonRecord& button, ButtonState state);

/// Gives the state a sound whose chunks lie in the button's file, and deletes the one that it had. A failure
/// changes nothing; the chunks then stay the caller's.
Error buttonSetStateSound(ButtonDefinition& button, ButtonState state, const ButtonSound& sound);
void buttonDeleteStateSound(ButtonDefinition& button, ButtonState state);

}  // namespace loom
