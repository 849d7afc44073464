#pragma once

// The running totals of judged interactions and responses.

#include <optional>

#include "lang/values/value.h"
#include "lang/variables/system_variable_ids.h"

namespace loom {

class RuntimeModule;

/// The first response that is marked correct or wrong; the null id when there is none.
IconId exScoreFirstJudged(IconId interaction);

/// Counts the interaction if it has a judged response.
void exScoreCountInteraction(IconId interaction);
/// Counts a match, and adds the response's score. The interaction's try counter includes this try.
void exScoreCountResponse(IconId interaction, IconId response);

/// The six counters, the two percentages and `TotalScore`; nothing for any other variable.
std::optional<Value> exScoreGet(SysVar variable);
/// False unless it is one of the six counters.
bool exScoreSet(SysVar variable, const Value& value);

/// Binds the variables of `exScoreGet`.
void bindScoreVariables();

RuntimeModule& exModScore();

}  // namespace loom
