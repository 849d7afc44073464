#pragma once

// The media services as a component of the program's own, under their class identifier: the interfaces that
// name formats (`media_formats.h`), read and make data objects (`media_data.h`), register plug-ins' windows
// for drops (`media_drops.h`) and read dragged files.

#include "platform/base/error.h"

namespace loom {

/// Adds the class to the core's table; before plug-in hosting starts.
Error mediaServicesRegister();

/// Lets go of the drop targets and readers that plug-ins left; before their modules are unloaded.
void mediaServicesShutDown();

}  // namespace loom
