#pragma once

// "Link to Exported Files" for a display: each bitmap that was exported becomes an object that shows its
// file, where the bitmap was and showing the part of it that the bitmap showed.

#include <optional>
#include <vector>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/geometry.h"

namespace loom {

struct ExportedBitmap {
    FileRef file;
    /// The part of the bitmap that showed, when it was not all of it.
    std::optional<Rect> crop;
};

/// `exported` has an entry for every bitmap of the picture, in order; those without a file stay bitmaps.
/// On success the icon shows the new picture and uses external media.
Error expLinkDisplay(IconId icon, ByteView picture,
                     const std::vector<std::optional<ExportedBitmap>>& exported);

}  // namespace loom
