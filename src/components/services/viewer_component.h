#pragma once

// The viewer service as a component of the program's own, under its class identifier, so that it is found
// through the core as a plug-in's class would be. Hosting starts it last and stops it first.

#include <courseloom/plugin.h>

#include <string>
#include <string_view>
#include <vector>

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

/// The started instance, which every reading of media of a reader's format asks; `Error::ZorbNotFound`
/// while none runs.
Result<KovViewer*> viewerService();

/// One media reader as the started instance lists it.
struct ViewerListing {
    std::string category;  ///< "Image", "Sound" or "Movie".
    std::string format;
    std::string fileExts;  ///< ".png;.jpeg"
    std::string displayName;
    std::string patterns;  ///< "*.png;*.jpeg"
};

/// The readers that the started instance lists, in its order; `Error::ZorbNotFound` while none runs.
Result<std::vector<ViewerListing>> viewerListReaders();

/// Whether the reader's "FileExts" hold the name's extension, without regard to case.
bool viewerReadsFile(const ViewerListing& reader, std::string_view fileName);

/// Whether the instance runs.
bool viewerIsStarted();

}  // namespace loom
