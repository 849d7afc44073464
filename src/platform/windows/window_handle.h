#pragma once

#include "platform/base/handle.h"

namespace loom {

/// Names a window. Every operation accepts the null handle and that of a destroyed window: it then does
/// nothing and answers zero, false or empty.
using Window = Handle<struct WindowTag>;

}  // namespace loom
