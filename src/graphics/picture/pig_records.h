#pragma once

// A picture in a course file, together with the bitmap records that it refers to.

#include <vector>

#include "core/ids.h"
#include "graphics/picture/pig_format.h"

namespace loom {

/// Lets the storage folder free, measure, copy and convert pictures.
void pigStartUp();
void pigShutDown();

/// The bitmap records that a picture names, those before any damage.
std::vector<RecordId> pigBitmapRecords(ByteView picture, FileIndex file);

/// Deletes a picture's bitmap records. Does nothing without a file, or for what is no picture.
PigError pigFreeReferences(ByteView picture, FileIndex file);

/// Copies the bitmap records into another file and makes the picture name the copies; one that is missing
/// becomes number 0. A failure changes nothing.
Error pigCopyReferences(Bytes& picture, FileIndex source, FileIndex target);
/// Copies a picture record with its bitmap records. A failure leaves nothing behind.
Result<RecordId> pigCopyToFile(RecordId picture, FileIndex target);

/// The stored size of a picture record and its bitmap records.
size_t pigRecordTotalSize(RecordId picture);

}  // namespace loom
