#pragma once

// Data objects of the media services: data under one or more formats, each its bytes. Drops bring them, and
// plug-ins make their own. Files dragged in come as one block of paths in the program's drive form, each
// ended by a NUL, with one NUL more at the end.

#include <courseloom/plugin.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/core/kov_core.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

struct MediaFormatData {
    uint16_t format = 0;
    Bytes bytes;
};

/// An empty data object; empty on a failure.
KovPtr<KovDataObject> mediaNewData();

/// The formats of a data object of ours in the order they were put; null for any other object, also for an
/// address that leads nowhere readable.
std::vector<MediaFormatData>* mediaDataFormats(KovDataObject* data);

/// The format's bytes replace those it had, or come last.
void mediaDataPut(std::vector<MediaFormatData>& formats, uint16_t format, Bytes bytes);

/// None when the data lack the format.
const Bytes* mediaDataFind(const std::vector<MediaFormatData>& formats, uint16_t format);

/// The block of the dragged-files format for these paths.
Bytes mediaDraggedFilesBlock(const std::vector<std::string>& paths);

/// The paths of a dragged-files block; none when the block is not ended as it must be.
std::optional<std::vector<std::string>> mediaDraggedFiles(const Bytes& block);

Error mediaDataRegister();

}  // namespace loom
