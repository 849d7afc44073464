/*
 * Maps a library's user variables onto variables of the icon or file that uses it, and manages the
 * run-time variables this may need. exVarRedirect picks the owner that stands in, then looks there
 * for a variable of the same name. When there is none, it defines a run-time one that starts with
 * the library variable's initial value. Run-time ids are shared by name across owners: RunValues
 * counts the uses of a name, while an entry in the value table marks each owner that has it. A
 * TriggerContext sets the icon that stands in and puts the former one back when it ends.
 */
#include "engine/variables/redirection.h"

#include "core/text/strings.h"
#include "engine/variables/run_values.h"
#include "engine/variables/variables.h"
#include "lang/compiler/names.h"
#include "lang/variables/user_variables.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/content_edits.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

IconId triggerIcon;

/// For the icon last asked about: a script reaches the same icon's variables again and again, and the
/// answer needs a walk up the tree.
KeptAnswer<IconId, bool> withinLibrary;

bool belongsToLibrary(IconId owner) {
    return fileIsLibrary(owner.file()) || (owner && withinLibrary.get(owner, [owner] {
               return iconIsWithin(owner, libraryRoot(owner.file()));
           }));
}

// An owner that tests false goes to the running file whatever the trigger is. An icon without a
// trigger comes back as itself, which exVarRedirect takes to mean no redirection.
IconId standInFor(IconId owner) {
    if (!owner) return fileHolder(kCourseFile);
    return triggerIcon ? triggerIcon : owner;
}

// Storing and looking up cut a name in the same way, so a name over the limit is found again. Two
// long names that agree in the kept part share one variable.
std::string_view keptPartOf(std::string_view name) {
    return name.substr(0, strFitBytes(name, kMaxScriptName));
}

VariableId runtimeIdOf(const RunValues& values, std::string_view name) {
    for (const auto& [id, variable] : values.runtimeVariables) {
        if (strEqualNoCase(variable.name, keptPartOf(name))) return id;
    }
    return VariableId::None;
}

VariableId findOrDefine(IconId owner, std::string_view name, VariableHolder original) {
    // The owner's own variable wins over a run-time one of the same name.
    if (const VariableId own = varLookup(owner, name); own != VariableId::None) return own;
    if (const VariableId made = exVarFindByName(owner, name); made != VariableId::None) return made;
    const VariableId id = exVarDefineRuntime(owner, name);
    // The definition must come first, since a run-time variable takes a value only where the table
    // has an entry for its owner. Later references return above, so the initial value does not
    // overwrite what scripts have stored since.
    exVarSetUser(owner, id, varInitialValue(original.owner, original.variable).value_or(Value()));
    return id;
}

}  // namespace

IconId ownerOrRunningFile(IconId owner) { return owner == IconId() ? fileHolder(kCourseFile) : owner; }

VariableHolder exVarRedirect(VariableHolder named) {
    if (varKind(named.variable) != VariableKind::User || !belongsToLibrary(named.owner)) return named;
    const IconId owner = standInFor(named.owner);
    const std::string name = varName(named.owner, named.variable);
    if (owner == named.owner || name.empty()) return named;
    const VariableId id = findOrDefine(owner, name, named);
    // Without a run, or with no ids left, the reference stays with the library's own variable.
    return id == VariableId::None ? named : VariableHolder{owner, id};
}

VariableId exVarDefineRuntime(IconId owner, std::string_view name) {
    RunValues* values = runValues();
    if (!values) return VariableId::None;
    VariableId id = runtimeIdOf(*values, name);
    if (id == VariableId::None) {
        id = values->nextRuntimeVariable;
        // Ids rise and are not handed out again after a release. Once the last is taken, a new
        // name gets None, while names already known still work.
        if (id > kLastRuntimeVariable) return VariableId::None;
        values->nextRuntimeVariable = VariableId(raw(id) + 1);
        values->runtimeVariables[id].name = keptPartOf(name);
    }
    ++values->runtimeVariables[id].uses;

    const VariableHolder holder{ownerOrRunningFile(owner), id};
    // Two owners that define the same name get one id, a use count of 2 and an entry each. An
    // owner that already has an entry keeps its value.
    if (!values->table.find(holder)) values->table.put(holder, {});
    return id;
}

void exVarReleaseRuntime(IconId owner, VariableId id) {
    RunValues* values = runValues();
    if (!values) return;
    const auto variable = values->runtimeVariables.find(id);
    if (variable != values->runtimeVariables.end() && --variable->second.uses == 0)
        values->runtimeVariables.erase(variable);
    // The entry goes even when the id has no run-time name, as with the system variables that
    // sysvarRefresh passes.
    values->table.remove({ownerOrRunningFile(owner), id});
}

VariableId exVarFindByName(IconId owner, std::string_view name) {
    RunValues* values = runValues();
    const VariableId id = values ? runtimeIdOf(*values, name) : VariableId::None;
    // The name may be known through another owner alone, so the entry decides whether this owner
    // has the variable.
    return id != VariableId::None && values->table.find({ownerOrRunningFile(owner), id}) ? id
                                                                                         : VariableId::None;
}

void exVarCarryValue(IconId owner, VariableId newVariable) {
    if (owner.file() != kCourseFile) return;
    const VariableId former = exVarFindByName(owner, varName(owner, newVariable));
    if (former == VariableId::None) return;
    // The value has to be read before the release, which removes the former entry.
    exVarSet(owner, newVariable, owner, exVarGetUser(owner, former));
    exVarReleaseRuntime(owner, former);
}

IconId exTriggerContext() { return triggerIcon; }

// A library's variables stand for the trigger's, so the places found before are not theirs.
TriggerContext::TriggerContext(IconId icon) : previous_(std::exchange(triggerIcon, icon)) {
    if (icon != previous_) exVarForgetPlaces();
}
// Contexts nest, so an inner one must end before the one around it. Known places are kept when the
// icon does not change.
TriggerContext::~TriggerContext() {
    if (std::exchange(triggerIcon, previous_) != previous_) exVarForgetPlaces();
}

}  // namespace loom
