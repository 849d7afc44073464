#include "engine/variables/variables.h"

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

/// A run-time variable takes a value only for an owner that it was defined for.
bool storeValue(VariableHolder holder, const Value& value) {
    const VariableKind kind = varKind(holder.variable);
    if (!runValues() || kind == VariableKind::None) return false;
    if (kind == VariableKind::Runtime && !runValues()->table.find(holder)) return false;
    runValues()->table.put(holder, value);
    return true;
}

class EngineVariableStore : public VariableStore {
public:
    Value exVarGet(IconId context, VariableId id, IconId qualifier) override {
        return loom::exVarGet(context, id, qualifier);
    }
    void exVarSet(IconId context, VariableId id, IconId qualifier, const Value& value) override {
        loom::exVarSet(context, id, qualifier, value);
    }
    Value* exVarStorage(IconId context, VariableId id) override {
        const VariableHolder holder = exVarRedirect({fileOwnerOf(context), id});
        return varKind(holder.variable) == VariableKind::System ? nullptr : entryOf(holder);
    }

    Value exVarGetUser(IconId owner, VariableId id) override { return loom::exVarGetUser(owner, id); }
    void exVarSetUser(IconId owner, VariableId id, const Value& value) override {
        loom::exVarSetUser(owner, id, value);
    }

    void exVarChangedNotify(IconId, VariableId id) override { loom::exVarChangedNotify(id); }
    VariableId exVarFindByName(std::string_view name) override { return loom::exVarFindByName({}, name); }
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
    const std::optional<VariableHolder> holder = resolveReference(context, id, qualifier);
    const Value* value = holder ? entryOf(*holder) : nullptr;
    if (!value) return {};
    return value->isCleared() ? Value(0) : *value;
}

void exVarSet(IconId context, VariableId id, IconId qualifier, const Value& value) {
    if (varKind(id) == VariableKind::System) {
        sysvarSet(context, id, qualifier, value);
        return exVarChangedNotify(id);
    }
    const std::optional<VariableHolder> holder = resolveReference(context, id, qualifier);
    if (holder && varKind(holder->variable) != VariableKind::System && storeValue(*holder, value))
        exVarChangedNotify(holder->variable);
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
    setVariableStore(&engineVariableStore);
    iconHosts().dependencies = &dependencyFinder;
    swapSetConverter(ForeignLayout::Dependencies,
                     [](uint16_t, Swapper& list) { return exDepsByteSwap(list); });
}

void exVariablesTerm() {
    exVarStoreRelease();
    setVariableStore(nullptr);
    iconHosts().dependencies = nullptr;
    swapSetConverter(ForeignLayout::Dependencies, nullptr);
}

}  // namespace loom
