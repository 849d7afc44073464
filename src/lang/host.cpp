/*
 * Holds the one installed implementation of each host interface and hands out either that or a
 * built-in default. The getters thus always have an object to return, and callers need no null
 * check.
 */
#include "lang/host.h"

#include "lang/interpreter/interpreter.h"

namespace loom {
namespace {

/// An installed implementation, or else the interface's own.
template <typename Interface>
struct Installed {
    Interface* implementation = nullptr;
    Interface fallback;

    Interface& get() { return implementation ? *implementation : fallback; }
};

struct {
    Installed<VariableStore> variables;
    Installed<CalculationHost> calculations;
    Installed<LoadedFunctions> functions;
} hosts;

// Returns an empty value for the getters; the setters drop it and leave only the failed status.
Value failWithoutStore() {
    exprSetStatus(ExprError::NotAvailable, "variable store");
    return {};
}

}  // namespace

Value VariableStore::exVarGet(IconId, VariableId, IconId) { return failWithoutStore(); }
void VariableStore::exVarSet(IconId, VariableId, IconId, const Value&) { failWithoutStore(); }
Value* VariableStore::exVarStorage(IconId, VariableId, IconId) { return nullptr; }

PlacesStamp VariableStore::exPlacesStamp(IconId) {
    static uint64_t asked = 0;
    // Counts up on each call, so no two stamps compare equal and no place found earlier passes as
    // still valid.
    return {++asked};
}
Value VariableStore::exVarGetUser(IconId, VariableId) { return failWithoutStore(); }
void VariableStore::exVarSetUser(IconId, VariableId, const Value&) { failWithoutStore(); }

Value LoadedFunctions::ucdCall(IconId, FunctionId, std::span<Value>) {
    exprFailNotBuilt("user code");
    return {};
}

void setVariableStore(VariableStore* store) {
    // Swapped before the interpreter is told, so that whatever it then asks of `variableStore()`
    // reaches the new store. The store must live until another, or null, replaces it.
    hosts.variables.implementation = store;
    exprVariableStoreReplaced();
}
void setCalculationHost(CalculationHost* host) {
    hosts.calculations.implementation = host;
    exprCalculationHostReplaced();
}
void setLoadedFunctions(LoadedFunctions* functions) { hosts.functions.implementation = functions; }

VariableStore& variableStore() { return hosts.variables.get(); }
CalculationHost& calculationHost() { return hosts.calculations.get(); }
LoadedFunctions& loadedFunctions() { return hosts.functions.get(); }

}  // namespace loom
