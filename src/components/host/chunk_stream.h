#pragma once

// A read-only stream over the records of a chunk list, as one run of bytes.

#include <courseloom/plugin.h>

#include "storage/groups/chunk_list.h"

namespace loom {

/// A new `KovChunkStream` over the list, which it copies; the caller opens it.
KovResult kovNewChunkStream(const ChunkList& chunks, KovStream** out);

}  // namespace loom
