#pragma once

// Conversions between the types of the language. None of them fails, except that a list can be too big
// to write out and that there can be too many lists to make another.

#include <optional>

#include "lang/values/value.h"

namespace loom {

/// How numbers and lists become text. The defaults are those of calculations.
struct ValueFormat {
    /// A `NumberStyle` for integers and reals alike. Without it reals get up to eleven decimals.
    std::optional<uint32_t> numbers;
    /// Stands before the blank between a list's elements in place of the comma.
    char listSeparator = 0;
    /// Writes returns, tabs, quotes and backslashes in a list's texts the way source text has them.
    bool escapeTexts = false;
    /// Writes the decimal point as "." whatever the regional setting.
    bool plainDecimalPoint = false;
};

/// A number written with more characters than this is a real, since it might not fit 32 bits.
inline constexpr size_t kMaxIntegerDigits = 9;

/// Reals are truncated and wrap at 32 bits; true and false words count as 1 and 0; symbols, references
/// and objects are 0.
int32_t valueToInteger(const Value& value);
double valueToReal(const Value& value);
/// An integer or a real. A text is a real when it has a decimal separator or more than `kMaxIntegerDigits`
/// characters.
Value valueToNumber(const Value& value);
/// A symbol is "#name". An object is its text form, or empty when that would be too big.
std::string valueToText(const Value& value, const ValueFormat& style = {});
/// A text names its leading identifier, after an optional "#"; a number is taken as the symbol's id.
SymbolId valueToSymbol(const Value& value);
/// An icon's id is nearly always held as an integer; a script icon's call asks for one every time.
inline IconId valueToIcon(const Value& value) {
    return IconId(uint32_t(value.isInteger() ? value.integer() : valueToInteger(value)));
}

/// Any number but 0, a text that reads as one, and every object.
bool valueIsTrue(const Value& value);

/// Whether the text is "TRUE", "T", "YES" or "ON", in any case; and the same for their opposites.
bool valueIsTrueWord(std::string_view text);
bool valueIsFalseWord(std::string_view text);

/// The value as another type. An object becomes one of another kind element by element (a property list
/// gives and takes its names); anything else becomes an empty one. When a result cannot be made it is
/// the cleared value.
Value valueConvert(const Value& value, ValueType target);

/// "[1, 2]", "[#a:1]", "rect(0, 0, 4, 3)", "point(1, 2)". Nothing when the text would take megabytes.
std::optional<std::string> listToText(const ComplexObject& object, const ValueFormat& style = {});

/// The decimal number at the start of the text, with "." as its point; 0 when there is none.
double textToDouble(std::string_view text);

/// The double nearest to a ten-byte little-endian extended real.
double real80ToDouble(std::span<const uint8_t, 10> bytes);

}  // namespace loom
