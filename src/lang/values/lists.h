#pragma once

// Linear lists, property lists, points and rectangles. Positions count from 1.
//
// A change that fails leaves the object as it was and gives `WrongKind` (an operation that the kind does
// not have, a position out of range, a full list, a list that would contain itself) or `OutOfMemory`.
// A change that succeeds is announced to every variable that holds the object, directly or through lists.

#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "lang/values/value.h"
#include "lang/values/value_memory.h"
#include "platform/base/error.h"
#include "platform/base/geometry.h"

namespace loom {

inline constexpr int kMaxListCount = 32767;
inline constexpr size_t kMaxLiveObjects = 32768;

enum class SortOrder : uint8_t { Unsorted = 0, Ascending = 1, Descending = 2 };

/// A variable that holds an object. `owner` is the variable's icon, or number 0 of its file.
struct VariableHolder {
    IconId owner;
    VariableId variable;
    friend auto operator<=>(VariableHolder, VariableHolder) = default;
};

/// Made by `valueNewComplex` and the functions beside it; lives as long as a `Value` refers to it.
class ComplexObject : public SharedPayload {
public:
    /// As `Value::object`, for a value that is known to hold an object, without a call.
    static ComplexObject& of(const Value& value) { return *static_cast<ComplexObject*>(value.payload()); }

    ValueType kind() const { return kind_; }
    bool hasProperties() const { return isPropertyListType(kind_); }
    /// A point or a rectangle: a fixed number of integers.
    bool hasCoordinates() const { return kind_ == ValueType::Rect || kind_ == ValueType::Point; }

    int count() const { return int(values_.size()); }
    /// The elements, the coordinates, or the values of a property list. Valid until the next change.
    std::span<const Value> values() const { return values_; }
    /// A property list's names, each at the position of its value; empty for other kinds.
    std::span<const Value> names() const { return names_; }

    /// Null when there is no such position, or no such property.
    const Value* valueAt(int position) const { return entryAt(values_, position); }
    const Value* nameAt(int position) const { return entryAt(names_, position); }
    const Value* property(const Value& name) const;

    /// The first position from `from` on that matches by `valueCompareOrder`; 0 when none does.
    int findValue(const Value& value, int from = 1) const;
    int findName(const Value& name, int from = 1) const;

    /// Replaces an element, a coordinate or a property's value. Only a linear list grows, as by `insertAt`.
    Error setAt(int position, Value value);
    /// Not for coordinates.
    Error deleteAt(int position);

    // Linear lists only.
    /// Makes the list unsorted. Takes constant time on average.
    Error append(Value value);
    /// Beyond the end, the gap is filled with zeros.
    Error insertAt(int position, Value value);
    /// Inserts at its place in a sorted list and appends to any other. Answers the position.
    Result<int> add(Value value);
    /// As `add` of a number to an unsorted list, the way loops build one: false, and no change, where `add`
    /// would do more than append it. Unless `announce`, which may be false only while no variable's change
    /// is heard, the change is not announced.
    [[gnu::always_inline]] bool appendNumber(const Value& number, bool announce) {
        if (kind_ != ValueType::LinearList || sortOrder_ != SortOrder::Unsorted || !number.isNumber() ||
            count() == kMaxListCount || !valueMemoryTake(sizeof(Value)))
            return false;
        if (values_.size() < values_.capacity()) {
            values_.push_back(number);
        } else {
            appendGrowing(number);
        }
        if (announce) announceChange();
        return true;
    }

    // Property lists only.
    Error appendProperty(Value name, Value value);
    /// Beyond the end, it appends.
    Error insertProperty(int position, Value name, Value value);
    Result<int> addProperty(Value name, Value value);
    /// Replaces the value of the first property of that name, or appends one.
    Error setProperty(Value name, Value value);

    /// The order that `add` and `addProperty` keep. A change that breaks it makes the list unsorted.
    SortOrder sortOrder() const { return sortOrder_; }
    /// Sorts a linear list by its elements and a property list by its names.
    void sort(SortOrder order);
    /// Rearranges the entries as `listSortedIndexes` says; `indexes` has each of 0 to count - 1 once.
    void reorder(std::span<const size_t> indexes);

    /// Whoever stores an object in a variable says so here, and again when it takes it out.
    void addHolder(VariableHolder holder);
    void removeHolder(VariableHolder holder);

private:
    friend class Value;
    friend Value valueNewComplex(ValueType kind, int count, const Value& fill);
    friend Error listPutNext(ComplexObject& object, size_t index, Value name, Value value);

    explicit ComplexObject(ValueType kind);
    ~ComplexObject();
    static void destroy(ComplexObject* object);

