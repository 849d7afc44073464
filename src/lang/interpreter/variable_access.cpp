#include "lang/interpreter/variable_access.h"

#include "lang/host.h"

namespace loom {

/// Null when the variable must be reached through the store.
VariableAccess::Place* VariableAccess::locate(IconId context, VariableRef variable) {
    const VariableId id = plainUserVariable(variable);
    if (id == VariableId::None) return nullptr;
    Place& place = places_[raw(id)];
    if (!place.readable) {
        place.readable = variableStore().exVarStorage(context, id);
        if (!place.readable) return nullptr;
        located_.push_back(id);
    }
    return &place;
}

Value VariableAccess::read(IconId context, VariableRef variable) {
    if (const Place* place = locate(context, variable); place && !place->readable->isCleared())
        return *place->readable;
    return variableStore().exVarGet(context, variable.id, variable.qualifier(context));
}

void VariableAccess::write(IconId context, VariableRef variable, const Value& value) {
    variableStore().exVarSet(context, variable.id, variable.qualifier(context), value);
    if (Place* place = locate(context, variable)) place->writable = place->readable;
}

}  // namespace loom
