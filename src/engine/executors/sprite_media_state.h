#pragma once

#include "engine/run/runtime_module.h"

namespace loom {

/// Keeps the media of the loaded sprite assets with a saved run.
RuntimeModule& exModSprites();

}  // namespace loom
