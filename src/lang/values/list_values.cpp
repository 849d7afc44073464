// Objects as seen through the values that refer to them.

#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "platform/base/scope.h"

namespace loom {
namespace {

// Builds, reads, changes and deep-copies objects through a `Value`, leaving the rules on kinds,
// room and nesting to `ComplexObject`. A value of the wrong type, or the cleared value of a failed
// creation, is met by a type or null check before its object is touched. Builders can therefore
// chain creation and filling, and drop a partly filled object by returning the cleared value.
Error setCoordinates(const Value& value, ValueType kind, std::initializer_list<int> coordinates) {
    if (value.type() != kind) return Error::WrongKind;
    int position = 0;
    for (const int coordinate : coordinates) {
        // Each coordinate that differs is announced on its own: changing (1, 2) to (3, 4)
        // announces (3, 2) first, while an equal coordinate announces nothing.
        if (const Error error = value.object()->setAt(++position, coordinate); failed(error)) return error;
    }
    return Error::None;
}

}  // namespace

ComplexObject* Value::object() const { return isObject() ? static_cast<ComplexObject*>(payload()) : nullptr; }

Value valueNewList(std::span<const Value> elements) {
    Value list = valueNewComplex(ValueType::LinearList);
    for (const Value& element : elements) {
        if (!list.isObject() || failed(list.object()->append(element))) return {};
    }
    return list;
}

Value valueNewPropertyList(std::initializer_list<std::pair<Value, Value>> properties) {
    Value list = valueNewComplex(ValueType::PropertyList);
    for (const auto& [name, value] : properties) {
        if (!list.isObject() || failed(list.object()->appendProperty(name, value))) return {};
    }
    return list;
}

Value valueNewPoint(Point point) {
    const Value value = valueNewComplex(ValueType::Point);
    // A failed creation needs no check of its own, since the cleared value is not a point and the
    // setter answers `WrongKind`.
    return failed(pointValueSet(value, point)) ? Value() : value;
}

Value valueNewRect(const Rect& rect) {
    const Value value = valueNewComplex(ValueType::Rect);
    return failed(rectValueSet(value, rect)) ? Value() : value;
}

std::optional<Point> pointValueGet(const Value& value) {
    if (value.type() != ValueType::Point) return std::nullopt;
    const std::span<const Value> at = value.object()->values();
    // A point has two entries from creation on, which no operation adds to or removes, and `setAt`
    // keeps them integers.
    return Point{at[0].integer(), at[1].integer()};
}

std::optional<Rect> rectValueGet(const Value& value) {
    if (value.type() != ValueType::Rect) return std::nullopt;
    const std::span<const Value> at = value.object()->values();
    return Rect{at[0].integer(), at[1].integer(), at[2].integer(), at[3].integer()};
}

Error pointValueSet(const Value& value, Point point) {
    return setCoordinates(value, ValueType::Point, {point.x, point.y});
}

Error rectValueSet(const Value& value, const Rect& rect) {
    return setCoordinates(value, ValueType::Rect, {rect.left, rect.top, rect.right, rect.bottom});
}

int valueListCount(const Value& value) { return value.isObject() ? value.object()->count() : 0; }

const Value* valueAnyElement(const Value& container, const Value& subscript) {
    const ComplexObject* object = container.object();
    if (!object) return nullptr;
    if (object->hasProperties()) return object->property(subscript);
    return object->valueAt(subscript.isInteger() ? subscript.integer() : valueToInteger(subscript));
}

Error valueSetElement(const Value& container, const Value& subscript, Value value) {
    ComplexObject* object = container.object();
    if (!object) return Error::WrongKind;
    if (object->hasProperties()) return object->setProperty(subscript, std::move(value));
    // Writing position 5 of a linear list of two puts zeros at 3 and 4; a point or rectangle
    // refuses positions past its end.
    return object->setAt(valueToInteger(subscript), std::move(value));
}

Error listPutNext(ComplexObject& object, size_t index, Value name, Value value) {
    const ScopedValue filling(object.filling_, true);
    // Appending, unlike `setProperty`, keeps properties that share a name.
    if (object.hasProperties()) return object.appendProperty(std::move(name), std::move(value));
    // For a linear list this is one past the end, so it grows by one; a point or rectangle already
    // has the entry, which is replaced.
    return object.setAt(int(index) + 1, std::move(value));
}

std::optional<Value> valueDeepCopy(const Value& value) {
    struct Unfilled {
        const ComplexObject* original;
        Value copy;
    };
    std::vector<Unfilled> unfilled;
    // Returns an empty copy at once and leaves its filling to the loop, so depth costs no
    // recursion. A sublist found twice is copied twice. Being still empty when its parent takes
    // it, a copied list skips the search for enclosing lists in `mayHoldShared`.
    const auto beginCopy = [&](const Value& original) {
        if (!original.isObject()) return original;
        return unfilled.emplace_back(Unfilled{original.object(), valueNewComplex(original.type())}).copy;
    };

    const Value result = beginCopy(value);
    while (!unfilled.empty()) {
        // Taken off the stack before filling, because `beginCopy` pushes onto the same vector and
        // may move its entries.
        const auto [original, copy] = std::move(unfilled.back());
        unfilled.pop_back();
        // A failed creation shows only here, perhaps after a parent took the cleared value, so the
        // whole copy is given up.
        if (!copy.isObject()) return std::nullopt;
        for (size_t index = 0; index < original->values().size(); ++index) {
            Value name = original->hasProperties() ? beginCopy(original->names()[index]) : Value();
            if (failed(listPutNext(*copy.object(), index, std::move(name),
                                   beginCopy(original->values()[index]))))
                return std::nullopt;
        }
    }
    return result;
}

}  // namespace loom
