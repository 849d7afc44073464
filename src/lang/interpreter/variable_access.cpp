/*
 * Finds through the store where variables are kept and remembers it for the header's inline
 * accessors. `keepPlacesAsked` decides whether remembered places still hold. `read` and `write`
 * serve what those accessors could not, and fill in places through `locate`.
 */
#include "lang/interpreter/variable_access.h"

namespace loom {

// Reloads the counts, their sum and the file even when the places stay, so that the next
// `keepPlacesFor` can answer without asking for a stamp.
bool VariableAccess::keepPlacesAsked(IconId context) {
    VariableStore& store = variableStore();
    const PlacesStamp now = store.exPlacesStamp(context);
    counts_ = store.exPlacesCounts();
    counted_ = counts_.first ? *counts_.first + *counts_.second : 0;
    countedFile_ = context.file();
    if (store_ == &store && stamp_ == now) return true;
    forgetPlaces();
    store_ = &store;
    stamp_ = now;
    return false;
}

void VariableAccess::forgetPlaces() {
    // Clears just the located entries, so the cost follows the places found, not the size of the
    // table.
    for (const VariableId variable : located_) places_[raw(variable)] = {};
    located_.clear();
}

VariableAccess::Place& VariableAccess::placeFor(VariableRef variable) {
    if (isPlainUserVariable(variable)) return places_[raw(variable.id)];
    IconKey& entry = iconKeys_[iconKeyIndex(variable)];
    if (entry.variable == variable) return places_[raw(entry.key)];
    // A reference without a key, such as a system variable's, leaves the table to the icons' variables.
    const VariableId key = iconVariableKey(variable);
    // A colliding variable replaces the entry. That costs a key lookup later but loses no place,
    // since places are stored by key.
    if (key != VariableId::None) entry = {variable, key};
    return places_[raw(key)];
}

/// Null when the variable must be reached through the store.
VariableAccess::Place* VariableAccess::locate(IconId context, VariableRef variable) {
    Place& place = placeFor(variable);
    // The shared entry of None must stay empty, or unrelated variables would read each other's
    // value.
    if (&place == &places_[0]) return nullptr;
    if (!place.readable) {
        place.readable = variableStore().exVarStorage(context, variable.id, variable.qualifier(context));
        if (!place.readable) return nullptr;
        located_.push_back(VariableId(uint16_t(&place - places_.data())));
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
    // `locate` alone leaves `writable` null, so the first assignment after a forget goes through
    // the store.
    if (Place* place = locate(context, variable)) place->writable = place->readable;
}

}  // namespace loom
