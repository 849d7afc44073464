#pragma once

// A way to go on working when a file's disk takes no more.

#include "storage/records/file_indexes.h"

namespace loom {

/// Keeps what is put in memory until the file is next committed or continues on a copy, although it writes
/// through. A put that could not be written has the same effect on those after it.
void rmHoldWrites(FileIndex file);

/// Ends a hold under which nothing was written, so that puts go to the file again. What was put in the
/// meantime waits for the commit.
void rmResumeWrites(FileIndex file);

}  // namespace loom
