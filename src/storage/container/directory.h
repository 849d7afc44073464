#pragma once

// The directory of a container: where each record lies and how it is stored.

#include <optional>
#include <vector>

#include "storage/container/file_header.h"
#include "storage/container/record_type.h"

namespace loom {

inline constexpr FileOffset kDirectoryEntrySize = 30;
inline constexpr FileOffset kCompactEntrySize = 10;

struct DirectoryEntry {
    uint16_t number = 0;
    RecordType type = RecordType::Unknown;
    uint16_t formatWord = 0;
    Extent stored;
    FileOffset memorySize = 0;
    bool compressed = false;
    ByteOrder order = ByteOrder::Little;

    /// The space was given since the last commit, so no header on disk names it.
    bool uncommitted = false;
    /// Kept out of write-through.
    bool deferred = false;

    /// Also sets the format word that goes with the type.
    void setType(RecordType newType);
};

/// The entries, sorted by record number. Adding or removing one invalidates pointers to the others.
class Directory {
public:
    /// In constant time, since a large course looks its records up by the ten thousand.
    DirectoryEntry* find(uint16_t number);
    /// Adds the entry, or replaces that of its number.
    void put(const DirectoryEntry& entry);
    void remove(uint16_t number);

    /// In logarithmic time. Nothing when all from `first` up are taken.
    std::optional<uint16_t> firstFreeNumber(uint16_t first) const;
    uint16_t highestNumber() const { return entries_.empty() ? 0 : entries_.back().number; }

    size_t size() const { return entries_.size(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    size_t placeOf(uint16_t number) const;
    void notePlacesFrom(size_t place);

    std::vector<DirectoryEntry> entries_;
    /// Where the entry of each number lies in `entries_`; whatever it holds for a number without one.
    std::vector<uint16_t> places_;
};

/// Reads a directory of any form. `DamagedFile` unless the count fits, the numbers ascend, and every
/// record lies inside the used part and claims a size that its stored bytes could have.
Result<Directory> rmReadDirectory(ByteView stored, const StorageFileHeader& header, FileOffset dataStart);

/// The entries, and zeros up to `size` bytes.
Bytes rmWriteDirectory(const Directory& directory, FileOffset size);

/// The form for packaged files. Nothing unless the records follow each other in number order.
std::optional<Bytes> rmWriteCompactDirectory(const Directory& directory);

}  // namespace loom
