/*
 * Translates between the library indexes stored in a file and those of the running open-file
 * table. On loading, each stored entry is matched with a running one or added, and the file's
 * links, which still name stored indexes, are rewritten. The links must therefore be in the slot
 * beforehand, and a second pass would take running indexes for stored ones. On saving, entries are
 * placed by their running indexes, the same that the links are stored with. A library's own
 * settings use the same entry format.
 */
#include "storage/libraries/library_table.h"

#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "storage/groups/file_group.h"
#include "storage/libraries/library_links.h"
#include "storage/libraries/stored_table.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"

namespace loom {
namespace {

constexpr size_t kStoredEntrySize = 512;

/// The search list, slot and window that follow these fields mean nothing in a file.
OpenFileEntry readEntry(ByteView stored) {
    ByteReader in(stored);
    OpenFileEntry entry;
    // The in-use bit belongs to the stored table, where `storeEntry` puts it back. It must not get
    // into the running flags.
    entry.flags = Flags<LibraryFlag>::fromBits(in.u16() & ~kStoredEntryInUse);
    in.i16();  // Its index,
    in.i16();  // and its number of links.
    entry.iconCount = in.i16();
    entry.windowPosition = in.point16();
    // The braces make the two reads run from left to right, so the width is read before the
    // height.
    entry.windowSize = {in.i16(), in.i16()};
    entry.sortColumn = in.i16();
    return entry;
}

Bytes storeEntry(LibraryIndex index, int linkCount) {
    const OpenFileEntry& entry = *fileRecord(index);
    ByteWriter out;
    out.u16(entry.flags.bits() | kStoredEntryInUse).i16(raw(index)).i16(linkCount).i16(entry.iconCount);
    out.point16(entry.windowPosition).i16(entry.windowSize.width).i16(entry.windowSize.height);
    // The padding brings the entry to the full 512 bytes, the size without which `libLoadSettings`
    // ignores it.
    return out.i16(entry.sortColumn).padTo(kStoredEntrySize).take();
}

void takeViewSettings(OpenFileEntry& entry, const OpenFileEntry& stored) {
    // Flags outside the view flags describe the running entry, and survive.
    entry.flags = entry.flags.without(kLibraryViewFlags) | (stored.flags & kLibraryViewFlags);
    entry.windowPosition = stored.windowPosition;
    entry.windowSize = stored.windowSize;
    entry.sortColumn = stored.sortColumn;
}

/// A running entry holds the full path, since the course may be saved in another folder. Where the path from
/// the course's folder leads nowhere, the full one that was stored with it may still hold.
void settleOnFullPath(FileAlias& alias) {
    const std::optional<FileRef> preferred = fsAliasResolve(alias);
    if (!preferred || fileRefIsUrl(*preferred)) return;
    // The preferred place is tried first and wins if both exist. If neither does, the list stays
    // as it was read.
    for (const FileRef& place : {*preferred, fileRefFromPath(fsAliasItemText(alias, AliasItem::Path))}) {
        if (place.empty() || !fsExists(place)) continue;
        return fileListAddSpec(alias, fileRefFromPath(fileRefGetAbsolutePath(place)));
    }
}

LibraryIndex findRunningEntry(const OpenFileEntry& stored) {
    if (stored.flags.has(LibraryFlag::Internal)) return fileFindInternal();
    const std::optional<FileRef> path = fsAliasResolve(stored.searchList);
    return path ? fileFindByPath(*path) : LibraryIndex::None;
}

LibraryIndex fileRegisterStoredLibrary(const OpenFileEntry& stored) {
    LibraryIndex index = findRunningEntry(stored);
    if (OpenFileEntry* running = fileRecord(index)) {
        // A library that is already in the table keeps its path and its other state; the file that
        // is being loaded changes only how its window looks.
        takeViewSettings(*running, stored);
    } else if (OpenFileEntry* added = fileRecord(index = fileEntryAdd())) {
        *added = stored;
    }
    fileRecordSetFlag(index, LibraryFlag::AlreadyAsked, false);
    return index;
}

/// Spelt from the course's folder, so that course and library can move together. Clips and models go into
/// any course, and keep the full path.
Error storeSearchList(FileIndex file, LibraryIndex index) {
    // A copy, so that the spelling from the course's folder goes into the file only and the
    // running entry keeps its full path.
    FileAlias alias = fileRecord(index)->searchList;
    if (alias.items.empty()) return Error::None;
    const std::optional<FileRef> course = currentCourseFileRef();
    if (course && file == kCourseFile) fileListAddCurrentFolder(alias, *course);
    const Result<RecordId> group = fileEnsureRecord(file, HeaderWord::LibrarySearchLists);
    if (!group) return group.error();
    return fg_put_item(*group, RecordType::LibrarySearchLists, raw(index), fsAliasWrite(alias));
}

/// A list read in the earlier stored form is stored anew in the current one, once.
void storeAnewIfStale(FileIndex file, LibraryIndex storedIndex, FileAlias& alias) {
    if (!fsAliasResolveOnce(alias).stale) return;
    const RecordId group = fileRecordOf(file, HeaderWord::LibrarySearchLists);
    // Should it fail, the next save of the table stores it anew.
    (void)fg_put_item(group, RecordType::LibrarySearchLists, raw(storedIndex), fsAliasWrite(alias));
}

}  // namespace

FileAlias fileStoredSearchList(FileIndex file, LibraryIndex storedIndex) {
    const RecordId group = fileRecordOf(file, HeaderWord::LibrarySearchLists);
    return fsAliasRead(fg_get_item(group, raw(storedIndex))).alias;
}

bool fileLoadLibraryTable(FileIndex file) {
    const Bytes record = rmCopyRecord(fileRecordOf(file, HeaderWord::LibraryTable)).valueOr({});
    const auto stored = readStoredTable(record, kStoredEntrySize);
    std::vector<LibraryIndex> running(stored ? stored->size() : 0, LibraryIndex::None);
    for (size_t position = 0; position < running.size(); ++position) {
        if ((*stored)[position].empty()) continue;
        OpenFileEntry entry = readEntry((*stored)[position]);
        entry.searchList = fileStoredSearchList(file, LibraryIndex(position + 1));
        // Has to come before `settleOnFullPath`, which may add a full path to the list. What goes
        // back into the file is the list as the file held it.
        storeAnewIfStale(file, LibraryIndex(position + 1), entry.searchList);
        settleOnFullPath(entry.searchList);
        running[position] = fileRegisterStoredLibrary(entry);
    }
    for (LinkNumber number : libLinkNumbers(file)) {
        LibraryIndex& library = libLinkGet(file, number)->library;
        // Stored index 3 reads `running[2]`; if that library now sits at 5, the link gets 5. Index
        // 0 wraps to a huge position, and a missing table leaves `running` empty, so both end in
        // None.
        const size_t position = raw(library) - 1;
        library = position < running.size() ? running[position] : LibraryIndex::None;
    }
    return stored.has_value();
}

Error fileStoreLibraryTable(FileIndex file) {
    std::vector<Bytes> entries;
    for (LibraryIndex index : fileEntries()) {
        const int links = libLinksCount(file, LinkState::Either, index);
        // Unresolved links count too, so a library whose icons were not found keeps its entry.
        if (links == 0 && !fileRecordHasFlag(index, LibraryFlag::Internal)) continue;
        if (const Error error = storeSearchList(file, index); failed(error)) return error;
        // Index n goes to position n - 1, and gaps are left empty: libraries 1 and 4 give four
        // entries, with the second and third empty. This relies on `fileEntries` giving ascending
        // indexes, since a smaller one after a larger would cut entries off.
        entries.resize(raw(index));
        entries.back() = storeEntry(index, links);
    }
    return filePutRecord(file, HeaderWord::LibraryTable, writeStoredTable(entries, kStoredEntrySize));
}

Error libStoreSettings(FileIndex library) {
    const LibraryIndex index = fileFindIndex(library);
    if (index == LibraryIndex::None) return Error::None;
    return filePutRecord(library, HeaderWord::LibrarySettings, storeEntry(index, fileLinkCount(index)));
}

void libLoadSettings(LibraryIndex index) {
    const Bytes record = rmCopyRecord(fileRecordOf(fileKey(index), HeaderWord::LibrarySettings)).valueOr({});
    // A missing record comes as empty bytes and fails the size test, so the entry keeps its
    // settings. The index must name an existing entry, as the pointer is used unchecked.
    if (record.size() == kStoredEntrySize) takeViewSettings(*fileRecord(index), readEntry(record));
}

}  // namespace loom
