#pragma once

// Perpetual responses stay in force when their interaction has been left.

#include <vector>

#include "core/ids.h"

namespace loom {

class RuntimeModule;

/// Keeps them, and has the responses follow the author's edits.
RuntimeModule& responsesModule();

/// Those of the interaction that was last entered come first.
std::vector<IconId> exPerpetualResponses();
bool exIsPerpetualInForce(IconId response);
void exAddPerpetual(IconId response);

/// Ends a response, perpetual or not, with all that it has on the screen and in the menu bar.
void exTakeDownResponse(IconId response);
void exTakeDownPerpetualsWithin(IconId container);

}  // namespace loom
