/*
 * Draws a path's segments and the marks of its points. Segments are drawn from the fields that
 * `curveRecalc` computes, so a modified path needs that call first.
 */
#include "graphics/paths/path_drawing.h"

#include "graphics/glyphs/glyphs.h"
#include "platform/drawing/shapes.h"

namespace loom {
namespace {

Glyph glyphOf(bool smooth, PathMark mark) {
    switch (mark) {
    case PathMark::Selected: return smooth ? Glyph::SmoothPointSelected : Glyph::SharpPointSelected;
    case PathMark::DragOrigin: return smooth ? Glyph::SmoothPointOrigin : Glyph::SharpPointOrigin;
    case PathMark::Plain: break;
    }
    return smooth ? Glyph::SmoothPoint : Glyph::SharpPoint;
}

}  // namespace

void curveDraw(Dc dc, const MotionPath& path) {
    // Stops before the last point, which starts no segment; a path of one point draws nothing.
    for (int segment = 1; segment < path.count(); ++segment) {
        const PathPoint& from = path.point(segment);
        const Point to = path.point(segment + 1).at;
        if (from.straight)
            drawLine(dc, from.at, to);
        else if (from.sweep >= 0)
            drawArc(dc, from.circle(), from.at, to);
        else
            drawArc(dc, from.circle(), to, from.at);
    }
}

void curveDrawHandles(Dc dc, const MotionPath& path) {
    for (int index = 1; index <= path.count(); ++index) {
        const PathPoint& point = path.point(index);
        curveDrawMark(dc, point.at, point.smooth,
                      index == path.selected ? PathMark::Selected : PathMark::Plain);
    }
}

void curveDrawMark(Dc dc, Point at, bool smooth, PathMark mark) {
    symdimDrawTinted(dc, glyphOf(smooth, mark), kBlack, at);
}

}  // namespace loom
