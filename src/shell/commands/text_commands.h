#pragma once

#include <optional>

namespace loom {

enum class SizeStep { Up, Down };
/// The next point size, or with `coarse` the next of the usual ones. Nothing when there is none.
std::optional<int> steppedTextSize(int size, SizeStep step, bool coarse);

}  // namespace loom
