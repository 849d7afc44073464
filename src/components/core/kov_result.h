#pragma once

// Results of the component interfaces at the border to the rest of the program.

#include <courseloom/plugin.h>

#include "platform/base/error.h"

namespace loom {

Error kovResultToError(KovResult result);
KovResult kovErrorToResult(Error error);
/// A compile or evaluation error number of the calculation language.
KovResult kovCalcErrorToResult(int calcError);

}  // namespace loom
