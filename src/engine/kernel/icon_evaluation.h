#pragma once

// Evaluating the expressions and calculations that icons keep in their properties.

#include <optional>

#include "lang/interpreter/interpreter.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// Nothing when the icon has no usable code under the tag. It runs on behalf of `context` if that is an
/// icon, else of the icon itself.
std::optional<Evaluation> exEvalIconExpr(IconId icon, PropertyTag tag, IconId context = {});

bool exEvalIconBool(IconId icon, PropertyTag tag, bool whenAbsent);
int32_t exEvalIconInt(IconId icon, PropertyTag tag, int32_t whenAbsent);
double exEvalIconReal(IconId icon, PropertyTag tag, double whenAbsent);

/// A time limit that the author gives in seconds; 0 when it is absent or not positive.
uint32_t exEvalIconMilliseconds(IconId icon, PropertyTag tag);

/// Runs the icon's calculation, unless it is a script icon, and brings live expressions up to date.
void exRunIconCalc(IconId icon);
/// The icon's calculation, ready to run; nothing when it has none that can run. It stays what is stored until
/// the storage's edit count moves.
std::optional<CompiledCode> exAttachedCalc(IconId icon);

/// Drops the code that is kept ready to run.
void exForgetLoadedCode();

}  // namespace loom
