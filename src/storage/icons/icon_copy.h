#pragma once

// Copying, deleting and sizing an icon with all that it owns.

#include <cstddef>

#include "core/ids.h"
#include "platform/base/enums.h"
#include "platform/base/error.h"

namespace loom {

enum class IconCopy : uint16_t {
    Properties = 1,  ///< With the icon's variables.
    Content = 2,     ///< Display objects, and the data records of sounds and movies.
    Links = 4,       ///< Enters a library link in the target file's table; otherwise it is left unresolved.
    MapColors = 8,   ///< Maps the colours of bitmaps to the current palette.
    Everything = 15,
};

/// Makes the existing icon `to`, of any file, a copy of `from`; it keeps its place in its tree and its
/// children. After a failure it has the header and the title, but no properties.
Error iconCopyTo(IconId from, IconId to, Flags<IconCopy> what);

/// Gives `to`, which must have no content record, a copy of that of `from`.
Error iconCopyContent(IconId from, IconId to, Flags<IconCopy> what);

/// Copies a record with its type, also between files. An empty record is not copied.
Error recordCopy(RecordId from, RecordId to);

/// Deletes the icon's word list, keywords and data records.
void iconDropData(IconId icon);

/// Deletes one icon. The caller unlinks it, deletes its children and calls `bkrefRemoveIcon` first.
void iconDelete(IconId icon);

/// About how many bytes the icon takes in its file.
size_t iconSizeEstimate(IconId icon);

}  // namespace loom
