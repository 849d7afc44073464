#pragma once

// The custom cursors that a file stores. Each is in two tables, in full and small, under the same number and
// with the same use count: one for itself and one for each response that shows it.

#include <vector>

#include "core/containers/tag_list.h"
#include "platform/base/error.h"
#include "toolkit/cursors/cursor_record.h"
#include "toolkit/cursors/cursor_ref.h"

namespace loom {

/// The null id while the file has no such table.
RecordId cursFileTableRecord(FileIndex file);
RecordId cursSmallTableRecord(FileIndex file);

struct StoredCursor {
    CursorRef ref;
    CursorImage image;
    int useCount = 0;
};

/// Those whose records are sound.
std::vector<StoredCursor> cursFileCursors(FileIndex file);
/// Empty when there is no such cursor.
Bytes cursRecordOf(CursorRef ref);
/// The current course's cursor with this very record, or else the arrow.
CursorRef cursFindEqual(ByteView record);

/// Stores a cursor unless the file has an equal one. A failure is reported, changes nothing and gives the
/// arrow.
CursorRef cursAddFromHandle(FileIndex file, ByteView record);
/// A failure is reported and keeps the old picture.
bool cursReplaceData(CursorRef ref, ByteView record);
void cursDeleteIfUnused(CursorRef ref);

/// Built-in cursors are not counted, and the count never falls below 1.
void cursAdjustUse(CursorRef ref, int delta);
inline void cursAddRef(CursorRef ref) { cursAdjustUse(ref, 1); }
inline void cursReleaseRef(CursorRef ref) { cursAdjustUse(ref, -1); }

// Only Hot Spot, Button and Hot Object responses have a cursor; other icons read as the arrow and are left
// alone.

CursorRef cursIconCursor(IconId icon);
void cursSetIconCursor(IconId icon, CursorRef ref);
inline void cursClearIconCursor(IconId icon) { cursSetIconCursor(icon, {}); }

/// Makes a cursor available in a file, with one more use, and gives its code there. A failure is reported.
std::optional<CursorCode> cursCopyIconCursor(CursorRef ref, FileIndex toFile);
/// For an icon that has just been copied.
bool cursCopyForIcon(IconId from, IconId to);

/// Copies a cursor between two tables in memory, unless the target has an equal one, and gives its number
/// there.
Result<uint16_t> cursImportRecord(uint16_t number, TagListView source, TagList& target);

}  // namespace loom
