#pragma once

#include <vector>

#include "platform/base/bytes.h"
#include "storage/records/records.h"
#include "storage/slots/header_record.h"

namespace loom {

/// A record with one entry for each icon number. `Format` says how an entry is stored:
/// `Entry`, `kWord`, `read(ByteReader&)` and `write(ByteWriter&, Entry)`.
template <class Format>
class IconTable {
public:
    using Entry = typename Format::Entry;

    /// A file without the record has no table until an entry is set. One whose record cannot be read has
    /// empty entries that cannot be set, so that the record is never written over.
    void load(FileIndex file, int capacity) {
        const RecordId record = fileRecordOf(file, Format::kWord);
        if (!record) return;
        const Result<Bytes> stored = rmCopyRecord(record);
        readable_ = bool(stored);
        if (!stored) return;
        ByteReader in(*stored);
        entries_.resize(capacity);
        for (Entry& entry : entries_) entry = Format::read(in);
    }

    bool exists() const { return !entries_.empty(); }
    bool readable() const { return readable_; }

    Entry get(int number) const { return size_t(number) < entries_.size() ? entries_[number] : Entry{}; }

    void set(int number, Entry entry) {
        if (!readable_ || get(number) == entry) return;
        growTo(number + 1);
        entries_[number] = entry;
        changed_ = true;
    }

    void growTo(int capacity) {
        if (!readable_ || entries_.size() >= size_t(capacity)) return;
        entries_.resize(capacity);
        changed_ = true;
    }

    /// For a table that can be made anew from the icons.
    void replace(std::vector<Entry> entries) {
        changed_ = changed_ || entries != entries_;
        entries_ = std::move(entries);
        readable_ = true;
    }

    Error flush(FileIndex file, int capacity) {
        if (!exists()) return Error::None;
        growTo(capacity);
        if (!changed_) return Error::None;
        ByteWriter out;
        for (const Entry& entry : entries_) Format::write(out, entry);
        const Error error = filePutRecord(file, Format::kWord, out.take());
        changed_ = failed(error);
        return error;
    }

private:
    std::vector<Entry> entries_;
    bool readable_ = true;
    bool changed_ = false;
};

struct IconState {
    uint32_t modifiedTime = 0;
    uint8_t flags = 0;  ///< The computed attributes that live here; stored as 32 bits.

    friend bool operator==(IconState, IconState) = default;
};

struct IconStateFormat {
    using Entry = IconState;
    static constexpr HeaderWord kWord = HeaderWord::IconStates;
    static Entry read(ByteReader& in) { return {in.u32(), uint8_t(in.u32())}; }
    static void write(ByteWriter& out, Entry state) { out.u32(state.modifiedTime).u32(state.flags); }
};

/// Bit 0 is the linked mark, bits 8 to 31 are the offset of the link name.
struct IconWordFormat {
    using Entry = uint32_t;
    static constexpr HeaderWord kWord = HeaderWord::IconWords;
    static Entry read(ByteReader& in) { return in.u32(); }
    static void write(ByteWriter& out, Entry word) { out.u32(word); }
};

struct TitleHashFormat {
    using Entry = uint16_t;
    static constexpr HeaderWord kWord = HeaderWord::TitleHashes;
    static Entry read(ByteReader& in) { return in.u16(); }
    static void write(ByteWriter& out, Entry hash) { out.u16(hash); }
};

}  // namespace loom
