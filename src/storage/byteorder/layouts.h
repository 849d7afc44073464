#pragma once

// Private to this folder: the layouts that more than one of its files needs.

#include "storage/byteorder/host.h"

namespace loom {

/// A stored value of the calculation language, by its type byte.
Error swapSubItem16(Swapper& value);

/// Converts the table of an offset-table block whose offsets are `width` bytes wide, and each entry that
/// is not empty through `swapEntry`, if given.
Error swapOffsetTable(Swapper& block, size_t width, Error (*swapEntry)(Swapper&) = nullptr);

Error swapIconHeaderBlock(Swapper& block);
Error swapPropertyBlock(Swapper& block);

}  // namespace loom
