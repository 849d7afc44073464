#pragma once

// Putting a knowledge object into a flowline: its model is pasted at the paste hand, and the wizard of the
// knowledge-object icon that it brought is started.

#include <string>

#include "platform/windows/window.h"

namespace loom {

/// False when nothing was put in: no paste hand, or a model that could not be pasted.
bool koInsertObject(const std::string& modelPath);
/// The same at a point of a map window, where the paste hand goes first.
bool koDropObject(Window map, Point point, const std::string& modelPath);

}  // namespace loom
