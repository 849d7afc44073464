#pragma once

// Why an importer could not read a file, as the host sees it. An importer only answers that the contents
// do not match the type of the extension; a file that starts as its kind does was cut short or damaged, and
// one without bytes is empty.

#include <cstdint>

#include "core/alerts/alert_messages.h"
#include "media/import/import_kinds.h"

namespace loom {

/// The import-failed message for the file of a source whose contents an importer found not to match its
/// extension: `Empty` for a file without bytes or a whole RTF document without characters, `Damaged` for one
/// whose first bytes are the signature of the kind that its extension names, `WrongContents` otherwise.
ImportFailedMessage impWrongContentsMessage(const ImportSource& source);

/// The import-failed message for an importer's answer, whose number it shares; contents that do not match
/// are told as `impWrongContentsMessage` tells them.
ImportFailedMessage impFailureMessage(int32_t importerResult, const ImportSource& source);

}  // namespace loom
