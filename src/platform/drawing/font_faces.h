#pragma once

// Inside this folder only.

#include <string>

#include "platform/drawing/font.h"

namespace loom {

/// The family that stands for a request's face, in the program's code page.
std::string familyFor(const FontRequest& request);

}  // namespace loom
