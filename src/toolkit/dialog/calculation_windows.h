#pragma once

#include <optional>

#include "core/ids.h"

namespace loom {

enum class CalcApply : bool {
    Asking,   ///< each changed window asks the author whether to store what was typed
    Quietly,  ///< each stores it without a question
};

/// Has the calculation windows of a file, or else all, store what was typed into them. False when one does
/// not.
bool applyCalculationWindows(std::optional<FileIndex> file = {}, CalcApply how = CalcApply::Asking);

}  // namespace loom
