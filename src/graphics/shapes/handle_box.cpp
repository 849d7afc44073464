/*
 * Draws a handle's square and then restores the context's settings.
 */
#include "graphics/shapes/handle_box.h"

#include "platform/drawing/shapes.h"

namespace loom {

void drawHandleBox(Dc dc, Point center, HandleFill fill, HandleDrawing drawing) {
    const DcSaver saved(dc);
    setPen(dc, Pen{kBlack});
    setBrush(dc, Brush::solid(fill == HandleFill::White ? kWhite : kLightGray));
    // NotXor inverts what lies under black and keeps what lies under white.
    setMix(dc, drawing == HandleDrawing::Toggle ? Mix::NotXor : Mix::Copy);
    drawRectangle(dc, handleBoxAround(center));
}

}  // namespace loom
