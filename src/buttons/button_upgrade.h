#pragma once

// What bringing a file of an older version up to date does to its custom buttons. Each works on the
// stored lists of one open file and advances the progress bar per button.

#include <vector>

#include "core/ids.h"
#include "platform/base/error.h"
#include "storage/container/record_type.h"
#include "storage/groups/chunk_list.h"

namespace loom {

/// The file's custom buttons.
int buttonUpgradeCount(FileIndex file);

bool buttonUpgradeHasSounds(FileIndex file);
/// Gives the sound descriptors of buttons' states the current layout.
Error buttonUpgradeSoundDescriptors(FileIndex file);
/// Moves custom button numbers from below 100 up by 61, in both lists, the file's default and every
/// Button response.
Error buttonUpgradeNumbers(FileIndex file);
/// Turns buttons drawn from the program's old artwork into buttons of the standard styles.
Error buttonUpgradeResourceGraphics(FileIndex file);
/// Stores every name again, which marks whether it needs a character map.
Error buttonUpgradeDescriptions(FileIndex file);
/// Cuts the sounds of buttons' states into records of the current size.
Error convertButtonSoundChunks(FileIndex file);

/// A button state's sound descriptor of the layout before the current one, in the current one.
Bytes upgradeSoundDescriptor(ByteView old);

/// A sound header of the oldest layout, whose rate at 28 is a ten-byte extended real, with the eight-byte
/// real of today: what followed the rate, the header's own fields and the bytes behind it, comes two
/// bytes nearer. A header too short for the old rate is kept as it is.
Bytes soundHeaderUpgrade(ByteView old);

/// A sound's chunks cut anew into records of the current size: a descriptor in front stays chunk 1. The
/// old records are left to the caller.
Result<ChunkList> upgradeRechunkSound(const ChunkList& list);

/// The records that buttons name, with the type that each should have.
struct ButtonRecordRole {
    RecordId record;
    RecordType type;  ///< `Picture` stands for the picture and the bitmaps it names.
};
std::vector<ButtonRecordRole> buttonUpgradeRecordRoles(FileIndex file);

}  // namespace loom
