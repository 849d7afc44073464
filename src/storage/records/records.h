#pragma once

// The typed, numbered records of the open container files (`record_files.h` opens and commits those).
// A change is visible at once and becomes part of the file on disk at its next commit. A call that
// fails leaves the record as it was.

#include <memory>
#include <vector>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/container/record_type.h"
#include "storage/records/file_indexes.h"

namespace loom {

struct CachedRecord;

/// Keeps a record in memory. All holders of a record share its bytes, and see what a later put stores.
/// A lock may outlive its record or file: it then keeps the bytes to itself and `store` fails.
class [[nodiscard]] RecordLock {
public:
    RecordLock() = default;
    explicit RecordLock(std::shared_ptr<CachedRecord> record);
    RecordLock(RecordLock&& other) noexcept = default;
    RecordLock& operator=(RecordLock&& other) noexcept;
    ~RecordLock() { release(); }

    /// Whether it holds a record. The accessors below need one.
    explicit operator bool() const { return record_ != nullptr; }

    RecordId id() const;
    RecordType type() const;
    /// Whether the record went, deleted or with its file, since the lock was taken: its number may then
    /// name another record.
    bool outlived() const;

    /// The record's content, which may be changed and resized. The vector stays where it is for as long
    /// as the lock lives. A change counts only once it is stored.
    Bytes& bytes() const;

    /// Makes the bytes as they are now the record's content. When that fails (a full disk) they are kept
    /// in memory all the same, and the next commit tries again.
    Error store() const;

    /// Lets go early.
    void release();

private:
    std::shared_ptr<CachedRecord> record_;
};

/// Loads a record. `MissingRecord` for the null id, a closed file or a number without a record;
/// `DamagedFile` or the file's error when it cannot be read.
Result<RecordLock> rmGetRecord(RecordId id);

/// The record's bytes, for the caller to keep. Fails as `rmGetRecord`.
Result<Bytes> rmCopyRecord(RecordId id);

/// The record's bytes where they lie, neither held nor copied, for reading at once; empty when it cannot be
/// loaded. Valid until a record is next loaded, stored or dropped.
ByteView rmPeekRecord(RecordId id);

/// Creates or replaces a record; it may be empty. An existing record keeps its type unless that is
/// `Unknown`. The null id does nothing.
Error rmPutRecord(RecordId id, RecordType type, Bytes content);

/// `rmPutRecord`, and the record stays held.
Result<RecordLock> rmPutAndHoldRecord(RecordId id, RecordType type, Bytes content);

/// Makes a record under the first free number from `kFirstFreeRecordNumber` up. `TooManyRecords` when
/// there is none.
Result<RecordId> rmNewRecord(FileIndex file, RecordType type, Bytes content = {});

/// Record 1 is every file's header.
inline constexpr uint16_t kFirstFreeRecordNumber = 2;

/// The first id from `first` up that has no record; it stays free until something is put there.
Result<RecordId> rmFindFreeRecord(RecordId first);

/// Makes sure that the file has room for `size` more bytes and that the record exists, empty if it is
/// new. Its content does not change.
Error rmReserveRecord(RecordId id, RecordType type, size_t size);

/// Does nothing when there is no such record, or in a packaged file.
void rmDeleteRecord(RecordId id);

bool rmRecordExists(RecordId id);

/// Whether it is in memory, or its stored bytes lie inside the file.
bool rmRecordIsIntact(RecordId id);

/// The size once loaded and the size in the file; 0 when there is no such record.
size_t rmRecordSize(RecordId id);
size_t rmStoredRecordSize(RecordId id);

/// `Unknown` when there is no such record.
RecordType rmRecordType(RecordId id);

/// `kBadRecordType` for a type that does not exist, or a missing record.
Error rmSetRecordType(RecordId id, RecordType type);

/// With `allow` false, a record that changes often stays in memory until the commit, although its file
/// writes through. False when there is no such record.
bool rmSetRecordWriteThrough(RecordId id, bool allow);

/// All records of a file in the order of their numbers.
std::vector<RecordId> rmRecordIds(FileIndex file);
size_t rmRecordCount(FileIndex file);

}  // namespace loom
