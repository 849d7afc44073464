// Making, describing, renaming, copying and deleting user variables.

#include "lang/variables/user_variables.h"

#include "lang/character_map.h"
#include "lang/help_text.h"
#include "lang/host.h"
#include "lang/values/value_record.h"
#include "lang/variables/system_variables.h"
#include "lang/variables/variable_items.h"
#include "storage/references/back_references.h"

namespace loom {
namespace {

/// The item that says which platform wrote a variable's description.
ItemTag originTag(VariableId id) {
    // User variables end at 8192, so origin tags run from 0x8001 to 0xA000, clear of the
    // descriptions' own tags and within 16 bits. Variable 5 keeps its text under 5 and its origin
    // under 0x8005.
    constexpr uint16_t kOriginTags = 0x8000;
    return kOriginTags + raw(id);
}

// Stores the value first, because having a value is what makes the variable exist for the holder.
// A name already on the number is kept with its old spelling, and an empty description leaves a
// former one in place. The steps are not undone here when a later one fails.
Error storeVariable(IconId holder, VariableId id, std::string_view name, const Value& initial,
                    std::string_view description) {
    if (const Error error = varSetValueAndInit(holder, id, initial); failed(error)) return error;
    if (varGetNameText(holder.file(), id).empty()) {
        if (const Error error = varSetName(holder.file(), id, name); failed(error)) return error;
    }
    return description.empty() ? Error::None : varSetDescription(holder, id, description);
}

IconReference referenceTo(IconId holder, VariableId id) {
    return IconReference::toVariable(holder.file(), id, holder.number());
}

// The references are collected before any entry changes, since `bkrefUpdate` needs the former list
// to compare with. False when collecting, rewriting or updating fails; each step runs only if the
// one before it worked.
bool redirectReferences(IconId icon, const IconReference& from, const IconReference& to) {
    const std::optional<ReferenceList> former = iconCollectReferences(icon);
    const auto redirect = [&](ReferenceEntry& entry) {
        if (entry.reference == from) entry.reference = to;
        return true;
    };
    return former && iconForEachReference(icon, redirect) && bkrefUpdate(icon, *former);
}

}  // namespace

std::string varDescription(IconId holder, VariableId id) {
    if (const SysVarDescriptor* system = sysvarDescriptor(id)) return sysvarDescription(system->id);
    if (varKind(id) != VariableKind::User) return {};
    return VariableItems::descriptions(holder).read([id](TagListView items) {
        const ByteView origin = items.find(originTag(id));
        // A text without an origin item is returned as stored; only the Foreign mark leads to
        // translation.
        const bool foreign = !origin.empty() && TextOrigin(origin.front()) == TextOrigin::Foreign;
        return foreign ? translateForeignRemark(items.getString(id)) : std::string(items.getString(id));
    });
}

Error varSetDescription(IconId holder, VariableId id, std::string_view description) {
    if (varKind(id) != VariableKind::User) return kNoSuchVariable;
    const VariableItems items = VariableItems::descriptions(holder);
    if (const Error error = items.put(id, description.empty() ? Bytes() : terminatedText(description));
        failed(error))
        return error;
    // The mark is put again with every new text. One left over from a foreign text would make
    // `varDescription` translate the new one.
    return items.put(originTag(id),
                     textNeedsOriginMark(description) ? Bytes{raw(TextOrigin::Native)} : Bytes());
}

Result<VariableId> varCreate(IconId holder, std::string_view name, const Value& initial,
                             std::string_view description) {
    // This only picks a number; the name is stored later, in `storeVariable`.
    const VariableId id = varFindOrNext(holder.file(), name);
    if (id == VariableId::None) return kNoSuchVariable;

    // Must be asked before storing, which makes the variable exist. The answer decides whether a
    // failure may delete it: one that was there before must survive.
    const bool existed = varExists(holder, id);
    if (holder.file() == kCourseFile) variableStore().variableCreated(holder, id);
    const Error error = storeVariable(holder, id, name, initial, description);
    if (failed(error)) {
        if (!existed) varDelete(holder, id);
        return error;
    }
    if (!existed) variableStore().exVarCarryValue(holder, id);
    return id;
}

// The name item stays, since other holders in the file share it, and `varFindOrNext` gives the
// same number for that name again.
void varDelete(IconId holder, VariableId id) {
    // A description that stays behind is harmless: nothing shows it.
    (void)varSetDescription(holder, id, {});
    varDeleteInitialValue(holder, id);
    if (holder.file() == kCourseFile) variableStore().variableDeleted(holder, id);
}

Error varDeleteIconLocals(IconId icon) {
    if (!icon) return Error::None;
    Error first = Error::None;
    for (const PropertyTag tag : {PropertyTag::VariableValues, PropertyTag::VariableDescriptions,
                                  PropertyTag::VariableBackReferences}) {
        const Error error = iconPropDelete(icon, tag);
        // Keeps the first failure but still tries the remaining properties.
        if (!failed(first)) first = error;
    }
    return first;
}

// A name that is new to the new holder means making a second variable, pointing all referrers at
// it and only then deleting the first. If the name already leads to this same variable, as from
// "score" to "Score", only the stored spelling changes, for all holders in the file.
Result<VariableId> varRename(IconId holder, VariableId id, IconId newHolder, std::string_view newName) {
    if (!varExists(holder, id)) return kNoSuchVariable;
    if (const VariableId named = varFindUser(newHolder, newName); named != VariableId::None) {
        if (newHolder != holder || named != id) return kNoSuchVariable;
        if (const Error error = varSetName(holder.file(), id, newName); failed(error)) return error;
        return id;
    }

    const Result<VariableId> newId =
        varCreate(newHolder, newName, varInitialValue(holder, id).value_or(0), varDescription(holder, id));
    if (!newId) return kNoSuchVariable;
    // After a failure both variables stay, since each may have code that refers to it.
    const IconReference from = referenceTo(holder, id);
    for (const IconId icon : bkrefReferrers(from)) {
        if (!redirectReferences(icon, from, referenceTo(newHolder, *newId))) return kNoSuchVariable;
    }
    // Reached only when every referrer was redirected; deleting earlier would leave code that
    // refers to a missing variable.
    varDelete(holder, id);
    return newId;
}

Result<VariableId> varDefine(IconId source, VariableId id, IconId target, ExistingVariable existing,
                             std::string_view name) {
    const std::string targetName = name.empty() ? varName(source, id) : std::string(name);
    // This also finds system variables: `Keep` answers with their id, while overwriting one is
    // refused below.
    const VariableId known = varLookup(target, targetName);
    if (known != VariableId::None && existing == ExistingVariable::Keep) return known;
    // The name is empty when the source has no such variable and the caller gave none.
    if (targetName.empty() || varKind(known) == VariableKind::System) return kNoSuchVariable;

    const Value initial = varInitialValue(source, id).value_or(0);
    const std::string description = varDescription(source, id);
    // A variable that exists is stored under its known number. An empty source description does
    // not clear the one in the target.
    if (known == VariableId::None) return varCreate(target, targetName, initial, description);
    if (const Error error = storeVariable(target, known, targetName, initial, description); failed(error))
        return error;
    return known;
}

Error varCopyAll(IconId source, IconId target) {
    // The list is a copy, so variables can be stored while it is walked. Copies made before a
    // failure stay.
    for (const NamedVariable& variable : varListOf(source)) {
        const Result<VariableId> copy = varDefine(source, variable.id, target, ExistingVariable::Overwrite);
        if (!copy) return copy.error();
    }
    return Error::None;
}

}  // namespace loom
