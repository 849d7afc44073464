/*
 * Converts values between the language's types, with `valueConvert` choosing the conversion by
 * target type. Texts on their way to a number are cut and normalized by `digitsOf`, then read by
 * `strToInt` or `textToDouble`. True and false words matter on the integer path alone. Lists are
 * rebuilt element by element. The last function stands apart and decodes ten-byte reals.
 */
#include "lang/values/conversion.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/number_text.h"
#include "core/settings/intl.h"
#include "core/text/numbers.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "lang/values/lists.h"
#include "platform/base/arithmetic.h"

namespace loom {
namespace {

constexpr int kTrueWordsText = 53;
constexpr int kFalseWordsText = 54;

constexpr uint32_t kRealDecimals = 11;
constexpr size_t kMaxNumberText = 49;
constexpr size_t kMaxRealLiteral = 99;
constexpr size_t kMaxSymbolText = 130;

// The words come from the string table as one comma-separated text, so they can change without
// code.
bool isOneOfWords(std::string_view text, int listText) {
    std::string_view words = strLoadText(listText);
    while (const auto word = strTok(words, ",")) {
        if (strEqualNoCase(*word, text)) return true;
    }
    return false;
}

std::string digitsOf(std::string_view text) { return strNormalizeNumber(text.substr(0, kMaxNumberText)); }

int32_t textToInteger(std::string_view text) {
    // `front` below must not be called on an empty text.
    if (text.empty()) return 0;
    // A leading digit rules the words out and saves loading both lists. A text such as "-5" is
    // looked up in both, then read as a number.
    if (!isAsciiDigit(text.front())) {
        if (valueIsTrueWord(text)) return 1;
        if (valueIsFalseWord(text)) return 0;
    }
    return strToInt(digitsOf(text));
}

// The size counts every character, signs and blanks included: "-12345678" has nine and stays an
// integer, "1234567890" has ten and becomes a real although it would fit.
bool textReadsAsReal(std::string_view text) {
    return text.size() > kMaxIntegerDigits || strPBrk(text, intlCharacters().decimal) != kNotFound;
}

std::string numberToText(const Value& number, const ValueFormat& style) {
    // Without a number style an integer skips the formatter; with one it is formatted as a real.
    if (number.isInteger() && !style.numbers) return std::to_string(number.integer());
    const uint32_t point = style.plainDecimalPoint ? NumberStyle::kDecimalPoint : 0;
    return fmtNumber(valueToReal(number),
                     style.numbers.value_or(NumberStyle::decimals(kRealDecimals)) | point);
}

/// What does not fit the new kind, such as a fifth coordinate, is left out.
Value convertToObject(const Value& value, ValueType kind) {
    Value result = valueNewComplex(kind);
    const ComplexObject* source = value.object();
    ComplexObject* target = result.object();
    // Leaves with an empty object when the source is no object, and with the cleared value when no
    // new object could be made.
    if (!source || !target) return result;

    // The keys are a property list's names or a plain list's elements. [#a:1] made a plain list
    // keeps #a; [5, 6] made a property list gets the names 5 and 6, each with a cleared value.
    const std::span<const Value> keys = source->hasProperties() ? source->names() : source->values();
    for (size_t index = 0; index < keys.size(); ++index) {
        Value entry = keys[index];
        if (target->hasProperties()) entry = source->hasProperties() ? source->values()[index] : Value();
        // The first entry refused ends the copy; those already put stay.
        if (failed(listPutNext(*target, index, keys[index], std::move(entry)))) break;
    }
    return result;
}

}  // namespace

bool valueIsTrueWord(std::string_view text) { return isOneOfWords(text, kTrueWordsText); }
bool valueIsFalseWord(std::string_view text) { return isOneOfWords(text, kFalseWordsText); }

int32_t valueToInteger(const Value& value) {
    if (value.isReal()) return truncateReal(value.real());
    return value.isText() ? textToInteger(value.text()) : value.integer();
}

// Does not ask the word lists, unlike `valueToInteger`, so the two can disagree on a text such as
// "TRUE".
double valueToReal(const Value& value) {
    if (value.isInteger()) return value.integer();
    return value.isText() ? textToDouble(digitsOf(value.text())) : value.real();
}

Value valueToNumber(const Value& value) {
    if (value.isNumber()) return value;
    // Decides the path as well as the type: "TRUE" is short and has no separator, so it goes to
    // `valueToInteger` and gives 1.
    if (textReadsAsReal(value.text())) return valueToReal(value);
    return valueToInteger(value);
}

std::string valueToText(const Value& value, const ValueFormat& style) {
    if (value.isNumber()) return numberToText(value, style);
    if (value.isSymbol()) return '#' + symName(value.symbol()).substr(0, kMaxSymbolText);
    if (value.isObject()) return listToText(*value.object(), style).value_or("");
    return std::string(value.text());
}

SymbolId valueToSymbol(const Value& value) {
    if (value.isNumber()) return SymbolId(valueToInteger(value));
    if (!value.isText()) return value.symbol();
    // Removes one "#" at most; a second one is left for `symInternIdentifier` to deal with.
    return symInternIdentifier(value.text().substr(value.text().starts_with('#') ? 1 : 0));
}

bool valueIsTrue(const Value& value) {
    // Tested before any truncation, which would turn 0.5 into 0 and so into false.
    if (value.isReal()) return value.real() != 0;
    return value.isObject() || value.isReference() || valueToInteger(value) != 0;
}

Value valueConvert(const Value& value, ValueType target) {
    if (target == value.type() || target == ValueType::Any || target == ValueType::Reference) return value;
    switch (target) {
    case ValueType::Text: return valueToText(value);
    case ValueType::Integer:
    // Logical is not reduced to 0 and 1: the real 7.5 becomes 7.
    case ValueType::Logical: return valueToInteger(value);
    case ValueType::Real: return valueToReal(value);
    case ValueType::Number: return valueToNumber(value);
    case ValueType::Symbol: return valueToSymbol(value);
    default: return convertToObject(value, target);
    }
}

double textToDouble(std::string_view text) {
    text = strTrim(text.substr(0, kMaxRealLiteral));
    // `std::from_chars` takes no leading plus, so it is removed. In "+-5" it stays, so that the
    // text fails to parse and gives 0 instead of -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    double number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

double real80ToDouble(std::span<const uint8_t, 10> bytes) {
    constexpr int kExponentMask = 0x7FFF;
    constexpr int kBias = 16383;
    constexpr int kFractionBits = 63;
    // The significand is scaled exactly and rounded once, as the floating-point unit stores it; rounded
    // first to 53 bits, a value in the range of subnormal doubles could round a second time, the wrong way.
    static_assert(std::numeric_limits<long double>::digits >= 64);

    ByteReader in(bytes);
    // The significand comes first in the bytes, so the two reads must keep this order.
    const uint64_t significand = in.u64();
    const int signAndExponent = in.u16();
    // Exponent 0 has the same scale as exponent 1, hence the lower limit.
    const int exponent = std::max(signAndExponent & kExponentMask, 1);
    // With significand 2^63 and exponent 16384 the scale is 2^(16384 - 16383 - 63), or 2^-62,
    // which gives 2.
    double magnitude =
        double(std::ldexp(static_cast<long double>(significand), exponent - kBias - kFractionBits));
    // Replaces the scaled result for the highest exponent. The shift drops the explicit integer
    // bit: no fraction bits left means infinity, else a NaN.
    if (exponent == kExponentMask) magnitude = (significand << 1) == 0 ? HUGE_VAL : std::nan("");
    // The word exceeds the mask exactly when its top bit, the sign, is set: 0xC000 gives a
    // negative number. Zero keeps its sign too.
    return signAndExponent > kExponentMask ? -magnitude : magnitude;
}

}  // namespace loom
