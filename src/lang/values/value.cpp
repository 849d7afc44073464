#include "lang/values/value.h"

#include "lang/values/lists.h"
#include "lang/values/value_memory.h"

namespace loom {
namespace {

std::string beforeNul(std::string text) {
    text.resize(textBeforeNul(asBytes(text)).size());
    return text;
}

}  // namespace

SharedText::SharedText(std::string text) : text_(std::move(text)) {
    valueMemoryTaken(sizeof *this + text_.size());
}

SharedText::~SharedText() { valueMemoryFreed(sizeof *this + text_.size()); }

void SharedText::append(std::string_view more) {
    valueMemoryTaken(more.size());
    text_ += more;
}

Value::Value(ValueType type, SharedPayload* payload) : type_(type), bits_(std::bit_cast<uint64_t>(payload)) {
    ++payload->references_;
}

Value::Value(std::string text) : Value(ValueType::Text, new SharedText(beforeNul(std::move(text)))) {}

Value::Value(ComplexObject& object) : Value(object.kind(), &object) {}

Value::Value(VariableRef variable)
    : type_(ValueType::Reference),
      bits_(raw(variable.id) | uint64_t(variable.iconAtRunTime) << 16 | uint64_t(variable.iconNumber) << 32) {
}

ComplexObject* Value::object() const { return isObject() ? static_cast<ComplexObject*>(payload()) : nullptr; }

void Value::appendText(std::string_view more) {
    if (isText() && !isCleared() && payload()->references_ == 1) {
        static_cast<SharedText*>(payload())->append(more);
        return;
    }
    std::string joined;
    joined.reserve(text().size() + more.size());
    joined.append(text()).append(more);
    *this = Value(ValueType::Text, new SharedText(std::move(joined)));
}

void Value::destroy(ValueType type, SharedPayload* payload) {
    if (type == ValueType::Text) {
        delete static_cast<SharedText*>(payload);
    } else {
        ComplexObject::destroy(static_cast<ComplexObject*>(payload));
    }
}

}  // namespace loom
