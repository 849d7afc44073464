#pragma once

// Reading and writing system variables, and binding their values at start-up:
//
//     sysvarBind(SysVar::Pi, [](IconId) { return 3.1415926536; });
//     sysvarBind(SysVar::Checked, isChecked, setChecked);
//     sysvarBindStored(SysVar::EvalStatus);

#include <functional>

#include "lang/variables/system_variables.h"

namespace loom {

/// `icon` is the one that the variable is about, as the resolver found it; for a variable that takes no
/// icon it is the one whose code is running. Values are converted to the variable's type on their way in.
using SysVarGetter = std::function<Value(IconId icon)>;
using SysVarSetter = std::function<void(IconId icon, const Value& value)>;

/// Without a setter, what is written goes to the variable store (`exVarSetUser`).
void sysvarBind(SysVar variable, SysVarGetter getter, SysVarSetter setter = {});

/// For a variable that only holds what was last written: the variable store keeps it.
void sysvarBindStored(SysVar variable);

/// `sysvarResolveIcon`: the icon that a variable with a qualifier is about, or the null id. `qualifier`
/// is the icon named after "@", if any.
using SysVarIconResolver =
    std::function<IconId(const SysVarDescriptor& variable, IconId context, IconId qualifier)>;
void sysvarBindIconResolver(SysVarIconResolver resolver);

bool sysvarIsBound(SysVar variable);
void sysvarUnbindAll();

/// These stand behind `exVarGet` and `exVarSet`, and tell no one of a change. When the variable's icon
/// cannot be found, reading gives the zero of its type and writing does nothing. An unbound variable is
/// reported to `notBuilt` and fails the running calculation.
Value sysvarGet(IconId context, VariableId variable, IconId qualifier = {});
void sysvarSet(IconId context, VariableId variable, IconId qualifier, const Value& value);

}  // namespace loom
