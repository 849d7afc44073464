#pragma once

// A container and its slot together, without the checks and alerts that the author's own files get.

#include "core/files/file_ref.h"
#include "storage/container/kind_block.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"

namespace loom {

/// Replaces the file by a new one with icons 1 to 3, and leaves it open. The reference may be to memory.
Error fileCreateWithSignature(FileIndex file, const FileRef& ref, FileSignature signature,
                              FormatGeneration generation = FormatGeneration::Current);

Error fileOpenWithSignature(FileIndex file, const FileRef& ref, bool writable, FileSignature signature,
                            FormatGeneration generation = FormatGeneration::Current);

/// `fileSlotFlush`, then commits the container.
Error fileSlotSave(FileIndex file, Compaction compaction = Compaction::None);

}  // namespace loom
