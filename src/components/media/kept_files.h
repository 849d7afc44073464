#pragma once

// Linked files read into memory ahead of their use, so that showing or playing their media reads no file.
// `mediaFileBytes` answers from here while a file is kept.

#include <cstdint>
#include <optional>

#include "core/files/file_ref.h"
#include "platform/base/bytes.h"

namespace loom {

/// Reads the file named by a path unless it is kept already, and counts its size off the budget. False when
/// the budget is too small; a file that cannot be read is not kept, and is reported when its media are used.
bool mediaKeepFile(const FileRef& file, int64_t& budget);
/// The kept bytes of the file, if it is kept.
std::optional<Bytes> mediaKeptFile(const FileRef& file);
/// Lets go of a kept file; of an address, of what its download brought, so that its next use fetches it anew.
void mediaForgetFile(const FileRef& file);
void mediaForgetAllFiles();
/// What all kept files take.
int64_t mediaKeptBytes();

}  // namespace loom
