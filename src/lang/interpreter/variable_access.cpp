#include "lang/interpreter/variable_access.h"

#include "lang/host.h"

namespace loom {

/// Null when the variable must be reached through the store.
const VariableAccess::Place* VariableAccess::locate(IconId context, VariableRef variable) {
    if (!isPlainUserVariable(variable) || variable.id == VariableId::None) return nullptr;
    Place& place = places_[raw(variable.id)];
    if (place.readableIn != epoch_) {
        place.value = variableStore().exVarStorage(context, variable.id);
        if (!place.value) return nullptr;
        place.readableIn = epoch_;
    }
    return &place;
}

Value VariableAccess::read(IconId context, VariableRef variable) {
    if (const Place* place = locate(context, variable); place && !place->value->isCleared())
        return *place->value;
    return variableStore().exVarGet(context, variable.id, variable.qualifier(context));
}

void VariableAccess::write(IconId context, VariableRef variable, const Value& value) {
    variableStore().exVarSet(context, variable.id, variable.qualifier(context), value);
    if (locate(context, variable)) places_[raw(variable.id)].writableIn = epoch_;
}

}  // namespace loom
