#include "lang/values/value.h"

#include "lang/values/lists.h"
#include "lang/values/value_memory.h"

namespace loom {
namespace {

/// A text that outgrows its block gets one with as much room again, so that a text built piece by piece
/// is copied only a few times.
constexpr size_t kGrowth = 2;

std::string beforeNul(std::string text) {
    text.resize(textBeforeNul(asBytes(text)).size());
    return text;
}

}  // namespace

SharedText::SharedText(std::string characters) : characters_(std::move(characters)) {
    valueMemoryTaken(sizeof *this + characters_.size());
}

SharedText::~SharedText() { valueMemoryFreed(sizeof *this + characters_.size()); }

// Made part of `Value::appendText`, its only caller, since every join comes here.
[[gnu::always_inline]] inline bool SharedText::extend(size_t length, std::string_view more) {
    if (references() > 1) {
        const bool longest = characters_.size() == length;
        if (!longest || characters_.capacity() - length < more.size()) return false;
    } else {
        // Nothing else sees the characters after its own, and the block may move.
        valueMemoryFreed(characters_.size() - length);
        characters_.resize(length);
    }
    valueMemoryTaken(more.size());
    characters_.append(more);
    return true;
}

Value::Value(ValueType type, SharedPayload* payload) : type_(type), bits_(std::bit_cast<uint64_t>(payload)) {
    ++payload->references_;
}

Value::Value(std::string text) : Value(ValueType::Text, new SharedText(beforeNul(std::move(text)))) {
    length_ = uint32_t(static_cast<SharedText*>(payload())->characters_.size());
}

Value::Value(ComplexObject& object) : Value(object.kind(), &object) {}

Value::Value(VariableRef variable)
    : type_(ValueType::Reference),
      bits_(raw(variable.id) | uint64_t(variable.iconAtRunTime) << 16 | uint64_t(variable.iconNumber) << 32) {
}

void Value::appendText(std::string_view more) {
    if (isText() && !isCleared() && static_cast<SharedText*>(payload())->extend(length_, more)) {
        length_ += uint32_t(more.size());
        return;
    }
    std::string joined;
    joined.reserve(kGrowth * (text().size() + more.size()));
    joined.append(text()).append(more);
    Value appended(ValueType::Text, new SharedText(std::move(joined)));
    appended.length_ = uint32_t(text().size() + more.size());
    *this = std::move(appended);
}

void Value::destroy(ValueType type, SharedPayload* payload) {
    if (type == ValueType::Text) {
        delete static_cast<SharedText*>(payload);
    } else {
        ComplexObject::destroy(static_cast<ComplexObject*>(payload));
    }
}

}  // namespace loom
