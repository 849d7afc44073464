#pragma once

#include "platform/base/handle.h"

namespace loom {

/// A drawing context: a target (a window or a bitmap) with the tools and modes for drawing on it.
/// Drawing on no context, or on one that is gone, does nothing.
using Dc = Handle<struct DcTag>;

}  // namespace loom
