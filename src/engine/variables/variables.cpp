#include "engine/variables/variables.h"

#include <array>

#include "engine/run/module_table.h"
#include "engine/tracking/dependencies.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/redirection.h"
#include "engine/variables/run_values.h"
#include "lang/host.h"
#include "lang/variables/system_variable_access.h"
#include "lang/variables/user_variables.h"
#include "storage/byteorder/host.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

IconId fileOwnerOf(IconId context) { return ownerOrRunningFile(fileHolder(context.file())); }

/// Whose value a reference means; nothing when it names an icon that is gone.
std::optional<VariableHolder> resolveReference(IconId context, VariableId id, IconId qualifier) {
    if (qualifier && !iconIsValid(qualifier)) return std::nullopt;
    return exVarRedirect({qualifier ? qualifier : fileOwnerOf(context), id});
}

/// A user variable gets its entry when it is first read. Null for others that have none.
Value* entryOf(VariableHolder holder) {
    if (!runValues()) return nullptr;
    Value* entry = runValues()->table.find(holder);
    if (entry || varKind(holder.variable) != VariableKind::User) return entry;
    Value initial = varInitialValue(holder.owner, holder.variable).value_or(Value());
    return runValues() ? &runValues()->table.put(holder, std::move(initial)) : nullptr;
}

/// A run-time variable takes a value only for an owner that it was defined for. Null when it takes none.
Value* storeValue(VariableHolder holder, const Value& value) {
    const VariableKind kind = varKind(holder.variable);
    if (!runValues() || kind == VariableKind::None) return nullptr;
    if (kind == VariableKind::Runtime && !runValues()->table.find(holder)) return nullptr;
    return &runValues()->table.put(holder, value);
}

/// The value that a reference found last. Scripts reach the same few variables again and again, and working
/// out whose value a reference means costs more than the rest. It holds while the places' stamp is the
/// same.
struct KnownPlace {
    VariableHolder named;  ///< The reference: the icon after "@", or the file's holder, and the id.
    VariableHolder holder;
    Value* value = nullptr;
    uint64_t placesStamp = 0;
};

constexpr size_t kKnownPlaces = 16;

struct {
    std::array<KnownPlace, kKnownPlaces> byId;
} knownPlaces;

VariableHolder namedBy(IconId context, VariableId id, IconId qualifier) {
    return {qualifier ? qualifier : fileOwnerOf(context), id};
}

KnownPlace& knownPlaceFor(VariableHolder named) {
    return knownPlaces.byId[raw(named.variable) % kKnownPlaces];
}

/// Where it is asked most, a script icon's argument and result being handed over, a call of its own would
/// cost about as much as the rest.
[[gnu::always_inline]] inline const KnownPlace* knownPlace(VariableHolder named) {
    const KnownPlace& place = knownPlaceFor(named);
    const bool current = place.value && place.named == named && place.placesStamp == exValuePlacesStamp();
    return current ? &place : nullptr;
}

void rememberPlace(VariableHolder named, VariableHolder holder, Value* value) {
    knownPlaceFor(named) = {named, holder, value, exValuePlacesStamp()};
}

/// The entry of a user variable, made on the first reading, or of another that has one; null for others.
std::optional<std::pair<VariableHolder, Value*>> placeOf(IconId context, VariableId id, IconId qualifier) {
    const VariableHolder named = namedBy(context, id, qualifier);
    if (const KnownPlace* known = knownPlace(named)) return std::pair(known->holder, known->value);
    const std::optional<VariableHolder> holder = resolveReference(context, id, qualifier);
    if (!holder) return std::nullopt;
    Value* value = entryOf(*holder);
    if (value) rememberPlace(named, *holder, value);
    return std::pair(*holder, value);
}

class EngineVariableStore : public VariableStore {
public:
    Value exVarGet(IconId context, VariableId id, IconId qualifier) override {
        return loom::exVarGet(context, id, qualifier);
    }
    void exVarSet(IconId context, VariableId id, IconId qualifier, const Value& value) override {
        loom::exVarSet(context, id, qualifier, value);
    }
    Value* exVarStorage(IconId context, VariableId id, IconId qualifier) override {
        const auto place = placeOf(context, id, qualifier);
        return place && varKind(place->first.variable) != VariableKind::System ? place->second : nullptr;
    }
    PlacesStamp exPlacesStamp(IconId context) override {
        // The places of a context are those of its file.
        return {exValuePlacesStamp(), uint64_t(context.file())};
    }
    PlacesCounts exPlacesCounts() override {
        const ValuePlacesCounts counts = exValuePlacesCounts();
        return {counts.edits, counts.epoch};
    }

