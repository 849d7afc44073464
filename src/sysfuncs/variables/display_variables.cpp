// The presentation window and the objects in it.

#include "core/fixed_point.h"
#include "core/program_info.h"
#include "engine/executors/display_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/run_table.h"
#include "engine/motion/object_motion.h"
#include "engine/objects/object_layers.h"
#include "engine/presentation/object_focus.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "sysfuncs/variables/variable_values.h"
#include "text/search/display_texts.h"

namespace loom {
namespace {

// What the Layer variable reads for an icon with no object on show.
constexpr int kNotDisplayed = -1;

// An icon without an object gives an empty rectangle, so its edges and sizes read as default
// values, not as an error.
Rect boundsOf(IconId icon) { return exObjectRect(icon).value_or(Rect()); }

// Null both for a kind of icon that has no content and for one whose object isn't there now. The
// pointer is looked up at each call and shouldn't be held while expressions are evaluated, as they
// may erase the object.
DisplayObject* contentOf(IconId icon) { return iconHasContent(icon) ? exFindObject(icon) : nullptr; }

MotionState motionOf(IconId icon) {
    const DisplayObject* object = exFindObject(icon);
    return object ? exMotionState(*object) : MotionState::Idle;
}

enum class Axis : bool { X, Y };

/// How far the object's centre has come along the line or area of the icon that placed it.
Fixed fractionAlong(Axis axis, IconId owner, Point center) {
    // For a line from 100 to 300 and a centre at 150 this is 50 / 200, a quarter in fixed point. A
    // vertical line has no width, so its X fraction is 0 and nothing is divided by zero. The
    // result isn't clamped: a centre left of the line gives a negative fraction.
    const Rect line = iconPropGetRect(owner, PropertyTag::MotionLine).value_or(Rect());
    const int length = axis == Axis::X ? line.width() : line.height();
    return length == 0 ? 0 : fixedDiv(axis == Axis::X ? center.x - line.left : center.y - line.top, length);
}

// Turns the object's place into the author's own scale: with a range from 10 to 50, halfway along
// gives 10 + 40 / 2 = 30.
double sysvarObjectPosition(IconId icon, Axis axis) {
    const DisplayObject* object = exFindObject(icon);
    const ObjectGeometry geometry = object ? exObjectGetGeometry(*object) : ObjectGeometry();
    const auto valueAt = [](ValueRange range, Fixed fraction) {
        return range.base + (range.end - range.base) * fraction / kFixedOne;
    };
    // The motion type is that of the icon which placed the object, not of the icon asked about.
    switch (iconGetInfo(geometry.owner, sel::kMotionType)) {
    // A path has a single position, so both axes use the X range and PositionX equals PositionY
    // here.
    case MotionType::PathToPoint: return valueAt(geometry.x, geometry.pathPosition);
    case MotionType::DirectToLine:
    case MotionType::DirectToGrid:
        return valueAt(axis == Axis::X ? geometry.x : geometry.y,
                       fractionAlong(axis, geometry.owner, exObjectCenter(icon).value_or(Point())));
    // Objects placed by other kinds of motion have no scale to report.
    default: return 0;
    }
}

bool isDirectToScreen(IconId icon) { return contentOf(icon) && contentOf(icon)->layers == ScreenLayer::Top; }

/// A movie goes straight to the screen only when its frames cover what lies under them.
bool mayGoDirectToScreen(IconId icon) {
    return iconType(icon) != IconType::Movie || iconGetInfo(icon, sel::kMovieMode) == MovieMode::Opaque;
}

// Asking for the state the object already has does nothing, which spares a restack and a screen
// update. A movie that isn't opaque is refused only when turning on; turning off is open to all
// content.
void sysvarSetDirectToScreen(IconId icon, const Value& value) {
    const bool direct = value.integer() != 0;
    if (!contentOf(icon) || isDirectToScreen(icon) == direct) return;
    if (direct && !mayGoDirectToScreen(icon)) return;
    // Evaluated before the object is fetched again, so that no pointer is held across it. The same
    // number then serves for the choice of band and for the restack.
    const int layer = exIconLayer(icon);
    if (DisplayObject* object = contentOf(icon)) {  // The layer is an expression, which may have erased it.
        // Turning on gives Top whatever the layer. Turning off puts layer 3 in Middle, and layer 0
        // or below in Background.
        object->setLayer(direct      ? ScreenLayer::Top
                         : layer > 0 ? ScreenLayer::Middle
                                     : ScreenLayer::Background);
    }
    exObjectSetLayer(icon, ObjectNumber::Content, layer, Restack::Plain);
    // Last, so that the screen is drawn with both the band and the layer number in place.
    exUpdateScreen();
}

// Joins the icon's shown texts with carriage returns: "a" and "b" give "a\rb", and no texts give
// an empty string.
std::string displayText(IconId icon) {
    std::string joined;
    for (const ShownText& shown : displayShownTextsOf(icon)) joined += shown.text + '\r';
    // Takes off the return after the last text. The test is needed because pop_back on an empty
    // string is undefined.
    if (!joined.empty()) joined.pop_back();
    return joined;
}

// The scroll origin is negated to find where the presentation's own corner lies on the screen:
// scrolled by 40 pixels, it sits 40 before the corner of the client area. Without a window this is
// the default point.
Point windowOrigin() {
    return screenWindow() ? clientToScreen(screenWindow(), -screenGetScrollOrigin()) : Point();
}

Size windowSize() { return screenWindow() ? simContentSize() : Size(); }

void bindObjectVariables() {
    sysvarBind(SysVar::DisplayLeft, [](IconId icon) { return boundsOf(icon).left; });
    sysvarBind(SysVar::DisplayTop, [](IconId icon) { return boundsOf(icon).top; });
    sysvarBind(SysVar::DisplayWidth, [](IconId icon) { return boundsOf(icon).width(); });
    sysvarBind(SysVar::DisplayHeight, [](IconId icon) { return boundsOf(icon).height(); });
    sysvarBind(SysVar::DisplayX, [](IconId icon) { return exObjectCenter(icon).value_or(Point()).x; });
    sysvarBind(SysVar::DisplayY, [](IconId icon) { return exObjectCenter(icon).value_or(Point()).y; });
    sysvarBind(SysVar::DisplayText, displayText);
    // The writer does nothing, so an assignment that arrives here leaves the object where it is.
    sysvarBind(
        SysVar::Layer,
        [](IconId icon) { return contentOf(icon) ? exTrailer(*contentOf(icon))->layer : kNotDisplayed; },
        [](IconId, const Value&) {});
    sysvarBind(SysVar::DirectToScreen, isDirectToScreen, sysvarSetDirectToScreen);
    sysvarBindPlain(SysVar::KeyboardFocus, [] { return exFocusObject().icon; });
}

// Moving is true for every state but Idle, while Animating and Dragging each match one state. An
// object being dragged is thus Moving but not Animating.
void bindMotionVariables() {
    sysvarBind(SysVar::Moving, [](IconId icon) { return motionOf(icon) != MotionState::Idle; });
    sysvarBind(SysVar::Animating, [](IconId icon) { return motionOf(icon) == MotionState::Moving; });
    sysvarBind(SysVar::Dragging, [](IconId icon) { return motionOf(icon) == MotionState::Dragged; });
    // Shares its reader with PositionX, as a path position is kept in the X range.
    sysvarBind(SysVar::PathPosition, [](IconId icon) { return sysvarObjectPosition(icon, Axis::X); });
    sysvarBind(SysVar::PositionX, [](IconId icon) { return sysvarObjectPosition(icon, Axis::X); });
    sysvarBind(SysVar::PositionY, [](IconId icon) { return sysvarObjectPosition(icon, Axis::Y); });
    sysvarBind(
        SysVar::Movable, [](IconId icon) { return runEntryOrOptions(icon).movable; },
        [](IconId icon, const Value& on) {
            // Both flags of the run entry are set together, from one reading of the value as zero
            // or not zero.
            exRunEntry(icon).movable = exRunEntry(icon).authorMayMove = on.integer() != 0;
        });
}

}  // namespace

void bindDisplayVariables() {
    bindObjectVariables();
    bindMotionVariables();
    sysvarBindPlain(SysVar::WindowLeft, [] { return windowOrigin().x; });
    sysvarBindPlain(SysVar::WindowTop, [] { return windowOrigin().y; });
    sysvarBindPlain(SysVar::WindowWidth, [] { return windowSize().width; });
    sysvarBindPlain(SysVar::WindowHeight, [] { return windowSize().height; });
    sysvarBindPlain(SysVar::WindowHandle, [] { return int32_t(screenWindow().bits()); });
    sysvarBindPlain(SysVar::ScreenWidth, [] { return desktopSize().width; });
    sysvarBindPlain(SysVar::ScreenHeight, [] { return desktopSize().height; });
    // Read once, at binding, unlike the sizes above, which are asked for at each read.
    sysvarBindConstant(SysVar::ScreenDepth, screenColorDepth());
}

}  // namespace loom
