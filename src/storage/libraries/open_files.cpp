/*
 * Keeps the table of libraries in use as a row of optional entries, addressed by an index one
 * higher than the position. Removing an entry leaves a gap instead of shifting the others, so an
 * index stored in a link keeps naming the same library. The other functions reach entries through
 * `fileRecord` or the search in `findEntry`, and both pass over gaps. Names and paths are derived
 * on demand from an entry's flags and its search list, and link counts from the link tables.
 */
#include "storage/libraries/open_files.h"

#include <algorithm>
#include <deque>

#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/text/format.h"
#include "storage/libraries/library_links.h"
#include "storage/records/record_files.h"

namespace loom {
namespace {

/// Far more than there are slots; it only bounds what a damaged file can ask for.
constexpr size_t kMaxEntries = 1000;

constexpr std::string_view kInternalName = "[Internal]";
constexpr std::string_view kUntitledName = "[Untitled-%d]";

/// Position n is index n + 1.
std::deque<std::optional<OpenFileEntry>> table;

// Tests the entries in index order and skips gaps, so when several match, the lowest index is
// returned.
template <class Test>
LibraryIndex findEntry(Test test) {
    for (size_t position = 0; position < table.size(); ++position) {
        if (table[position] && test(*table[position])) return LibraryIndex(position + 1);
    }
    return LibraryIndex::None;
}

bool hasFileName(LibraryIndex index) {
    const OpenFileEntry* entry = fileRecord(index);
    return entry && !entry->flags.hasAny(LibraryFlag::Internal | LibraryFlag::Untitled);
}

/// A library that is missing is still known by its path.
bool namesFile(const FileAlias& alias, const FileRef& file) {
    // An alias that gives no reference, or one without a name, matches nothing; otherwise two
    // nameless references could compare equal.
    const std::optional<FileRef> own = fsAliasResolve(alias);
    if (!own || fileRefGetName(*own).empty()) return false;
    return fileRefGetAbsolutePath(*own) == fileRefGetAbsolutePath(file) || fsSameFile(*own, file);
}

}  // namespace

void openFileTableInit() { table.clear(); }
void fileTableFree() { table.clear(); }

LibraryIndex fileEntryAdd(FileIndex slot, FileAlias searchList) {
    // Without a gap the search ends at `table.size()`, which asks for a new position at the end.
    // With indexes 1 and 3 in use, position 1 is found and index 2 is handed out.
    const size_t position =
        std::ranges::find_if(table, [](const auto& entry) { return !entry; }) - table.begin();
    if (position >= kMaxEntries) return LibraryIndex::None;
    // Growing a deque at its end leaves its elements where they are, so pointers obtained from
    // `fileRecord` stay valid.
    if (position == table.size()) table.emplace_back();
    table[position] = OpenFileEntry{.searchList = std::move(searchList), .slot = slot};
    return LibraryIndex(position + 1);
}

void fileEntryRemove(LibraryIndex index) {
    if (fileRecord(index)) table[raw(index) - 1].reset();
}

OpenFileEntry* fileRecord(LibraryIndex index) {
    // `LibraryIndex::None` is 0, so the subtraction wraps to a huge position, which the bounds
    // test below turns into null.
    const size_t position = raw(index) - 1;
    return position < table.size() && table[position] ? &*table[position] : nullptr;
}

std::vector<LibraryIndex> fileEntries() {
    std::vector<LibraryIndex> indexes;
    for (size_t position = 0; position < table.size(); ++position) {
        if (table[position]) indexes.push_back(LibraryIndex(position + 1));
    }
    return indexes;
}

FileIndex librarySlotFor(LibraryIndex index) {
    // Index and slot are tied together by a fixed step, so index 3 belongs to slot 4. Only slots
    // after the course's and up to the last library slot qualify.
    const int slot = raw(index) + 1;
    return slot > raw(kCourseFile) && slot <= raw(kLastLibraryFile) ? FileIndex(slot) : FileIndex::None;
}

LibraryIndex fileFindIndex(FileIndex slot) {
    // Entries that are not open carry this same value, so without the test the first closed
    // library would be returned.
    if (slot == FileIndex::None) return LibraryIndex::None;
    return findEntry([slot](const OpenFileEntry& entry) { return entry.slot == slot; });
}

LibraryIndex fileFindByPath(const FileRef& file) {
    return findEntry([&file](const OpenFileEntry& entry) { return namesFile(entry.searchList, file); });
}

LibraryIndex fileFindInternal() {
    return findEntry([](const OpenFileEntry& entry) { return entry.flags.has(LibraryFlag::Internal); });
}

FileIndex fileKey(LibraryIndex index) {
    const OpenFileEntry* entry = fileRecord(index);
    return entry ? entry->slot : FileIndex::None;
}

Window libWindowOfSlot(FileIndex slot) {
    const OpenFileEntry* entry = fileRecord(fileFindIndex(slot));
    return entry ? entry->window : Window();
}

int fileLinkCount(LibraryIndex index) {
    int count = 0;
    // The course, the libraries and the other slots up to `kLastFile` are all counted. A link
    // whose use count is 0 stays in its table but does not count here.
    for (int slot = raw(kCourseFile); slot <= raw(kLastFile); ++slot) {
        for (LinkNumber number : libLinkNumbers(FileIndex(slot))) {
            const LibLinkEntry& link = *libLinkGet(FileIndex(slot), number);
            count += link.library == index && link.useCount > 0;
        }
    }
    return count;
}

int fileCountOpen(LibraryCount kind) {
    return std::ranges::count_if(fileEntries(), [kind](LibraryIndex index) {
        // Open asks only for a slot and Linked only for links in use, so a library that cannot be
        // found still counts as linked.
        if (kind == LibraryCount::Open) return fileKey(index) != FileIndex::None;
        return kind == LibraryCount::All || fileLinkCount(index) > 0;
    });
}

bool fileRecordHasFlag(LibraryIndex index, LibraryFlag flag) {
    const OpenFileEntry* entry = fileRecord(index);
    return entry && entry->flags.has(flag);
}

void fileRecordSetFlag(LibraryIndex index, LibraryFlag flag, bool on) {
    if (OpenFileEntry* entry = fileRecord(index)) entry->flags.set(flag, on);
}

std::string fileDisplayName(LibraryIndex index) {
    if (fileRecordHasFlag(index, LibraryFlag::Internal)) return std::string(kInternalName);
    // The number shown is the table index, so it stays the same while the entry lives and can
    // return when that index is reused.
    if (fileRecordHasFlag(index, LibraryFlag::Untitled)) return fmtPrintf(kUntitledName, index);
    return fileRefGetName(filePath(index).value_or(FileRef()));
}

FileRef fileDisplayPath(LibraryIndex index) {
    return hasFileName(index) ? filePath(index).value_or(FileRef()) : fileRefFromPath(fileDisplayName(index));
}

std::optional<FileRef> filePath(LibraryIndex index) {
    const OpenFileEntry* entry = fileRecord(index);
    return entry ? fsAliasResolve(entry->searchList) : std::nullopt;
}

std::string fileStoredName(LibraryIndex index) {
    if (!hasFileName(index)) return fileDisplayName(index);
    const std::string path = fsAliasItemText(fileRecord(index)->searchList, AliasItem::ColonPath);
    // Keeps what follows the last colon: "Disk:Courses:Parts" gives "Parts". Without a colon,
    // `npos + 1` wraps to 0 and the whole text is kept.
    return path.empty() ? fileDisplayName(index) : path.substr(path.rfind(':') + 1);
}

bool fileSetPath(LibraryIndex index, const FileRef& file, bool replace) {
    OpenFileEntry* entry = fileRecord(index);
    if (!entry) return false;
    entry->flags.clear(LibraryFlag::Untitled);
    // This must come before the new notation is added. If only the folder differs, the name still
    // matches and the older notations stay beside the new one.
    if (replace || !fileRefSameName(filePath(index).value_or(FileRef()), file)) entry->searchList = {};
    fileListAddSpec(entry->searchList, file);
    return true;
}

FileOpenState fileOpenState(const FileRef& file) {
    for (LibraryIndex index : fileEntries()) {
        // The first answer other than `NotOpen` decides, and the remaining entries are not asked.
        const FileOpenState state = rmSameFile(fileKey(index), file);
        if (state != FileOpenState::NotOpen) return state;
    }
    return FileOpenState::NotOpen;
}

OpenFileTableCopy openFileTableSave() { return {table.begin(), table.end()}; }

// Every entry is replaced, so pointers obtained from `fileRecord` earlier must not be used after
// this.
void openFileTableRestore(const OpenFileTableCopy& copy) { table.assign(copy.begin(), copy.end()); }

}  // namespace loom
