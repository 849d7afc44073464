#pragma once

// "Link to Exported Files" for a display: each bitmap that was exported becomes an object that shows its
// file, where the bitmap was and showing the part of it that the bitmap showed; each media object whose
// media were exported shows the file in their place, fitted and cut as before.

#include <algorithm>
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

/// What a display's export wrote: an entry for every bitmap and for every media object of the picture, each
/// in order; those without a file stay as they are.
struct ExportedDisplay {
    std::vector<std::optional<ExportedBitmap>> bitmaps;
    std::vector<std::optional<FileRef>> media;

    bool wroteAny() const {
        return std::ranges::any_of(bitmaps, [](const auto& file) { return file.has_value(); }) ||
               std::ranges::any_of(media, [](const auto& file) { return file.has_value(); });
    }
};

/// On success the icon shows the new picture and uses external media, and the media that the replaced
/// objects kept in the course are deleted.
Error expLinkDisplay(IconId icon, ByteView picture, const ExportedDisplay& exported);

}  // namespace loom