    Value exVarGetUser(IconId owner, VariableId id) override { return loom::exVarGetUser(owner, id); }
    void exVarSetUser(IconId owner, VariableId id, const Value& value) override {
        loom::exVarSetUser(owner, id, value);
    }

    void exVarChangedNotify(IconId, VariableId id) override { loom::exVarChangedNotify(id); }
    bool exVarChangesListened() override { return exIsListened(RuntimeEvent::VariableChanged); }
    VariableId exVarFindByName(std::string_view name) override { return loom::exVarFindByName({}, name); }
    VariableId exVarDefineRuntime(std::string_view name) override {
        return loom::exVarDefineRuntime({}, name);
    }
    IconId exTriggerContext() override { return loom::exTriggerContext(); }

    void variableCreated(IconId owner, VariableId id) override {
        exBroadcastEvent({AuthoringChange::Kind::VariableCreated, owner, id});
    }
    void variableDeleted(IconId owner, VariableId id) override {
        exBroadcastEvent({AuthoringChange::Kind::VariableDeleted, owner, id});
    }
    void exVarCarryValue(IconId owner, VariableId id) override { loom::exVarCarryValue(owner, id); }
};

class DependencyFinder : public IconDependencyHost {
public:
    Result<Bytes, TitleError> dependenciesOf(IconId icon, ByteView code) override {
        return exExprDependencies(icon, code);
    }
};

EngineVariableStore engineVariableStore;
DependencyFinder dependencyFinder;

}  // namespace

Value exVarGet(IconId context, VariableId id, IconId qualifier) {
    if (varKind(id) == VariableKind::System) return sysvarGet(context, id, qualifier);
    const Value* value = nullptr;
    if (const KnownPlace* known = knownPlace(namedBy(context, id, qualifier))) {
        value = known->value;
    } else if (const auto place = placeOf(context, id, qualifier)) {
        value = place->second;
    }
    if (!value) return {};
    return value->isCleared() ? Value(0) : *value;
}

void exVarSet(IconId context, VariableId id, IconId qualifier, const Value& value) {
    if (varKind(id) == VariableKind::System) {
        sysvarSet(context, id, qualifier, value);
        return exVarChangedNotify(id);
    }
    // Writing makes a user variable's entry without its initial value, so only a known place is used.
    const VariableHolder named = namedBy(context, id, qualifier);
    if (const KnownPlace* known = knownPlace(named);
        known && varKind(known->holder.variable) != VariableKind::System) {
        runValues()->table.assign(known->holder, *known->value, value);
        return exVarChangedNotify(known->holder.variable);
    }
    const std::optional<VariableHolder> holder = resolveReference(context, id, qualifier);
    if (!holder || varKind(holder->variable) == VariableKind::System) return;
    if (Value* stored = storeValue(*holder, value)) {
        rememberPlace(named, *holder, stored);
        exVarChangedNotify(holder->variable);
    }
}

Value exVarGetUser(IconId owner, VariableId id) {
    const Value* value = entryOf({ownerOrRunningFile(owner), id});
    return value ? *value : Value();
}

void exVarSetUser(IconId owner, VariableId id, const Value& value) {
    storeValue({ownerOrRunningFile(owner), id}, value);
}

void exVarInitialize(IconId context, VariableId id, IconId qualifier) {
    const IconId holder = qualifier ? qualifier : fileOwnerOf(context);
    exVarSet(context, id, qualifier, varInitialValue(holder, id).value_or(Value()));
}

void exVariablesInit() {
    knownPlaces = {};
    setVariableStore(&engineVariableStore);
    iconHosts().dependencies = &dependencyFinder;
    swapSetConverter(ForeignLayout::Dependencies,
                     [](uint16_t, Swapper& list) { return exDepsByteSwap(list); });
}

void exVariablesTerm() {
    knownPlaces = {};
    exVarStoreRelease();
    setVariableStore(nullptr);
    iconHosts().dependencies = nullptr;
    swapSetConverter(ForeignLayout::Dependencies, nullptr);
}

}  // namespace loom
