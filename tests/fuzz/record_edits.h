// Damage to a list of records, as fuzz inputs describe it: each edit is a record, a place in it, and a
// byte to put there or the order to cut it there.
#pragma once

#include "platform/base/bytes.h"

namespace loom {

/// What stands for a cut instead of a record's number; the record is then the one that the byte names.
inline constexpr uint8_t kCutRecord = 0xFF;

/// Applies the edits that remain in `in`. `bytesOf` gives a record's bytes from an element of `records`.
template <class Records, class BytesOf>
void applyRecordEdits(Records& records, ByteReader& in, BytesOf bytesOf) {
    if (records.empty()) return;
    while (in.remaining() >= 4) {
        const uint8_t choice = in.u8();
        const size_t place = in.u16();
        const uint8_t value = in.u8();
        Bytes& record = bytesOf(records[(choice == kCutRecord ? value : choice) % records.size()]);
        if (record.empty()) {
            record.push_back(value);
        } else if (choice == kCutRecord) {
            record.resize(place % record.size());
        } else {
            record[place % record.size()] = value;
        }
    }
}

}  // namespace loom
