#pragma once

// The host's download status as a component class, so that a networking module can report to it.

#include "platform/base/error.h"

namespace loom {

/// Adds the class to the core's table; before plug-in hosting starts.
Error downloadStatusRegister();

}  // namespace loom
