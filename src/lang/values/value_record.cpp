/*
 * Converts between a value, its ValueRecord and a block of kValueRecordSize bytes. The type
 * decides what the bytes after it hold, so reading and writing must branch alike. valueToRecord
 * and valueFromRecord deal with what a record can hold by itself and answer nullopt for the rest,
 * which the caller has to store or look up elsewhere.
 */
#include "lang/values/value_record.h"

#include <algorithm>
#include <array>

namespace loom {

ValueRecord readValueRecord(ByteView bytes) {
    // Starts as zeros, so the missing bytes of a short input read as 0; surplus bytes are ignored.
    std::array<uint8_t, kValueRecordSize> whole{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size()), whole.begin());
    ByteReader in(whole);

    ValueRecord record;
    record.type = ValueType(in.skip(1).u8());
    if (record.holdsText()) {
        record.storage = TextStorage(in.u8());
        record.origin = TextOrigin(in.u8());
        record.textSize = in.i32();
        if (record.storage == TextStorage::Inline) {
            record.inlineText = in.fixedText(kMaxInlineText);
        } else {
            record.textRecord = RecordId(in.u32());
        }
    } else if (record.type == ValueType::Real) {
        record.real = in.f64();
    } else if (record.type == ValueType::Reference) {
        record.reference = readVariableRef(in);
    } else {
        record.number = in.u32();
    }
    return record;
}

Bytes writeValueRecord(const ValueRecord& record) {
    ByteWriter out;
    out.u8(0).u8(raw(record.type));
    if (record.holdsText()) {
        out.u8(raw(record.storage)).u8(raw(record.origin)).i32(record.textSize);
        if (record.storage == TextStorage::Inline) {
            out.fixedText(record.inlineText, kMaxInlineText + 1);
        } else {
            out.u32(record.textRecord.bits());
        }
    } else if (record.type == ValueType::Real) {
        out.f64(record.real);
    } else if (record.type == ValueType::Reference) {
        writeVariableRef(out, record.reference);
    } else {
        out.u32(record.number);
    }
    return out.padTo(kValueRecordSize).take();
}

std::optional<ValueRecord> valueToRecord(const Value& value) {
    // text() is empty for other types, so the length test stops only long texts.
    if (value.isSymbol() || value.isObject() || value.text().size() > kMaxInlineText) return std::nullopt;
    ValueRecord record;
    record.type = value.type();
    record.number = value.integer();
    record.real = value.real();
    record.reference = value.reference();
    record.inlineText = value.text();
    // Keeps an empty text apart from a cleared value, which skips this line: empty gives 1 and
    // "abc" gives 4.
    if (value.isText() && !value.isCleared()) record.textSize = int32_t(value.text().size()) + 1;
    return record;
}

std::optional<Value> valueFromRecord(const ValueRecord& record) {
    switch (record.type) {
    case ValueType::Integer: return Value(int32_t(record.number));
    case ValueType::Real: return Value(record.real);
    case ValueType::Reference: return Value(record.reference);
    case ValueType::Text:
        if (record.storage != TextStorage::Inline) return std::nullopt;
        return record.textSize == 0 && record.inlineText.empty() ? Value() : Value(record.inlineText);
    // Symbols and objects end here, as do type numbers that no value has.
    default: return std::nullopt;
    }
}

}  // namespace loom
