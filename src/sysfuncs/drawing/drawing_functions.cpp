/*
 * Binds the drawing functions, most through the three binders of the other files, and runs the
 * zoom animation, which draws growing frames from a point to the whole window.
 */
#include "sysfuncs/drawing/drawing_functions.h"

#include "graphics/screen/presentation_screen.h"
#include "graphics/shapes/primitives.h"
#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "platform/windows/message_queue.h"

namespace loom {
namespace {

constexpr int kLastZoomFrame = 16;
constexpr int kZoomFramesShown = 6;
constexpr int kZoomStepMs = 16;

/// Each frame goes a little further than the one before; the last is the whole area.
Rect zoomFrame(int frame, Point from, const Rect& to) {
    const auto between = [frame](int start, int end) {
        // For a distance of 272, frame 1 has gone 2, frame 8 has gone 72 and frame 16 all 272.
        // Multiplying before dividing keeps the integer steps fine.
        return start + (end - start) * frame * (frame + 1) / (kLastZoomFrame * (kLastZoomFrame + 1));
    };
    return {between(from.x, to.left), between(from.y, to.top), between(from.x, to.right),
            between(from.y, to.bottom)};
}

void zoomRect(int x, int y) {
    if (!screenWindow()) return;
    const Point from{int16_t(x), int16_t(y)};
    const Rect to = screenRectToLogical(screenClientRect());
    const OwnedDc dc = screenGetDC();
    setMix(dc, Mix::Invert);
    // Inverting twice restores the pixels, so each frame is drawn once and erased by drawing it
    // again six steps later. Frame 16 appears at step 16 and goes at step 22, the last.
    for (int step = 0; step <= kLastZoomFrame + kZoomFramesShown; ++step) {
        if (step <= kLastZoomFrame) gfxFrameRect(dc, zoomFrame(step, from, to));
        if (step >= kZoomFramesShown) gfxFrameRect(dc, zoomFrame(step - kZoomFramesShown, from, to));
        sleepPresenting(kZoomStepMs);
    }
}

}  // namespace

void bindDrawingFunctions() {
    bindPenFunctions();
    bindShapeFunctions();
    bindPaletteFunctions();
    sysfnBind(SysFn::ZoomRect, zoomRect);
    sysfnBind(SysFn::PostPict, [] { exprSetStatus(ExprError::UndefinedFunction, "PostPict"); });
}

}  // namespace loom
