/*
 * Keeps the one pen that script functions change and that shapes are drawn with. The bound
 * functions write to it directly, other code reads it through a const reference, and a host object
 * resets, saves and restores it.
 */
#include "sysfuncs/drawing/drawing_pen.h"

#include "engine/run/misc_state.h"
#include "graphics/display/shape_objects.h"
#include "lang/functions/binding.h"
#include "sysfuncs/drawing/drawing_functions.h"

namespace loom {
namespace {

DrawingPen pen;

// Relies on the order of the modes: those after Opaque are refused, both from scripts and from
// saved data.
bool isScriptMode(DrawMode mode) { return mode <= DrawMode::Opaque; }

class PenKeeper : public DrawingPenHost {
public:
    void reset() override { pen = {}; }
    void save(ByteWriter& out) override { writeGraphicStyle(out, pen.style); }

    bool restore(ByteReader& in) override {
        const GraphicStyle style = readGraphicStyle(in);
        if (!in.ok() || !isScriptMode(style.mode)) return false;
        // Only the style is saved, so the layer goes back to 0 here. When the data is refused
        // above, the pen stays as it was.
        pen = {style};
        return true;
    }
};

// Of a mode, of arrows and of a colour's parts only the low byte counts, and of a switch the low two.

void setMode(int number) {
    // 257 counts as 1, and a number that is no script mode leaves the former mode in place.
    if (const auto mode = DrawMode(uint8_t(number)); isScriptMode(mode)) pen.style.mode = mode;
}

void setFill(int on, std::optional<int> color) {
    pen.style.fillOn = uint16_t(on) != 0;
    if (color) pen.style.fillColor = {uint32_t(*color)};
}

void setFrame(int on, std::optional<int> color) {
    pen.style.penOn = uint16_t(on) != 0;
    if (color) pen.style.penColor = {uint32_t(*color)};
}

}  // namespace

const DrawingPen& sfDrawingPen() { return pen; }

void bindPenFunctions() {
    // Static because the host is registered by address and has to outlive this call.
    static PenKeeper keeper;
    setDrawingPenHost(&keeper);
    sysfnBind(SysFn::SetMode, setMode);
    sysfnBind(SysFn::SetFill, setFill);
    sysfnBind(SysFn::SetFrame, setFrame);
    sysfnBind(SysFn::SetLine, [](int arrows) { pen.style.arrows = Arrows(uint8_t(arrows)); });
    sysfnBind(SysFn::SetLayer, [](int layer) { pen.layer = layer; });
    sysfnBind(SysFn::RGB, [](int red, int green, int blue) { return Color::rgb(red, green, blue).value; });
}

}  // namespace loom
