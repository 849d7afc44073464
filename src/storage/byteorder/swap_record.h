#pragma once

#include "storage/byteorder/swapper.h"
#include "storage/container/record_type.h"

namespace loom {

/// Converts a whole record by the layout of its type. `DamagedFile` when a count or offset in it leads
/// outside it; the bytes are then partly converted.
Error swapRecord(RecordType type, ByteSpan record, SwapDirection direction);

}  // namespace loom
