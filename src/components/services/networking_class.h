#pragma once

// The networking service as a component class: a module fetches a URL into a stream of its choosing and
// hears of the transfer through a status object, as the program's own fetches do.

#include "platform/base/error.h"

namespace loom {

/// Adds the class to the core's table; before plug-in hosting starts.
Error networkingRegister();

}  // namespace loom
