/*
 * Writes and reads the file that carries copied icons, always in the slot `kClipFile`, with tables
 * that pair the numbers in the source with those in the clip. Writing goes from `create` to
 * `finish`, which stores the tables, saves and closes the slot. Reading goes from `open`, which
 * answers the tables, to `close`, which also tidies the library entries that opening brought in.
 * `isOpen_` records whether the slot still has to be closed, and `librariesBefore_` holds the
 * library table from before opening.
 */
#include "mapwin/clipboard/clip_file.h"

#include "core/time/seconds.h"
#include "platform/system/clock.h"
#include "storage/document/course.h"
#include "storage/groups/file_group.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "storage/slots/slot_files.h"

namespace loom {
namespace {

enum class ClipItem : uint16_t {
    Header = 2,
    Icons = 3,
    Functions = 6,
    Styles = 7,
    Variables = 9,
    FunctionsOfEarlierClips = 10,  ///< Where this program once kept them; models on disk may still.
};

constexpr std::string_view kHeaderSignature = "ECLP";
constexpr size_t kHeaderSize = 96;
constexpr size_t kLockedFlagOffset = 68;
constexpr int32_t kFormatLevel = -10;
constexpr size_t kPairSize = 4;
constexpr size_t kVariableEntrySize = 8;

// Creating and opening both ask here, so a clip in memory and a model on disk each get the same
// signature both ways.
FileSignature signatureOf(const FileRef& ref) {
    return fileRefIsMemory(ref) ? FileSignature::Clip : FileSignature::Model;
}

// The fields fill 26 bytes; zeroes or other padding follow up to the flag at 68 and then up to 96.
// `readHeader` takes them in the same order, so a change here needs one there.
Bytes storeHeader(const ClipHeader& header) {
    ByteWriter out;
    out.bytes(asBytes(kHeaderSignature)).u32(kHeaderSize).u32(header.time).u32(header.ticks);
    out.i32(kFormatLevel).i16(header.hasBranchingIcon).u32(header.courseHash);
    return out.padTo(kLockedFlagOffset).i16(header.fromLockedObject).padTo(kHeaderSize).take();
}

Result<ClipHeader> readHeader(ByteView stored) {
    // Checked first so that all reads below, including the one at offset 68, stay inside the data.
    if (stored.size() < kHeaderSize) return Error::DamagedFile;
    ByteReader in(stored);
    const bool isClip = asText(in.bytes(kHeaderSignature.size())) == kHeaderSignature;
    in.u32();  // Its size.
    // Braces evaluate their parts from left to right, so the time is read before the ticks.
    ClipHeader header{.time = in.u32(), .ticks = in.u32()};
    // A wrong signature or another format level gives `ForeignVersion`, unlike data that is too
    // short.
    if (!isClip || in.i32() != kFormatLevel) return Error::ForeignVersion;
    header.hasBranchingIcon = in.i16() != 0;
    header.courseHash = in.u32();
    header.fromLockedObject = in.seek(kLockedFlagOffset).i16() != 0;
    return header;
}

Error storeTables(const ClipTables& tables) {
    ByteWriter icons, variables, styles, functions;
    // This map is keyed by the clip's number, but the pair is written source first, like those of
    // the other tables.
    for (const auto& [clip, source] : tables.sourceOfIcon) icons.u16(source).u16(clip);
    for (const auto& [source, clip] : tables.variables)
        variables.u16(source.number).u16(source.owner).u16(clip.number).u16(clip.owner);
    for (const auto& [source, clip] : tables.styles) styles.u16(source).u16(clip);
    for (const auto& [source, clip] : tables.functions) functions.u16(source).u16(clip);

    const Result<RecordId> group = fileEnsureRecord(kClipFile, HeaderWord::ClipboardTables);
    if (!group) return group.error();
    const std::pair<ClipItem, Bytes> items[] = {{ClipItem::Header, storeHeader(tables.header)},
                                                {ClipItem::Icons, icons.take()},
                                                {ClipItem::Variables, variables.take()},
                                                {ClipItem::Styles, styles.take()},
                                                {ClipItem::Functions, functions.take()}};
    for (const auto& [item, data] : items) {
        const Error error = fg_put_item(*group, RecordType::ClipTables, raw(item), data);
        if (failed(error)) return error;
    }
    return Error::None;
}

Result<ClipTables> readTables() {
    const RecordId group = fileRecordOf(kClipFile, HeaderWord::ClipboardTables);
    const auto item = [group](ClipItem which) { return fg_get_item(group, raw(which)); };
    const Result<ClipHeader> header = readHeader(item(ClipItem::Header));
    if (!header) return header.error();
    const Bytes icons = item(ClipItem::Icons);
    const Bytes variables = item(ClipItem::Variables);
    const Bytes styles = item(ClipItem::Styles);
    Bytes functions = item(ClipItem::Functions);
    if (functions.empty()) functions = item(ClipItem::FunctionsOfEarlierClips);
    // Only the icon table has to hold something; the others may be empty.
    if (icons.empty()) return Error::DamagedFile;

    ClipTables tables{.header = *header};
    // Stops when less than a whole pair remains, so stray bytes at the end are ignored.
    for (ByteReader in(icons); in.remaining() >= kPairSize;) {
        const uint16_t source = in.u16();
        // The source comes first in the pair and is read above; the next number, the clip's,
        // becomes the key.
        tables.sourceOfIcon[in.u16()] = source;
    }
    for (ByteReader in(variables); in.remaining() >= kVariableEntrySize;) {
        // Left to right in the braces, the number is read before its owner, as `storeTables` wrote
        // them.
        const ClipVariable source{in.u16(), in.u16()};
        tables.variables[source] = {in.u16(), in.u16()};
    }
    for (ByteReader in(styles); in.remaining() >= kPairSize;) {
        const uint16_t source = in.u16();
        tables.styles[source] = in.u16();
    }
    for (ByteReader in(functions); in.remaining() >= kPairSize;) {
        const uint16_t source = in.u16();
        tables.functions[source] = in.u16();
    }
    return tables;
}

/// Opening a file enters its libraries in the table, and gives known ones the view that it has stored.
void tidyLibraries(const OpenFileTableCopy& before) {
    for (const LibraryIndex index : fileEntries()) {
        OpenFileEntry& entry = *fileRecord(index);
        // Indexes start at 1 and the saved table at 0, so library 1 is compared with position 0.
        const size_t position = raw(index) - 1;
        if (position < before.size() && before[position]) {
            const OpenFileEntry& former = *before[position];
            // Only the view flags go back to their former state; the rest keep what they are now.
            entry.flags = entry.flags.without(kLibraryViewFlags) | (former.flags & kLibraryViewFlags);
            entry.windowPosition = former.windowPosition;
            entry.windowSize = former.windowSize;
            entry.sortColumn = former.sortColumn;
        } else if (entry.slot == FileIndex::None && fileLinkCount(index) == 0) {
            fileEntryRemove(index);
        }
    }
}

}  // namespace

ClipHeader ClipHeader::now() {
    return {.time = secondsNow(), .ticks = tickCount(), .courseHash = currentCourse().pathHash};
}

Error ClipFile::create(const FileRef& ref) {
    const Error error = fileCreateWithSignature(kClipFile, ref, signatureOf(ref));
    isOpen_ = !failed(error);
    return error;
}

Error ClipFile::finish(const ClipTables& tables) {
    Error error = storeTables(tables);
    // A file whose tables could not be stored is not saved, though its slot is still closed below.
    if (!failed(error)) error = fileSlotSave(kClipFile, Compaction::WholeFile);
    // Cleared before closing, so that a later `close` does not close the slot a second time.
    isOpen_ = false;
    const Error closing = fileSlotClose(kClipFile);
    // An earlier failure outranks one from closing.
    return failed(error) ? error : closing;
}

Result<ClipTables> ClipFile::open(const FileRef& ref) {
    if (rmFileIsOpen(kClipFile)) return Error::TooManyOpenFiles;
    // Must come before opening, which changes the table. If opening fails, the copy stays for
    // `close` to tidy with.
    librariesBefore_ = openFileTableSave();
    const Error error = fileOpenWithSignature(kClipFile, ref, false, signatureOf(ref));
    if (failed(error)) return error;
    // Set before the tables are read, so that `close` also closes a clip whose tables turn out to
    // be damaged.
    isOpen_ = true;
    return readTables();
}

// Each member is emptied as it is used, so a second call does nothing. The slot closes first, so
// `tidyLibraries` judges slots and links as they stand afterwards.
void ClipFile::close() {
    if (std::exchange(isOpen_, false)) (void)fileSlotClose(kClipFile);
    if (const auto before = std::exchange(librariesBefore_, std::nullopt)) tidyLibraries(*before);
}

}  // namespace loom
