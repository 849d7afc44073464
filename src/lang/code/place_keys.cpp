#include "lang/code/place_keys.h"

#include <unordered_map>

namespace loom {
namespace {

uint64_t bitsOf(VariableRef variable) { return uint64_t(raw(variable.id)) << 16 | variable.iconNumber; }

/// Never forgotten: loaded code holds the keys for as long as it lives, which can be longer than a course,
/// and a key given again to another variable would let a quick way take one for the other.
struct {
    std::unordered_map<uint64_t, VariableId> given;
} iconVariableKeys;

}  // namespace

VariableId iconVariableKey(VariableRef variable) {
    const bool namesIconVariable = variable.id != VariableId::None && variable.id <= kLastUserVariable &&
                                   variable.iconNumber != 0 && !variable.iconAtRunTime;
    if (!namesIconVariable) return VariableId::None;
    auto& given = iconVariableKeys.given;
    if (const auto found = given.find(bitsOf(variable)); found != given.end()) return found->second;
    if (given.size() == kIconVariableKeys) return VariableId::None;
    const VariableId key{uint16_t(raw(kFirstIconVariableKey) + given.size())};
    given.emplace(bitsOf(variable), key);
    return key;
}

VariableId placeKeyOf(VariableRef variable) {
    const VariableId plain = plainUserVariable(variable);
    return plain == VariableId::None ? iconVariableKey(variable) : plain;
}

}  // namespace loom
