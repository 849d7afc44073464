/*
 * Passes each read or write of a system variable to the functions bound to it. sysvarGet and
 * sysvarSet find the descriptor, let `reach` settle the icon and then call the accessor. The
 * bindings are one table shared by the whole program, so variables and the icon resolver have to
 * be bound before they are used.
 */
#include "lang/variables/system_variable_access.h"

#include <array>

#include "lang/host.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "lang/variables/variable_kind.h"

namespace loom {
namespace {

struct Accessors {
    SysVarGetter get;
    SysVarSetter set;
};

struct Bindings {
    std::array<Accessors, kSystemVariableSlots> variables;
    SysVarIconResolver resolveIcon;
} bindings;

// The id must lie within kSystemVariableSlots from kFirstSystemVariable, since the index is not
// checked.
Accessors& accessorsOf(SysVar variable) {
    return bindings.variables[raw(variable) - raw(kFirstSystemVariable)];
}

Value zeroOf(ValueType type) {
    if (type == ValueType::Text) return "";
    return type == ValueType::Real ? Value(0.0) : Value(0);
}

/// Nothing when there is no way to the variable's value, which fails the run, or its icon is not found.
std::optional<IconId> reach(const SysVarDescriptor& variable, IconId context, IconId qualifier) {
    const bool aboutAnIcon = variable.qualifier != SysVarQualifier::None;
    if (!sysvarIsBound(variable.id) || (aboutAnIcon && !bindings.resolveIcon)) {
        exprFailNotBuilt(variable.name.empty() ? "@" : variable.name);
        return std::nullopt;
    }
    if (!aboutAnIcon) return context;
    const IconId icon = bindings.resolveIcon(variable, context, qualifier);
    // Only an OptionalIcon variable goes on with a null icon, which its getter and setter must
    // then accept.
    if (!icon && variable.qualifier != SysVarQualifier::OptionalIcon) return std::nullopt;
    return icon;
}

}  // namespace

void sysvarBind(SysVar variable, SysVarGetter getter, SysVarSetter setter) {
    accessorsOf(variable) = {std::move(getter), std::move(setter)};
}

void sysvarBindStored(SysVar variable) {
    sysvarBind(variable, [variable](IconId) {
        const ValueType type = sysvarDescriptor(variable).type;
        const Value stored = variableStore().exVarGetUser({}, variableId(variable));
        // The cleared value becomes 0, 0.0 or an empty text, so a reader gets the declared type in
        // either case.
        return stored.isCleared() ? zeroOf(type) : valueConvert(stored, type);
    });
}

void sysvarBindIconResolver(SysVarIconResolver resolver) { bindings.resolveIcon = std::move(resolver); }

bool sysvarIsBound(SysVar variable) { return bool(accessorsOf(variable).get); }

void sysvarUnbindAll() { bindings = {}; }

Value sysvarGet(IconId context, VariableId variable, IconId qualifier) {
    const SysVarDescriptor* descriptor = sysvarDescriptor(variable);
    // An id that is no system variable reads as 0, and sysvarSet ignores it.
    if (!descriptor) return 0;
    const std::optional<IconId> icon = reach(*descriptor, context, qualifier);
    return icon ? accessorsOf(descriptor->id).get(*icon) : zeroOf(descriptor->type);
}

void sysvarSet(IconId context, VariableId variable, IconId qualifier, const Value& value) {
    const SysVarDescriptor* descriptor = sysvarDescriptor(variable);
    const std::optional<IconId> icon = descriptor ? reach(*descriptor, context, qualifier) : std::nullopt;
    if (!icon) return;

    const Value converted = valueConvert(value, descriptor->type);
    if (const SysVarSetter& set = accessorsOf(descriptor->id).set) {
        set(*icon, converted);
    } else {
        // The same null holder and id that sysvarBindStored reads from, so such a variable needs
        // no setter.
        variableStore().exVarSetUser({}, variable, converted);
    }
}

}  // namespace loom
