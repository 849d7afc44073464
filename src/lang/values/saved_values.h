#pragma once

// Writing values to a state file and reading them back, with lists that were shared shared again. The
// owner of the file derives from these classes to say where long texts, symbols and objects go.

#include <map>
#include <vector>

#include "lang/values/value_record.h"
#include "platform/base/error.h"

namespace loom {

/// One saver serves one save, and numbers the objects that it meets from 1.
class ValueSaver {
public:
    virtual ~ValueSaver() = default;

    /// The value's record. Each object that it reaches goes to `putObject`, unless an earlier value did.
    Result<ValueRecord> valueToSaved(const Value& value);

protected:
    /// Stores a text that is too long for its value's record, and answers the state record's number.
    virtual Result<uint16_t> putText(std::string_view text) = 0;
    /// Answers the id under which the symbol is saved.
    virtual Result<uint32_t> putSymbol(SymbolId symbol) = 0;
    virtual Error putObject(uint16_t id, ByteView saved) = 0;

private:
    Result<ValueRecord> recordOf(const Value& value);
    Result<Bytes> savedForm(const ComplexObject& object);

    std::map<const ComplexObject*, uint16_t> ids_;
    std::vector<Value> objects_;  ///< By id - 1.
    size_t written_ = 0;
};

/// One restorer serves one restore. It trusts nothing in the file: a malformed object or one that
/// contains itself is `DamagedFile`. Variables are not entered as holders: whoever stores the value does.
class ValueRestorer {
public:
    virtual ~ValueRestorer() = default;

    Result<Value> valueFromSaved(const ValueRecord& record);

protected:
    /// The text of a record whose storage is `CourseRecord` or `StateRecord`.
    virtual Result<std::string> getText(const ValueRecord& record) = 0;
    virtual Result<SymbolId> getSymbol(uint32_t savedId) = 0;
    virtual Result<Bytes> getObject(uint16_t id) = 0;

private:
    Result<Value> valueOf(const ValueRecord& record);
    Error fill(ComplexObject& object, ByteView saved);
    Result<Value> readEntry(ByteReader& in);

    std::map<uint32_t, Value> objects_;
    std::vector<uint32_t> unfilled_;
};

}  // namespace loom
