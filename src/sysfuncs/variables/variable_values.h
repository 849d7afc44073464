#pragma once

// Where each system variable gets its value, and what assigning it does.

#include "engine/kernel/run_table.h"
#include "lang/variables/system_variable_access.h"

namespace loom {

/// Binds the icon resolver and all of the below. Comes after the engine has bound its own variables: what
/// is still unbound then only holds what was last stored.
void bindSystemVariables();

void bindInteractionVariables();
void bindFlowVariables();
void bindDisplayVariables();
void bindInputVariables();
void bindTimeVariables();
void bindEnvironmentVariables();
void bindTrackingVariables();

IconId sysvarResolveIcon(const SysVarDescriptor& variable, IconId context, IconId qualifier);

/// Only the course's icons have an entry in the run; those of a library answer from their options.
IconRunEntry runEntryOrOptions(IconId icon);

/// Binds a variable that is about no icon.
template <typename Getter>
void sysvarBindPlain(SysVar variable, Getter get, SysVarSetter set = {}) {
    sysvarBind(
        variable, [get](IconId) { return Value(get()); }, std::move(set));
}

inline void sysvarBindConstant(SysVar variable, const Value& value) {
    sysvarBind(variable, [value](IconId) { return value; });
}

constexpr double secondsOf(uint32_t milliseconds) { return milliseconds / 1000.0; }

}  // namespace loom
