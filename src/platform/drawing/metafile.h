#pragma once

// Metafiles: drawing recorded call by call, to be played back on any context, at any place and size.
// They live only inside the program; the desktop's other programs are never offered one.

#include <optional>

#include "platform/base/bytes.h"
#include "platform/base/geometry.h"
#include "platform/base/handle.h"
#include "platform/drawing/dc.h"

namespace loom {

using Metafile = Handle<struct MetafileTag>;

/// A context whose drawing calls are kept, with the attributes and clip region of each, instead of being
/// drawn. It measures and clips like a bitmap of that size. None for an empty size.
Dc metafileRecord(Size size);
/// Ends the recording and destroys the context. None when the context was not recording.
Metafile metafileClose(Dc recording);
/// False when there is no such metafile.
bool metafileDelete(Metafile metafile);
bool metafileExists(Metafile metafile);
/// The size it was recorded at.
Size metafileSize(Metafile metafile);

/// Draws the recorded calls so that the recorded size fills `into`, in the context's logical coordinates,
/// within its clip region. The context's attributes and clip region are as they were afterwards. False when
/// there is no such metafile.
bool metafilePlay(Dc dc, Metafile metafile, const Rect& into);

/// A metafile with the extent it is to be shown at, in the 16 bytes that the clipboard and modules pass on:
/// mapping mode, width, height and handle, each 32 bits.
struct MetafilePicture {
    /// Every logical unit is a device pixel.
    static constexpr int32_t kTextMapping = 1;
    static constexpr size_t kSize = 16;

    int32_t mappingMode = kTextMapping;
    Size size{};
    Metafile metafile{};
};

Bytes writeMetafilePicture(const MetafilePicture& picture);
/// None when the bytes are too few.
std::optional<MetafilePicture> readMetafilePicture(ByteView bytes);

}  // namespace loom
