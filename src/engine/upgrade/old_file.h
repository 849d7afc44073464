#pragma once

// Files of the previous generation: copied into a new file that the author chooses, converted there and
// opened in place of the original, which is never written.

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/error.h"
#include "storage/slots/host.h"

namespace loom {

/// Leaves the converted copy open and loaded in `slot`, and `file` naming it. `kNameNotChosen`,
/// `Cancelled` and `SaveCancelled` mean that the author stopped it. After a failure once the copy exists,
/// `file` names the copy, which is marked temporary, so that closing the slot without saving deletes it.
Error convertOldFile(FileRef& file, FileIndex slot, OldFileKind kind);

}  // namespace loom
