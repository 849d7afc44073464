// A saved object is: u8 kind, u32 size of its holder records, u32 count, u32 size of one array of entries;
// the holder records; then the coordinates, or the elements, or the names followed by the values.
// Holders follow from what holds what, so none are written and those of other writers are passed over.

#include "lang/values/saved_values.h"

#include "lang/values/lists.h"

namespace loom {
namespace {

size_t entrySize(const ComplexObject& object) {
    return object.hasCoordinates() ? sizeof(int32_t) : kValueRecordSize;
}

}  // namespace

// Works through a queue instead of recursing: recordOf gives a new object the next id and queues
// it, and savedForm may queue more while the loop runs. An object met again, even inside itself,
// is not queued twice.
Result<ValueRecord> ValueSaver::valueToSaved(const Value& value) {
    const Result<ValueRecord> record = recordOf(value);
    while (record && written_ < objects_.size()) {
        const Result<Bytes> saved = savedForm(*objects_[written_++].object());
        if (!saved) return saved.error();
        // written_ was raised above, so it now equals the id: the object at index 0 is saved as 1.
        if (const Error error = putObject(written_, *saved); failed(error)) return error;
    }
    return record;
}

Result<ValueRecord> ValueSaver::recordOf(const Value& value) {
    if (const std::optional<ValueRecord> plain = valueToRecord(value)) return *plain;

    ValueRecord record;
    record.type = value.type();
    if (value.isText()) {
        const Result<uint16_t> number = putText(value.text());
        if (!number) return number.error();
        record.storage = TextStorage::StateRecord;
        // Counts one more than the characters, so a text of 300 is recorded as 301.
        record.textSize = int32_t(value.text().size()) + 1;
        record.textRecord = RecordId(FileIndex::None, *number);
    } else if (value.isSymbol()) {
        const Result<uint32_t> id = putSymbol(value.symbol());
        if (!id) return id.error();
        record.number = *id;
    } else {
        const auto [entry, isNew] = ids_.try_emplace(value.object(), objects_.size() + 1);
        // The copy keeps the object alive, so its address, the key in ids_, cannot pass to another
        // object during the save.
        if (isNew) objects_.push_back(value);
        record.number = entry->second;
    }
    return record;
}

Result<Bytes> ValueSaver::savedForm(const ComplexObject& object) {
    ByteWriter out;
    // The last number covers one array only, even when names and values both follow: four
    // coordinates give 4 * 4 = 16 bytes.
    out.u8(raw(object.kind())).u32(0).u32(object.count()).u32(object.count() * entrySize(object));
    for (const std::span<const Value> entries : {object.names(), object.values()}) {
        for (const Value& entry : entries) {
            if (object.hasCoordinates()) {
                out.i32(entry.integer());
                continue;
            }
            const Result<ValueRecord> record = recordOf(entry);
            if (!record) return record.error();
            out.bytes(writeValueRecord(*record));
        }
    }
    return out.take();
}

// valueOf makes objects empty and queues their ids; this loop fills them, which may queue more.
// The value to be returned already refers to the same object, so it sees the contents that arrive
// later.
Result<Value> ValueRestorer::valueFromSaved(const ValueRecord& record) {
    const Result<Value> value = valueOf(record);
    while (value && !unfilled_.empty()) {
        const uint32_t id = unfilled_.back();
        unfilled_.pop_back();
        const Result<Bytes> saved = getObject(id);
        if (!saved) return saved.error();
        if (const Error error = fill(*objects_.at(id).object(), *saved); failed(error)) return error;
    }
    return value;
}

Result<Value> ValueRestorer::valueOf(const ValueRecord& record) {
    if (const std::optional<Value> plain = valueFromRecord(record)) return *plain;

    if (record.type == ValueType::Text) {
        // Inline texts were answered above, so a storage other than these two can only come from a
        // malformed record.
        if (record.storage != TextStorage::CourseRecord && record.storage != TextStorage::StateRecord)
            return Error::DamagedFile;
        const Result<std::string> text = getText(record);
        if (!text) return text.error();
        return Value(*text);
    }
    if (record.type == ValueType::Symbol) {
        const Result<SymbolId> symbol = getSymbol(record.number);
        if (!symbol) return symbol.error();
        return Value(*symbol);
    }
    if (!isObjectType(record.type) || record.number > kMaxLiveObjects) return Error::DamagedFile;
    if (!objects_.contains(record.number)) {
        const Value object = valueNewComplex(record.type);
        if (!object.isObject()) return Error::OutOfMemory;
        // Entered before it is filled, so a later record with this number, even one inside the
        // object itself, gets the same object and is not queued again.
        objects_.emplace(record.number, object);
        unfilled_.push_back(record.number);
    }
    return objects_.at(record.number);
}

Error ValueRestorer::fill(ComplexObject& object, ByteView saved) {
    ByteReader in(saved);
    const auto kind = ValueType(in.u8());
    const size_t holderBytes = in.u32();
    const size_t count = in.u32();
    const size_t arrayBytes = in.u32();
    in.skip(holderBytes);
    ByteReader names(in.bytes(object.hasProperties() ? arrayBytes : 0));
    ByteReader values(in.bytes(arrayBytes));
    // The count is checked against the array's size before the loop relies on it: three
    // coordinates must come with exactly 12 bytes.
    if (!in.ok() || kind != object.kind() || arrayBytes != count * entrySize(object))
        return Error::DamagedFile;

    for (size_t index = 0; index < count; ++index) {
        const Result<Value> name = object.hasProperties() ? readEntry(names) : Value();
        if (!name) return name.error();
        const Result<Value> value = object.hasCoordinates() ? Value(values.i32()) : readEntry(values);
        if (!value) return value.error();
        const Error error = listPutNext(object, index, *name, *value);
        // The entries come from the file, so a WrongKind refusal means damage; other errors pass
        // on unchanged.
        if (failed(error)) return error == Error::WrongKind ? Error::DamagedFile : error;
    }
    return Error::None;
}

// A nested object is only created or looked up here; valueFromSaved fills it later, so deep
// nesting does not deepen the calls.
Result<Value> ValueRestorer::readEntry(ByteReader& in) {
    return valueOf(readValueRecord(in.bytes(kValueRecordSize)));
}

}  // namespace loom
