#pragma once

// The viewer service as a component of the program's own, under its class identifier, so that it is found
// through the core as a plug-in's class would be. Hosting starts it last and stops it first.

#include "platform/base/error.h"

namespace loom {

/// Adds the class to the core's table; before plug-in hosting starts.
Error viewerServiceRegister();

/// Makes the one instance and starts it. When it cannot be made the user is told that sounds and some
/// images will not show, and the program goes on: false only for another failure.
bool viewerStart();
void viewerStop();

/// Whether the instance runs.
bool viewerIsStarted();

}  // namespace loom
