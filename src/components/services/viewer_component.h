#pragma once

// The viewer service as a component of the program's own, under its class identifier, so that it is found
// through the core as a plug-in's class would be. Hosting starts it last and stops it first.

#include <courseloom/plugin.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/kov_core.h"
#include "core/files/file_ref.h"
#include "platform/base/bytes.h"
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

/// The started instance; `Error::ZorbNotFound` while none runs. Media of a reader's format are read through
/// the calls below, which answer `Error::ZorbNotFound` too for a viewer whose interface version is older
/// than the one that gave its table the media operations.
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

/// The readers that the started instance lists besides the program's own pictures, which the program's own
/// picture decoder reads without it: a plug-in's images, and sounds; none while no viewer runs.
std::vector<ViewerListing> viewerPluginReaders();
/// The first of those whose "FileExts" hold the name's extension.
std::optional<ViewerListing> viewerPluginReaderFor(std::string_view fileName);
/// The first of those of the format, without regard to case.
std::optional<ViewerListing> viewerPluginReaderOf(std::string_view format);

/// The file opened by the started instance as a data object; `Error::ZorbNotFound` while none runs, the
/// instance's answer mapped otherwise.
Result<KovPtr<KovDataObject>> viewerOpenFile(const FileRef& file);
/// A data object holding the bytes under the format, as the media services make one.
Result<KovPtr<KovDataObject>> viewerDataOf(ByteView bytes, std::string_view format);
/// The name of the first format that the data object carries; empty when it carries none.
std::string viewerDataFormat(KovDataObject* data);

/// The plug-in asset, its media read, that the started instance gives for a data object.
struct ViewerAsset {
    KovPtr<KovAsset> asset;
    std::string typeName;  ///< At most 31 bytes.
};
Result<ViewerAsset> viewerAssetFor(KovDataObject* data);

/// The whole of the stream that the started instance gives to play the sound that the data object carries.
Result<Bytes> viewerSoundOf(KovDataObject* data);

}  // namespace loom
