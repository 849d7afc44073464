// Lines, boxes and ovals, between given points or dragged by the learner. Each becomes a member of the
// drawing picture of the icon whose script asks for it.

#include "engine/erasing/display_sequence.h"
#include "engine/input/mouse_input.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/drawing_picture.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/run.h"
#include "engine/variables/variables.h"
#include "graphics/display/shape_objects.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/functions/binding.h"
#include "platform/base/arithmetic.h"
#include "platform/windows/keys.h"
#include "storage/icons/icon_tree.h"
#include "sysfuncs/drawing/drawing_functions.h"
#include "sysfuncs/drawing/drawing_pen.h"

namespace loom {
namespace {

enum class Figure : uint8_t { Line, Box, Oval };

/// What a script has asked for, less the two points.
struct Stroke {
    IconId icon;
    Figure figure;
    int penWidth;  ///< A negative one stands for solid black.

    PigShape shape(Point from, Point to) const {
        if (figure == Figure::Line) return LineShape{from, to};
        if (figure == Figure::Box) return RectShape{Rect::between(from, to)};
        return OvalShape{Rect::between(from, to)};
    }

    GraphicStyle style() const {
        GraphicStyle style = sfDrawingPen().style;
        int width = saturate<int16_t>(penWidth);
        if (width < 0) {
            style.mode = DrawMode::Opaque;
            style.fillColor = style.penColor = kBlack;
            style.fillOn = true;
            style.penOn = figure == Figure::Line;
            width = style.penOn ? 1 : 0;
        }
        style.penSize = {width, width};
        return style;
    }
};

Point pointAt(int x, int y) { return {int16_t(x), int16_t(y)}; }

void addToDrawing(IconId icon, const DisplayObjectPtr& shape) {
    const int layer = sfDrawingPen().layer;
    exFuncPictureAdd(icon, layer > 0 ? ScreenLayer::Middle : ScreenLayer::Background, layer, shape);
}

void makeShape(const Stroke& stroke, Point from, Point to) {
    addToDrawing(stroke.icon, makeShapeObject(stroke.shape(from, to), stroke.style()));
    exUpdateScreen();
    exVarSet(stroke.icon, variableId(SysVar::LastX), {}, to.x);
    exVarSet(stroke.icon, variableId(SysVar::LastY), {}, to.y);
}

/// Follows the pointer from the last click, as an inverted shape, until the button is released.
class RubberBand {
public:
    RubberBand(const Stroke& stroke, std::optional<Rect> limits)
        : stroke_(stroke), limits_(limits), start_(limited(exLastClick().point)), end_(start_) {}

    void moveTo(Point point) {
        invert();
        end_ = limited(point);
        invert();
    }

    void releaseAt(Point point) {
        invert();
        makeShape(stroke_, start_, limited(point));
        exEndWaitState();
    }

private:
    Point limited(Point point) const {
        if (!limits_) return point;
        return {std::clamp(point.x, limits_->left, limits_->right),
                std::clamp(point.y, limits_->top, limits_->bottom)};
    }

    void invert() const {
        if (end_ == start_) return;
        GraphicStyle style = stroke_.style();
        style.mode = DrawMode::Inverse;
        pigDrawShape(screenGetDC(), stroke_.shape(start_, end_), style, kWhite);
    }

    Stroke stroke_;
    std::optional<Rect> limits_;
    Point start_;
    Point end_;
};

template <Figure kFigure>
void drawBetween(int penWidth, int x1, int y1, int x2, int y2) {
    makeShape({sysfnCurrentIcon(), kFigure, penWidth}, pointAt(x1, y1), pointAt(x2, y2));
}

/// The calculation goes on at once; it is the flow that waits for the release.
template <Figure kFigure>
void drawByDragging(int penWidth, int x1, int y1, int x2, std::optional<int> y2) {
    const IconId icon = sysfnCurrentIcon();
    if (!screenWindow() || exIsPaused() || iconHasChildLists(icon) || !isKeyDownNow(VirtualKey::LeftButton))
        return;

    std::optional<Rect> limits;
    if (y2) limits = Rect::between(pointAt(x1, y1), pointAt(x2, *y2));
    const auto band = std::make_shared<RubberBand>(Stroke{icon, kFigure, penWidth}, limits);
    exUpdateScreen();  // Painting would later wipe out a part of the band.
    exCaptureForWait([band](Point point) { band->moveTo(point); },
                     [band](Point point) { band->releaseAt(point); });
    exEnterWaitState();
}

}  // namespace

void bindShapeFunctions() {
    sysfnBind(SysFn::Line, drawBetween<Figure::Line>);
    sysfnBind(SysFn::Box, drawBetween<Figure::Box>);
    sysfnBind(SysFn::Circle, drawBetween<Figure::Oval>);
    sysfnBind(SysFn::DrawLine, drawByDragging<Figure::Line>);
    sysfnBind(SysFn::DrawBox, drawByDragging<Figure::Box>);
    sysfnBind(SysFn::DrawCircle, drawByDragging<Figure::Oval>);
}

}  // namespace loom
