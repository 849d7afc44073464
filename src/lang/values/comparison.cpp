/*
 * Compares two values in three ways that share the text, real and object helpers below.
 * `valueEqual` wants equal types, `valueCompareOrder` gives sorting an order without unordered
 * pairs, and `valueCompare` converts texts to numbers when the other side is a number. The same
 * pair can therefore differ between them: the text "10" comes before the integer 9 in
 * `valueCompareOrder`, which compares texts, but after it in `valueCompare`.
 */
#include "lang/values/comparison.h"

#include <cmath>

#include "core/text/strings.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"

namespace loom {
namespace {

// Two texts are compared in place; other pairs are written out first, a symbol with its "#".
std::weak_ordering compareAsTexts(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) return strCompare(a.text(), b.text()) <=> 0;
    return strCompare(valueToText(a), valueToText(b)) <=> 0;
}

/// A total order, with the NaNs at its end.
std::weak_ordering compareReals(double a, double b) {
    if (a < b) return std::weak_ordering::less;
    if (a > b) return std::weak_ordering::greater;
    // Reached when neither is smaller. For a NaN and 3 this is true against false, so the NaN is
    // greater; two NaNs, or two equal numbers, tie.
    return std::isnan(a) <=> std::isnan(b);
}

// 0 for other values, 1 for an object, 2 for a property list.
int objectRank(const Value& value) { return int(value.isObject()) + int(value.isPropertyList()); }

// Needs at least one object. Past the rank test both are objects, so the dereferences below have
// something to point at.
std::partial_ordering compareObjects(const Value& a, const Value& b) {
    if (const auto byRank = objectRank(a) <=> objectRank(b); byRank != 0) return byRank;
    if (const auto byCount = valueListCount(a) <=> valueListCount(b); byCount != 0) return byCount;
    // Must come before the texts: an object too big to write out would otherwise be unordered
    // against itself.
    if (a.object() == b.object()) return std::partial_ordering::equivalent;
    const std::optional<std::string> textA = listToText(*a.object());
    const std::optional<std::string> textB = listToText(*b.object());
    if (!textA || !textB) return std::partial_ordering::unordered;
    return strCompare(*textA, *textB) <=> 0;
}

}  // namespace

// Types are not converted, so the integer 1 and the real 1.0 differ.
bool valueEqual(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case ValueType::Text: return compareAsTexts(a, b) == 0;
    case ValueType::Integer: return a.integer() == b.integer();
    case ValueType::Real: return compareReals(a.real(), b.real()) == 0;
    case ValueType::Symbol: return a.symbol() == b.symbol();
    case ValueType::Reference: return false;
    default: return a.object() == b.object();
    }
}

std::weak_ordering valueCompareOrder(const Value& a, const Value& b) {
    if (a.isObject() != b.isObject()) return a.isObject() <=> b.isObject();
    // Objects with equal counts tie whatever they contain.
    if (a.isObject()) return valueListCount(a) <=> valueListCount(b);
    if (a.isText() || a.isSymbol() || b.isText() || b.isSymbol()) return compareAsTexts(a, b);
    return compareReals(valueToReal(a), valueToReal(b));
}

std::partial_ordering valueCompare(const Value& a, const Value& b) {
    if (a.isObject() || b.isObject()) return compareObjects(a, b);
    if (a.isSymbol() && b.isSymbol() && a.symbol() == b.symbol()) return std::partial_ordering::equivalent;
    if ((a.isText() && b.isText()) || a.isSymbol() || b.isSymbol()) return compareAsTexts(a, b);

    // As their difference says: one that is no number (a NaN on either side, or infinity from infinity)
    // counts as equal.
    const double x = valueToReal(valueToNumber(a));
    // The text "10" against the integer 9 becomes 10 and 9, which gives greater.
    const double y = valueToReal(valueToNumber(b));
    return std::isnan(x - y) ? std::partial_ordering::equivalent : x <=> y;
}

}  // namespace loom
