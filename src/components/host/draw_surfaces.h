#pragma once

// What the host's services read from plug-ins' drawing contexts and rectangles.

#include <courseloom/plugin.h>
#include "platform/base/geometry.h"
#include "platform/drawing/dc.h"

namespace loom {

/// The drawing context of a surface over a window or a drawing context; none for other surfaces.
inline Dc kovSurfaceDc(const KovGraphicsSurface& surface) {
    const bool hasDc = surface.kind == KOV_SURFACE_WINDOW || surface.kind == KOV_SURFACE_DC;
    return hasDc ? Dc(uint32_t(surface.context)) : Dc();
}

/// Rectangles of these interfaces are top, left, bottom, right.
inline Rect kovRectToRect(const KovRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace loom
