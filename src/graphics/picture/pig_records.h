#pragma once

// A picture in a course file, together with the records that it refers to: those of its bitmaps, and those
// that keep the imported media of its sprites.

#include <vector>

#include "core/ids.h"
#include "graphics/picture/pig_format.h"

namespace loom {

/// Lets the storage folder free, measure, copy and convert pictures.
void pigStartUp();
void pigShutDown();

enum class BitmapRecordTypes : bool {
    Typed,
    /// Also records of a directory too old to hold types, which the conversion of such a file types.
    AlsoUntyped,
};

/// The bitmap records that a picture names, those before any damage.
std::vector<RecordId> pigBitmapRecords(ByteView picture, FileIndex file,
                                       BitmapRecordTypes types = BitmapRecordTypes::Typed);

/// Deletes a picture's bitmap records; the media records of its sprites stay with the objects that a
/// picture is encoded from. Does nothing without a file, or for what is no picture.
PigError pigFreeReferences(ByteView picture, FileIndex file);
/// After `picture` took the place of `former` (or none did): deletes the bitmap records of `former`, and the
/// media records of its sprites that `picture` does not name.
PigError pigFreeReplaced(ByteView former, ByteView picture, FileIndex file);

/// Copies the bitmap records and the sprites' media records into another file (or the same one) and makes
/// the picture name the copies; one that is missing becomes number 0. A failure changes nothing.
Error pigCopyReferences(Bytes& picture, FileIndex source, FileIndex target);
/// Copies a picture record with the records it refers to. A failure leaves nothing behind.
Result<RecordId> pigCopyToFile(RecordId picture, FileIndex target);

/// The stored size of a picture record and the records it refers to.
size_t pigRecordTotalSize(RecordId picture);

}  // namespace loom
