/*
 * Reads argument counts and types out of a function's signature string, and finds its row by id or
 * name. Ids index the table by subtraction, so its rows must follow them without gaps.
 */
#include "lang/functions/function_table.h"

#include <algorithm>

#include "lang/name_index.h"

namespace loom {
namespace {

constexpr char kRepeatMark = '.';

ValueType typeOfLetter(char letter) {
    // Case only tells required from optional, so it is folded here; "A" falls to the default.
    switch (asciiToUpper(letter)) {
    case 'L': return ValueType::Integer;
    case 'N': return ValueType::Number;
    case 'O': return ValueType::LinearList;
    case 'P': return ValueType::PropertyList;
    case 'Q': return ValueType::Rect;
    case 'R': return ValueType::Real;
    case 'S': return ValueType::Text;
    case 'T': return ValueType::Point;
    case 'V': return ValueType::Reference;
    case 'Y': return ValueType::Symbol;
    default: return ValueType::Any;
    }
}

}  // namespace

int SysFuncEntry::minArgs() const {
    return int(std::count_if(signature.begin(), signature.end(), isAsciiUpper));
}

int SysFuncEntry::maxArgs() const {
    return signature.ends_with(kRepeatMark) ? kUnlimitedArguments : int(signature.size());
}

std::optional<ValueType> SysFuncEntry::argType(int position) const {
    if (position < 0 || position >= maxArgs()) return std::nullopt;
    // Only the last letter repeats, and the mark follows it.
    const size_t last = signature.size() - (signature.ends_with(kRepeatMark) ? 2 : 1);
    // With "Sl." `last` is 3 - 2 = 1, so position 5 reads the "l", an integer. An empty signature
    // has returned above, before `last` could wrap.
    return typeOfLetter(signature[std::min(size_t(position), last)]);
}

const SysFuncEntry& sysfnEntry(SysFn function) { return *sysfnEntry(functionId(function)); }

const SysFuncEntry* sysfnEntry(FunctionId function) {
    const std::span<const SysFuncEntry> table = sysfnTable();
    // An id below the first wraps to a huge index, so one comparison rejects both sides.
    const size_t index = raw(function) - raw(table.front().id);
    return index < table.size() ? &table[index] : nullptr;
}

const SysFuncEntry* sysfnFindByName(std::string_view name) {
    static const NameIndex index(sysfnTable());
    return index.find(name);
}

}  // namespace loom
