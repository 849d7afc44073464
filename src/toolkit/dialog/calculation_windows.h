#pragma once

namespace loom {

/// Has every open calculation window store what was typed into it. False when one does not.
bool applyCalculationWindows();

}  // namespace loom
