#pragma once

// The table of the libraries in use: those that open files link to, those that the author opened or made,
// and the internal one. An entry keeps its index for as long as it lives; the lowest free one is used next.

#include <optional>
#include <string>
#include <vector>

#include "core/files/file_alias.h"
#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/enums.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"
#include "storage/records/record_files.h"

namespace loom {

enum class LibraryIndex : int16_t { None = 0 };

enum class LibraryFlag : uint16_t {
    RegroupOnOpen = 0x0002,  ///< When its root has no children; see `libRegroupIcons`.
    SortDescending = 0x0004,
    CompactView = 0x0008,
    WindowOpen = 0x0010,
    Linked = 0x0020,  ///< The course links to some icon of it.
    Untitled = 0x0040,
    PackReferencedOnly = 0x0080,
    Internal = 0x0100,  ///< Its icons lie in the course's own file.
    PackInternally = 0x0400,
    PackUseDefaultName = 0x0800,
    OtherPlatform = 0x1000,  ///< Its path means nothing here; the author locates it.
    AlreadyAsked = 0x2000,   ///< The author gave up locating it.
    PackMediaInternally = 0x4000,
};

inline constexpr Flags<LibraryFlag> kLibraryViewFlags =
    LibraryFlag::SortDescending | LibraryFlag::CompactView | LibraryFlag::WindowOpen;

struct OpenFileEntry {
    Flags<LibraryFlag> flags;
    int iconCount = 0;
    Point windowPosition;  ///< In workspace coordinates.
    Size windowSize;       ///< Of the client area; width 0 while it has no placement.
    int sortColumn = 0;
    FileAlias searchList;              ///< Names the library's file.
    FileIndex slot = FileIndex::None;  ///< None while the library is not open.
    Window window;
    bool reopening = false;  ///< Its window then leaves every message to the default handling.
};

/// Both leave the table empty.
void openFileTableInit();
void fileTableFree();

/// None when the table is full.
LibraryIndex fileEntryAdd(FileIndex slot = FileIndex::None, FileAlias searchList = {});
void fileEntryRemove(LibraryIndex index);

/// Null for an index that is not in use. The entry stays where it is until it is removed.
OpenFileEntry* fileRecord(LibraryIndex index);
/// The entries in use, in index order.
std::vector<LibraryIndex> fileEntries();

/// The slot in which that library is opened; None when there is no slot left for its index.
FileIndex librarySlotFor(LibraryIndex index);

LibraryIndex fileFindIndex(FileIndex slot);
LibraryIndex fileFindByPath(const FileRef& file);
LibraryIndex fileFindInternal();
/// The entry's slot (None when it is not open), and a slot's library window.
FileIndex fileKey(LibraryIndex index);
Window libWindowOfSlot(FileIndex slot);

/// How many links in use, of all open files, name the library. It is counted from the
/// link tables, so nobody has to keep it up to date.
int fileLinkCount(LibraryIndex index);

enum class LibraryCount : uint8_t { Open, Linked, All };
int fileCountOpen(LibraryCount kind);

bool fileRecordHasFlag(LibraryIndex index, LibraryFlag flag);
void fileRecordSetFlag(LibraryIndex index, LibraryFlag flag, bool on);

/// "[Internal]", "[Untitled-2]" or the file's name.
std::string fileDisplayName(LibraryIndex index);
/// The library's file, or for the first two cases a reference that reads as that name.
FileRef fileDisplayPath(LibraryIndex index);
std::optional<FileRef> filePath(LibraryIndex index);
/// The name as the platform that wrote it recorded it.
std::string fileStoredName(LibraryIndex index);

/// Gives the library a name. Its other notations are dropped with `replace` or when the name changes.
bool fileSetPath(LibraryIndex index, const FileRef& file, bool replace);

/// What another running copy of the program is told about a file.
FileOpenState fileOpenState(const FileRef& file);

/// The whole table, position n for index n + 1, to be put back after work that rewrites it.
using OpenFileTableCopy = std::vector<std::optional<OpenFileEntry>>;
OpenFileTableCopy openFileTableSave();
void openFileTableRestore(const OpenFileTableCopy& copy);

}  // namespace loom
