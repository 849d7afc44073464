#pragma once

#include <optional>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/drawing/dc.h"

namespace loom {

/// A picture that is held ready to be drawn at any size.
class PictureSnapshot {
public:
    enum class Mode : uint8_t {
        Direct,  ///< Drawn anew each time, over what is there.
        Bitmap,  ///< Drawn once, on white, and then stretched.
    };

    /// Nothing when the picture is missing, damaged or empty.
    static std::optional<PictureSnapshot> of(Bytes picture, FileIndex file, IconId icon, Mode mode);
    static std::optional<PictureSnapshot> ofIcon(IconId icon, Mode mode);

    void draw(Dc dc, const Rect& rect) const;

private:
    PictureSnapshot() = default;

    Size size_;
    Bitmap bitmap_;
    Bytes picture_;
    FileIndex file_ = FileIndex::None;
    IconId icon_;
};

}  // namespace loom
