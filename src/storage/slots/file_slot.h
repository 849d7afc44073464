#pragma once

// The program's side of an open course, library or model: its icon tables, pools and flags. The record
// manager keeps the container under the same slot number. Changes to icons stay in the slot until
// `fileSlotFlush` hands them to the record manager.

#include <cstdint>
#include <vector>

#include "core/ids.h"
#include "platform/base/error.h"
#include "storage/records/file_indexes.h"

namespace loom {

/// The version word of the files that this program writes.
inline constexpr int kCurrentFileVersion = 34;

enum class SlotContent : uint8_t { Course, Library };

/// Both leave every slot free.
void fileSlotTableInit();
void fileSlotTableFree();

bool fileSlotIsOpen(FileIndex file);

/// Sets up the slot of an empty container that the record manager has open, as a temporary file.
Error fileSlotCreate(FileIndex file, SlotContent content);

/// Fills the slot from a container that the record manager has open. One without a header record is set
/// up as new, but not as temporary. On failure the slot stays free.
Error fileSlotLoad(FileIndex file, SlotContent content);

/// Loads the link tables and lets the higher folders load their parts of the file (`FileSlotPart`).
Error fileSlotAfterLoad(FileIndex file);

/// `fileSlotLoad` and `fileSlotAfterLoad`. On failure the slot stays free.
Error fileSlotOpen(FileIndex file, SlotContent content);

/// Puts everything that changed into its records, the header record last; stops at the first error and
/// can be repeated. Call it before the file's records are committed, copied or enumerated.
Error fileSlotFlush(FileIndex file);

/// A part of an open file whose record could not be read. The file goes on without it, and the damaged
/// record keeps its bytes: what the part saves goes into a record of its own.
enum class LostPart : uint8_t {
    Titles = 1,
    LinkNames,
    FontMap,
    Icons,       ///< The headers of a block of icons, which read as free numbers and are never written.
    Properties,  ///< The property lists of a block but the first, which read as empty and cannot change.
    TextStyles,  ///< The file has the standard styles.
    Variables,   ///< The items before the damage are read; a change stores only those.
    Links,       ///< Linked icons take nothing from their libraries.
};

void fileNoteLostPart(FileIndex file, LostPart part);
/// What was noted since the file was opened, each part once; the list is then empty.
std::vector<LostPart> fileTakeLostParts(FileIndex file);

/// Forgets the slot without writing anything; the container stays open. A free slot is left alone.
void fileSlotFree(FileIndex file);

/// `fileSlotFree`, then closes the container.
Error fileSlotClose(FileIndex file);

// The flags of a free slot read as false and cannot be set.

/// Changed since it was last saved.
bool fileIsModified(FileIndex file);
void fileSetModified(FileIndex file, bool on = true);
/// A working file, deleted when it is closed without being saved.
bool fileIsTemporary(FileIndex file);
void fileSetTemporary(FileIndex file, bool on);
/// Never saved under a name.
bool fileIsUntitled(FileIndex file);
void fileSetUntitled(FileIndex file, bool on);
bool fileIsLibrary(FileIndex file);
void fileSetLibrary(FileIndex file, bool on);

int fileVersion(FileIndex file);
void fileSetVersion(FileIndex file, int version);

/// How many icon numbers the tables hold (header word 0): every icon's number is below it.
int fileIconCapacity(FileIndex file);

/// Makes the tables hold at least `count` icon numbers. False, with nothing changed, above 32767 or when
/// the new records cannot be made.
bool fileGrowIconTables(FileIndex file, int count);

}  // namespace loom
