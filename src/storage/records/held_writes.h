#pragma once

// A way to go on working when a file's disk takes no more.

#include "storage/records/file_indexes.h"

namespace loom {

/// Keeps what is put in memory until the file is next committed or continues on a copy, although it writes
/// through. A put that could not be written has the same effect on those after it.
void rmHoldWrites(FileIndex file);

}  // namespace loom
