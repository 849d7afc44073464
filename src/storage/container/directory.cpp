/*
 * Reads and writes the directory of a storage file, which tells where each record lies, how long
 * it is and how it is stored. The ordinary layout names each record's number, while in the compact
 * one the number follows from the row and the length from the distance to the next offset. Both
 * readers check an entry before they put it into a `Directory`. That class keeps its entries
 * sorted by number, beside an index from number to place that must be renewed whenever entries
 * move.
 */
#include "storage/container/directory.h"

#include <algorithm>
#include <limits>

#include "storage/container/stored_record.h"

namespace loom {
namespace {

constexpr uint16_t kTypedFormatWord = 0x4001;
constexpr uint16_t kUntypedFormatWord = 1;
constexpr int64_t kLastRecordNumber = std::numeric_limits<uint16_t>::max();

/// Format 2 counts a record's offset from the data start.
constexpr int32_t kFormatWithRelativeOffsets = 2;
/// Formats 3 and 4 keep their directory in our byte order, whatever the header says.
constexpr int32_t kFirstFormatInOurOrder = 3;
constexpr int32_t kLastFormatInOurOrder = 4;
/// From this format on, an entry gives its record's type, compression and byte order.
constexpr int32_t kFormatWithTypedEntries = 5;

constexpr int16_t kStoredAsIs = 1;
constexpr int16_t kStoredCompressed = 2;
constexpr uint8_t kStoredInOurOrder = 1;
constexpr uint8_t kStoredInOtherOrder = 2;

constexpr uint8_t kCompactCompressed = 1;
constexpr uint8_t kCompactInOurOrder = 2;

DirectoryEntry readEntry(ByteReader& in) {
    DirectoryEntry entry;
    const int32_t number = in.i32();
    // Checked while the number still has 32 bits: 65537 would become 1 in the entry's 16 bits. The
    // caller notices the failure through `in.ok()`.
    if (number < 1 || number > kLastRecordNumber) in.fail();
    entry.number = number;
    entry.type = RecordType(in.i16());
    entry.formatWord = in.u16();
    entry.stored.length = in.i32();
    entry.memorySize = in.i32();
    // Any value but `kStoredCompressed` counts as stored as is, and below, any but
    // `kStoredInOtherOrder` as our order.
    entry.compressed = in.i16() == kStoredCompressed;
    entry.order = in.u8() == kStoredInOtherOrder ? ByteOrder::Big : ByteOrder::Little;
    entry.stored.offset = in.skip(5).i32();
    in.skip(2);
    return entry;
}

/// The formats before typed entries know neither types nor compression.
DirectoryEntry readUntypedEntry(ByteReader& in, int32_t format, FileOffset dataStart) {
    DirectoryEntry entry;
    entry.number = in.u16();
    // The rows differ too: format 2 has the offset right after the number, the others have six
    // bytes in between.
    entry.stored.offset = format == kFormatWithRelativeOffsets ? dataStart + in.i32() : in.skip(6).i32();
    entry.memorySize = entry.stored.length = in.i32();
    return entry;
}

bool isSound(const DirectoryEntry& entry, FileOffset usedEnd) {
    if (!entry.stored.endsBy(usedEnd) || entry.memorySize < 0) return false;
    if (entry.compressed) return isBelievableExpansion(entry.stored.length, entry.memorySize);
    // Without compression a record may use less than its stored bytes but not more: of 100 stored,
    // 90 is accepted and 110 is not.
    return entry.memorySize <= entry.stored.length;
}

Result<Directory> readOrdinaryDirectory(ByteView stored, const StorageFileHeader& header,
                                        FileOffset dataStart) {
    const bool typed = header.format >= kFormatWithTypedEntries;
    const bool alwaysInOurOrder =
        header.format >= kFirstFormatInOurOrder && header.format <= kLastFormatInOurOrder;
    ByteReader in(stored, alwaysInOurOrder ? ByteOrder::Little : header.order);
    Directory directory;
    FileOffset claimedBytes = 0;
    for (int32_t i = 0; i < header.entryCount; ++i) {
        const DirectoryEntry entry = typed ? readEntry(in) : readUntypedEntry(in, header.format, dataStart);
        // Strictly ascending numbers rule out duplicates and let `put` add each entry at the end.
        const bool ascends = entry.number > directory.highestNumber();
        if (!in.ok() || !ascends || !isSound(entry, header.usedEnd)) return Error::DamagedFile;
        directory.put(entry);
        claimedBytes += entry.memorySize;
    }
    // Entries that share their bytes could otherwise multiply what each may claim.
    if (claimedBytes > header.usedEnd * kBestDeflateRatio) return Error::DamagedFile;
    return directory;
}

Result<Directory> readCompactDirectory(ByteView stored, const StorageFileHeader& header) {
    // Row i, counted from 0, describes record i + 1, and the last row only gives the end of the
    // data. Four rows thus describe records 1 to 3, and `rows - 1` is the highest number, which
    // must fit 16 bits.
    const int64_t rows = stored.size() / kCompactEntrySize;
    if (header.entryCount > rows || rows - 1 > kLastRecordNumber) return Error::DamagedFile;

    ByteReader in(stored, header.order);
    Directory directory;
    FileOffset offset = in.i32();
    for (int64_t number = 1; number < rows; ++number) {
        DirectoryEntry entry{.number = uint16_t(number), .memorySize = in.i32()};
        entry.setType(RecordType(in.i8()));
        const uint8_t flags = in.u8();
        // The next row's offset is read ahead to get this record's length. Offsets 100, 140, 140,
        // 200 give record 1 40 bytes, record 2 none and record 3 60.
        const FileOffset next = in.i32();
        entry.stored = {offset, next - offset};
        entry.order = flags & kCompactInOurOrder ? ByteOrder::Little : ByteOrder::Big;
        entry.compressed = flags & kCompactCompressed;
        // A number without a record repeats the row of the next record.
        if (entry.stored.empty()) entry = {entry.number, entry.type, entry.formatWord, entry.stored};
        if (!isSound(entry, header.usedEnd)) return Error::DamagedFile;
        // Numbers without a record are put as well, so the directory has an entry for each number
        // up to the highest.
        directory.put(entry);
        offset = next;
    }
    return directory;
}

void writeCompactRow(ByteWriter& out, const DirectoryEntry& entry, FileOffset offset) {
    out.i32(offset).i32(entry.memorySize).i8(int8_t(entry.type));
    out.u8((entry.compressed ? kCompactCompressed : 0) |
           (entry.order == ByteOrder::Little ? kCompactInOurOrder : 0));
}

}  // namespace

void DirectoryEntry::setType(RecordType newType) {
    // The format word has to follow the type, so a change of type goes through here. `readEntry`
    // takes both from the file instead.
    type = newType;
    formatWord = type == RecordType::Unknown ? kUntypedFormatWord : kTypedFormatWord;
}

// For a number that is not there, this is the place where it belongs.
size_t Directory::placeOf(uint16_t number) const {
    return std::ranges::lower_bound(entries_, number, {}, &DirectoryEntry::number) - entries_.begin();
}

/// The entries from `place` on have moved there, or have just come.
void Directory::notePlacesFrom(size_t place) {
    // The index is addressed by record number, so it must reach the highest one. It grows but does
    // not shrink.
    if (!entries_.empty() && places_.size() <= entries_.back().number)
        places_.resize(entries_.back().number + 1);
    for (; place < entries_.size(); ++place) places_[entries_[place].number] = uint16_t(place);
}

DirectoryEntry* Directory::find(uint16_t number) {
    const size_t place = number < places_.size() ? places_[number] : entries_.size();
    // The index can hold an old or a zero place for a number without an entry, so the number found
    // there decides. The pointer holds until entries are next added or removed.
    return place < entries_.size() && entries_[place].number == number ? &entries_[place] : nullptr;
}

void Directory::put(const DirectoryEntry& entry) {
    if (DirectoryEntry* existing = find(entry.number)) {
        *existing = entry;
        return;
    }
    const size_t place = placeOf(entry.number);
    entries_.insert(entries_.begin() + place, entry);
    notePlacesFrom(place);
}

void Directory::remove(uint16_t number) {
    if (!find(number)) return;
    const size_t place = places_[number];
    entries_.erase(entries_.begin() + place);
    // The entries behind the gap moved down by one. The removed number keeps its old place in the
    // index, which `find` sees through.
    notePlacesFrom(place);
}

std::optional<uint16_t> Directory::firstFreeNumber(uint16_t first) const {
    const std::span<const DirectoryEntry> above = std::span(entries_).subspan(placeOf(first));
    const auto isInUnbrokenRun = [&](const DirectoryEntry& entry) {
        // Compares the entry's number with its own position, so it must get the entry by reference
        // and not a copy. For `first` 2 and the entries 2, 3, 5, the run covers 2 and 3, and the
        // free number is 4.
        return entry.number - first == &entry - above.data();
    };
    const int64_t number =
        first + (std::partition_point(above.begin(), above.end(), isInUnbrokenRun) - above.begin());
    // The run can reach up to the last number, and then nothing is free.
    if (number > kLastRecordNumber) return std::nullopt;
    return uint16_t(number);
}

Result<Directory> rmReadDirectory(ByteView stored, const StorageFileHeader& header, FileOffset dataStart) {
    return header.compactDirectory ? readCompactDirectory(stored, header)
                                   : readOrdinaryDirectory(stored, header, dataStart);
}

Bytes rmWriteDirectory(const Directory& directory, FileOffset size) {
    ByteWriter out;
    for (const DirectoryEntry& entry : directory) {
        // The fields and gaps must match what `readEntry` takes, in the same order.
        out.i32(entry.number).i16(raw(entry.type)).u16(entry.formatWord);
        out.i32(entry.stored.length).i32(entry.memorySize);
        out.i16(entry.compressed ? kStoredCompressed : kStoredAsIs);
        out.u8(entry.order == ByteOrder::Little ? kStoredInOurOrder : kStoredInOtherOrder);
        out.zeros(5).i32(entry.stored.offset).zeros(2);
    }
    // Zeros fill the directory up to `size`; one that is already longer is returned whole.
    return out.zeros(std::max<FileOffset>(size - out.size(), 0)).take();
}

std::optional<Bytes> rmWriteCompactDirectory(const Directory& directory) {
    const auto firstStored =
        std::ranges::find_if(directory, [](const auto& entry) { return !entry.stored.empty(); });
    // Rows ahead of the first stored record need an offset too, and take that record's.
    FileOffset offset = firstStored == directory.end() ? 0 : firstStored->stored.offset;

    ByteWriter out;
    int rows = 0;
    for (const DirectoryEntry& entry : directory) {
        // A row's length is the distance to the next, so there can be no holes either.
        if (!entry.stored.empty() && entry.stored.offset != offset) return std::nullopt;
        // Missing numbers get the row of the next entry. After record 1, entry 4 is written for 2,
        // 3 and 4 with the same offset, so 2 and 3 read back with length 0.
        for (; rows < entry.number; ++rows) writeCompactRow(out, entry, offset);
        offset += entry.stored.length;
    }
    // The closing row's offset gives the last record its length.
    return out.i32(offset).padTo(kCompactEntrySize).take();
}

}  // namespace loom
