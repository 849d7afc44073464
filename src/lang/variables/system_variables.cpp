/*
 * Answers questions about system variables from one constant table. Ids are found by binary search
 * and names through an index built on the first call; the flag tests rest on the id lookup and
 * give false where it finds nothing.
 */
#include "lang/variables/system_variables.h"

#include <algorithm>

#include "lang/name_index.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/records/file_indexes.h"

namespace loom {

// The id must have a row in the table, as the pointer is not tested.
const SysVarDescriptor& sysvarDescriptor(SysVar variable) { return *sysvarDescriptor(variableId(variable)); }

const SysVarDescriptor* sysvarDescriptor(VariableId variable) {
    const std::span<const SysVarDescriptor> table = sysvarTable();
    // Relies on the table's ascending ids. The search stops at the first row not below the wanted
    // id, which may be a later one, hence the test for equality.
    const auto found = std::partition_point(table.begin(), table.end(), [&](const SysVarDescriptor& row) {
        return variableId(row.id) < variable;
    });
    return found != table.end() && variableId(found->id) == variable ? &*found : nullptr;
}

const SysVarDescriptor* sysvarFindByName(std::string_view name) {
    static const NameIndex index(sysvarTable());
    return index.find(name);
}

bool sysvarIsAssignable(VariableId variable) {
    const SysVarDescriptor* descriptor = sysvarDescriptor(variable);
    return descriptor && descriptor->assignable();
}

bool sysvarIsCalculationOnly(VariableId variable) {
    const SysVarDescriptor* descriptor = sysvarDescriptor(variable);
    return descriptor && descriptor->flags.has(SysVarFlag::CalcOnly);
}

Value sysvarInitialValue(SysVar variable) {
    const IconId piece = topIcon(kCourseFile);
    switch (variable) {
    case SysVar::Resume: return int(iconGetInfo(piece, sel::kResumeOnReturn));
    case SysVar::CMITrackAllInteractions: return int(iconGetInfo(piece, sel::kTrackAllInteractions));
    default: return 0;
    }
}

}  // namespace loom
