#pragma once

// The sixteen bytes in which a value is stored in a course or a state file, or sent to another program.

#include <string>

#include "lang/values/value.h"

namespace loom {

inline constexpr size_t kValueRecordSize = 16;
/// A text of up to this many characters lies inside the record.
inline constexpr size_t kMaxInlineText = 7;

/// Types that only a variable's stored initial value has: both are texts, to be read again.
inline constexpr ValueType kStoredObjectText = ValueType(19);
inline constexpr ValueType kStoredSymbolText = ValueType(20);

/// Where a stored text's characters are. Other numbers meant memory of the program that wrote them.
enum class TextStorage : uint8_t { Inline = 0, CourseRecord = 2, StateRecord = 3 };

/// Which platform wrote a text that has characters from 128 up.
enum class TextOrigin : uint8_t { Unmarked = 0, Native = 1, Foreign = 2 };

/// Only the members that belong to its type are read and written.
struct ValueRecord {
    ValueType type = ValueType::Text;

    uint32_t number = 0;  ///< An integer, a symbol's id or an object's id.
    double real = 0;
    VariableRef reference;

    TextStorage storage = TextStorage::Inline;
    TextOrigin origin = TextOrigin::Unmarked;
    int32_t textSize = 0;  ///< With the NUL; 0 for the cleared value.
    std::string inlineText;
    RecordId textRecord;

    bool holdsText() const {
        return type == ValueType::Text || type == kStoredObjectText || type == kStoredSymbolText;
    }
};

/// Bytes that are missing at the end read as zeros.
ValueRecord readValueRecord(ByteView bytes);
Bytes writeValueRecord(const ValueRecord& record);

/// The record of a value that needs nothing outside it: a number, a reference or a short text.
std::optional<ValueRecord> valueToRecord(const Value& value);
std::optional<Value> valueFromRecord(const ValueRecord& record);

}  // namespace loom
