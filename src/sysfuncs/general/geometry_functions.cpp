// Points and rectangles. Unlike the program's own, a script's rectangle includes all of its edges, and an
// empty one is a rectangle like any other.

#include "lang/functions/binding.h"
#include "platform/base/arithmetic.h"
#include "sysfuncs/general/general_functions.h"

namespace loom {
namespace {

Value makeRect(Arguments given) {
    if (given.size() == 4) {
        return valueNewRect({valueToInteger(given[0]), valueToInteger(given[1]), valueToInteger(given[2]),
                             valueToInteger(given[3])});
    }
    if (given.size() != 2) return {};
    const std::optional<Point> a = pointValueGet(given[0]), b = pointValueGet(given[1]);
    return a && b ? valueNewRect(Rect::between(*a, *b)) : Value();
}

Value intersect(const Value& first, const Value& second) {
    const std::optional<Rect> a = rectValueGet(first), b = rectValueGet(second);
    if (!a || !b) return {};
    return valueNewRect({std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                         std::min(a->bottom, b->bottom)});
}

Value unite(const Value& first, const Value& second) {
    const std::optional<Rect> a = rectValueGet(first), b = rectValueGet(second);
    if (!a || !b) return {};
    return valueNewRect({std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                         std::max(a->bottom, b->bottom)});
}

int moveCorners(const Value& target, Point topLeftBy, Point bottomRightBy) {
    const std::optional<Rect> rect = rectValueGet(target);
    if (!rect) return kWrongArguments;
    return raw(rectValueSet(target,
                            {wrapAdd(rect->left, topLeftBy.x), wrapAdd(rect->top, topLeftBy.y),
                             wrapAdd(rect->right, bottomRightBy.x), wrapAdd(rect->bottom, bottomRightBy.y)}));
}

bool pointInRect(const Value& area, const Value& place) {
    const std::optional<Rect> rect = rectValueGet(area);
    const std::optional<Point> point = pointValueGet(place);
    return rect && point && point->x >= rect->left && point->x <= rect->right && point->y >= rect->top &&
           point->y <= rect->bottom;
}

}  // namespace

void bindGeometryFunctions() {
    sysfnBind(SysFn::Point, [](int x, int y) { return Point{x, y}; });
    sysfnBind(SysFn::Rect, makeRect);
    sysfnBind(SysFn::Intersect, intersect);
    sysfnBind(SysFn::UnionRect, unite);
    sysfnBind(SysFn::PointInRect, pointInRect);
    sysfnBind(SysFn::OffsetRect, [](const Value& rect, int dx, int dy) {
        return moveCorners(rect, {dx, dy}, {dx, dy});
    });
    sysfnBind(SysFn::InflateRect, [](const Value& rect, int dx, int dy) {
        return moveCorners(rect, {wrapNegate(dx), wrapNegate(dy)}, {dx, dy});
    });
}

}  // namespace loom
