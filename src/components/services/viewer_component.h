#pragma once

// The viewer service as a component of the program's own, under its class identifier, so that it is found
// through the core as a plug-in's class would be. Hosting starts it last and stops it first.

#include "platform/base/error.h"

namespace loom {

/// Adds the class to the core's table; before plug-in hosting starts.
Error viewerServiceRegister();

/// Starts the one instance: the shared instance of the first plug-in registered for the class with the
/// viewer's interface, else a new instance of the class. When none can be had the user is told that sounds
/// and some images will not show, and the program goes on: false only for another failure than an unknown
/// class.
bool viewerStart();
void viewerStop();

/// Whether the instance runs.
bool viewerIsStarted();

}  // namespace loom
