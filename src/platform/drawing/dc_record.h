#pragma once

// Inside this folder only: what a `Dc` stands for.

#include <optional>

#include "platform/drawing/dc_target.h"

namespace loom {

struct DcRecord {
    DcTarget target;
    DcAttributes attributes;
    /// In device coordinates.
    std::optional<Region> clip;
    /// The image's bounds, the visible part and the clip region intersected, in image coordinates.
    Region drawable;

    /// To be called when the target or the clip region has changed.
    void updateDrawable();

    Point toImage(Point logical) const { return attributes.mapping.toDevice(logical) + target.origin; }
    Rect toImage(const Rect& logical) const {
        return attributes.mapping.toDevice(logical).moved(target.origin);
    }
    /// A colour as the target holds it.
    Pixel resolve(Color color) const;
};

/// Null when there is no such context. The record stays where it is while the context lives.
DcRecord* findDc(Dc dc);

}  // namespace loom