    static size_t nameKey(const Value& name);
    static const Value* entryAt(const std::vector<Value>& entries, int position) {
        return position >= 1 && size_t(position) <= entries.size() ? &entries[size_t(position) - 1] : nullptr;
    }
    const std::vector<Value>& sortKeys() const { return hasProperties() ? names_ : values_; }
    /// Where `add` puts the key: after the last entry unless the list is sorted.
    int sortedPosition(const Value& key) const {
        return sortOrder_ == SortOrder::Unsorted ? count() + 1 : placeInOrder(key);
    }
    int placeInOrder(const Value& key) const;
    void checkOrderAround(size_t index);
    int findText(const Value& name) const;
    bool hasNamePositions() const;
    /// To be called after a name was inserted at `index`, or with no index after any other change of names.
    void namesChanged(std::optional<size_t> inserted = std::nullopt);
    Error insertEntry(size_t index, const Value* name, Value value);
    Error pushElement(Value&& value);
    /// Before an element is added to elements that fill their room: takes the room that a long list left
    /// when it ended, where that is enough and not much more, so that a long list made again and again, as
    /// loops do, does not take new memory from the system as it grows each time.
    void growElements();
    /// Takes a copy of the element first, which may be one of those that growing moves.
    void appendGrowing(Value element);

    /// Numbers and symbols always may be held, so only texts and objects are looked at.
    Error mayHold(const Value& value) {
        return value.isText() || value.isObject() ? mayHoldShared(value) : Error::None;
    }
    Error mayHoldShared(const Value& value);
    void adopt(const Value& element) {
        if (element.isObject()) adoptObject(element);
    }
    void adoptObject(const Value& element);
    void disown(const Value& element);
    void announceChange();
    void announceToVariables() const;
    std::vector<ComplexObject*> enclosingLists();

    ValueType kind_;
    SortOrder sortOrder_ = SortOrder::Unsorted;
    bool filling_ = false;  ///< It is new, so no variable needs to hear of a change.
    std::vector<Value> values_;
    std::vector<Value> names_;
    /// For each name, a key of its characters when it is a text and 0 when it is not, so that a search for
    /// a text passes over most of the others without reading them.
    std::vector<size_t> nameKeys_;
    /// The name that was last looked for from the first position, and where it was found, for a script
    /// reads and then replaces the same property. Forgotten whenever the names change.
    mutable Value lastName_;
    mutable int lastNamePosition_ = 0;
    /// For a long list whose names are all texts: the first position of each key, so that a text is found
    /// without a search. Made when it is first needed, kept up as names are appended, and forgotten when
    /// names change otherwise.
    enum class NamePositions : uint8_t { Unmade, Made, Unusable };
    mutable NamePositions namePositionsState_ = NamePositions::Unmade;
    mutable std::unordered_map<size_t, int> namePositions_;
    std::map<ComplexObject*, int> holdingLists_;  ///< With how many of their entries.
    std::vector<VariableHolder> holdingVariables_;
    uint64_t lastVisit_ = 0;
};

/// A new object of `count` copies of `fill` (at most `kMaxListCount`; a property list's names are
/// cleared), or a point or rectangle of zeros. The cleared value when the count is negative or when
/// there are too many objects or elements already.
Value valueNewComplex(ValueType kind, int count = 0, const Value& fill = {});

// These too give the cleared value when the object cannot be made.
Value valueNewList(std::span<const Value> elements = {});
Value valueNewPropertyList(std::initializer_list<std::pair<Value, Value>> properties = {});
Value valueNewPoint(Point point);
Value valueNewRect(const Rect& rect);

/// Nothing when the value is of another type.
std::optional<Point> pointValueGet(const Value& value);
std::optional<Rect> rectValueGet(const Value& value);
/// Changes the object that the value refers to; `WrongKind` when it is of another type.
Error pointValueSet(const Value& value, Point point);
Error rectValueSet(const Value& value, const Rect& rect);

/// The count of any object; 0 for other values.
int valueListCount(const Value& value);

/// As `valueElement`, for any container and subscript.
const Value* valueAnyElement(const Value& container, const Value& subscript);

/// What a subscript reads: by name in a property list, else by position. Null when there is none.
inline const Value* valueElement(const Value& container, const Value& subscript) {
    // Reading a linear list at a position is what loops do most.
    if (container.isLinearList() && subscript.isInteger())
        return ComplexObject::of(container).valueAt(subscript.integer());
    return valueAnyElement(container, subscript);
}
Error valueSetElement(const Value& container, const Value& subscript, Value value);

/// Fills a new object of any kind, one `index` after the other from 0. Only a property list takes `name`.
Error listPutNext(ComplexObject& object, size_t index, Value name, Value value);

/// A copy that shares no object with the original, at any depth; nothing when there is no room for it.
std::optional<Value> valueDeepCopy(const Value& value);

/// For each place in the sorted sequence, the index from 0 of the key that belongs there.
std::vector<size_t> listSortedIndexes(std::span<const Value> keys, SortOrder order);

/// How many objects exist now.
size_t valueLiveObjects();

}  // namespace loom
