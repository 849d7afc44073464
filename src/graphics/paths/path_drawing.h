#pragma once

#include "graphics/paths/motion_path.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

/// The segments, with the context's pen.
void curveDraw(Dc dc, const MotionPath& path);
/// The marks of all points: triangles for sharp ones, circles for smooth ones.
void curveDrawHandles(Dc dc, const MotionPath& path);

enum class PathMark { Plain, Selected, DragOrigin };

void curveDrawMark(Dc dc, Point at, bool smooth, PathMark mark);

}  // namespace loom
