#pragma once

// The font map and the character map as a course stores them.

#include "core/ids.h"
#include "storage/byteorder/swapper.h"

namespace loom {

/// Unless the map is settled: takes the file's own, or the default one when it has none that is sound.
void fontmapApplyToFile(FileIndex file);

/// False, and no change, when the file has no map or a damaged one.
bool fontmapReadRecord(FileIndex file);

Error fontmapWriteToFile(FileIndex file);

/// Whether the map as it stands fits the record that a course keeps it in.
bool fontmapFitsRecord();

Error fontmapSwapRecord(uint16_t tag, Swapper& item);

}  // namespace loom
