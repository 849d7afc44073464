// How objects are made and end, and who holds them. Lists can be nested as deep as there are objects, and
// can share their sublists, so nothing here recurses or visits a list twice.

#include <algorithm>
#include <iterator>

#include "lang/host.h"
#include "lang/values/lists.h"
#include "lang/values/value_memory.h"

namespace loom {
namespace {

constexpr size_t kRectCoordinates = 4;
constexpr size_t kPointCoordinates = 2;
/// The room for elements that an object leaves when it ends is kept from this many elements on, for the
/// next list that grows into it, and taken by one that needs at least a quarter of it.
constexpr size_t kSpareRoomFrom = 1024;
constexpr size_t kSpareRoomSlack = 4;

struct ObjectCensus {
    size_t live = 0;
    uint64_t visits = 0;
    std::vector<ComplexObject*>* dying = nullptr;  ///< While an object is being destroyed.
    /// The largest room for elements left by an object that ended, holding no element. Made once and never
    /// destroyed, since objects in static values may end after this.
    std::vector<Value>* spareRoom = nullptr;
} census;

}  // namespace

size_t valueLiveObjects() { return census.live; }

Value valueNewComplex(ValueType kind, int count, const Value& fill) {
    if (!isObjectType(kind) || count < 0 || census.live == kMaxLiveObjects) return {};
    ComplexObject& object = *new ComplexObject(kind);
    Value made(object);

    size_t size = std::min(count, kMaxListCount);
    if (object.hasCoordinates()) size = kind == ValueType::Rect ? kRectCoordinates : kPointCoordinates;
    const size_t bytes = size * sizeof(Value) * (object.hasProperties() ? 2 : 1);
    if (!valueMemoryHasRoom(bytes)) return {};

    valueMemoryTaken(bytes);
    object.values_.assign(size, object.hasCoordinates() ? Value(0) : fill);
    if (object.hasProperties()) {
        object.names_.resize(size);
        object.nameKeys_.assign(size, ComplexObject::nameKey(Value()));
    }
    for (const Value& element : object.values_) object.adopt(element);
    return made;
}

ComplexObject::ComplexObject(ValueType kind) : kind_(kind) { ++census.live; }

ComplexObject::~ComplexObject() {
    for (const Value& name : names_) disown(name);
    for (const Value& value : values_) disown(value);
    valueMemoryFreed((names_.size() + values_.size()) * sizeof(Value));
    --census.live;
    if (values_.capacity() < kSpareRoomFrom) return;
    if (!census.spareRoom) census.spareRoom = new std::vector<Value>;
    if (values_.capacity() <= census.spareRoom->capacity()) return;
    values_.clear();
    census.spareRoom->swap(values_);
}

void ComplexObject::growElements() {
    std::vector<Value>* const spare = census.spareRoom;
    const size_t wanted = 2 * values_.capacity();
    if (!spare || spare->capacity() < wanted || spare->capacity() > kSpareRoomSlack * wanted) return;
    std::move(values_.begin(), values_.end(), std::back_inserter(*spare));
    values_.swap(*spare);
    *spare = {};
}

void ComplexObject::appendGrowing(Value element) {
    growElements();
    values_.push_back(std::move(element));
}

void ComplexObject::destroy(ComplexObject* object) {
    if (census.dying) return census.dying->push_back(object);

    std::vector<ComplexObject*> dying;
    census.dying = &dying;
    delete object;
    while (!dying.empty()) {
        ComplexObject* next = dying.back();
        dying.pop_back();
        delete next;
    }
    census.dying = nullptr;
}

void ComplexObject::addHolder(VariableHolder holder) { holdingVariables_.push_back(holder); }

void ComplexObject::removeHolder(VariableHolder holder) {
    const auto found = std::find(holdingVariables_.begin(), holdingVariables_.end(), holder);
    if (found != holdingVariables_.end()) holdingVariables_.erase(found);
}

void ComplexObject::adoptObject(const Value& element) { ++element.object()->holdingLists_[this]; }

void ComplexObject::disown(const Value& element) {
    if (!element.isObject()) return;
    auto& holders = element.object()->holdingLists_;
    if (--holders[this] == 0) holders.erase(this);
}

Error ComplexObject::mayHoldShared(const Value& value) {
    if (value.isText() && !valueMemoryHasRoom(0)) return Error::OutOfMemory;
    if (!value.isObject()) return Error::None;

    const ComplexObject* object = value.object();
    if (object == this) return Error::WrongKind;
    if (object->hasCoordinates() || object->count() == 0) return Error::None;
    const std::vector<ComplexObject*> enclosing = enclosingLists();
    return std::find(enclosing.begin(), enclosing.end(), object) == enclosing.end() ? Error::None
                                                                                    : Error::WrongKind;
}

std::vector<ComplexObject*> ComplexObject::enclosingLists() {
    const uint64_t visit = ++census.visits;
    std::vector<ComplexObject*> found;
    const auto addHoldersOf = [&](const ComplexObject& object) {
        for (const auto& [holder, entries] : object.holdingLists_) {
            if (std::exchange(holder->lastVisit_, visit) != visit) found.push_back(holder);
        }
    };
    addHoldersOf(*this);
    for (size_t next = 0; next < found.size(); ++next) addHoldersOf(*found[next]);
    return found;
}

void ComplexObject::announceChange() {
    if (filling_) return;
    announceToVariables();
    if (holdingLists_.empty()) return;
    for (const ComplexObject* list : enclosingLists()) list->announceToVariables();
}

void ComplexObject::announceToVariables() const {
    for (const VariableHolder& holder : holdingVariables_)
        variableStore().exVarChangedNotify(holder.owner, holder.variable);
}

}  // namespace loom
