#pragma once

#include <optional>

#include "shell/commands/authoring_state.h"

namespace loom {

/// Of the active dialog's text, or else the learner's entry field, or else the graphics editor.
TextStyleState menuTextStyleState(const AuthoringState& now);

enum class SizeStep { Up, Down };
/// The next point size, or with `coarse` the next of the usual ones. Nothing when there is none.
std::optional<int> steppedTextSize(int size, SizeStep step, bool coarse);

}  // namespace loom
