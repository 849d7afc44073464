#pragma once

// The media services as a component of the program's own, under their class identifier: for now the
// interface that names formats (`media_formats.h`).

#include "platform/base/error.h"

namespace loom {

/// Adds the class to the core's table; before plug-in hosting starts.
Error mediaServicesRegister();

}  // namespace loom
