/*
 * Gives the property table its access to where objects stand, how they move and which object a
 * response or motion concerns. Path properties share pathList, which rewrites the whole path from
 * a list, and object properties share objectNamedBy, which evaluates script text to find an icon.
 * Some properties lean on each other: what movable reads depends on the positioning, and choosing
 * a target object may make that object movable.
 */
#include "engine/kernel/run_table.h"
#include "engine/motion/motion_icon.h"
#include "engine/motion/positioning.h"
#include "engine/objects/runtime_object.h"
#include "engine/responses/response_options.h"
#include "engine/variables/variables.h"
#include "graphics/paths/motion_path.h"
#include "lang/compiler/compiler.h"
#include "lang/functions/function_table.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "sysfuncs/properties/property_access.h"

namespace loom::prop {
namespace {

/// In the order of the codes that scripts see.
constexpr std::array kPositionings = {Positioning::NoChange, Positioning::OnScreen, Positioning::OnPath,
                                      Positioning::InArea};
/// Scripts tell it from "on path", which is stored alike.
constexpr int kMovableInArea = 4;
// Stands in for the rectangle of a hot object that has none at the moment it is chosen.
constexpr Rect kAreaOfHiddenObject{0, 0, 1, 1};

Value shapeSymbol(bool smooth) { return symIntern(smooth ? "curved" : "straight"); }

/// `apply` gives one point what an element of the list says, or refuses that.
IconPropAccess pathList(Value (*element)(const PathPoint&), bool (*apply)(PathPoint&, const Value&)) {
    return {[=](IconId icon) {
                std::vector<Value> elements;
                for (const PathPoint& point : exIconPath(icon).points) elements.push_back(element(point));
                return valueNewList(elements);
            },
            [=](IconId icon, const IconPropValue& given) {
                // Checked before object() is used, which the list's values are reached through.
                if (!given.value.isLinearList()) return false;
                const std::span<const Value> elements = given.value.object()->values();
                MotionPath path = exIconPath(icon);
                // The list decides the number of points. Those that stay keep whatever the list
                // does not mention: giving 5 shapes to a path of 3 points keeps the 3 positions
                // and adds 2 points with default ones.
                path.points.resize(elements.size());
                path.modified = true;
                for (size_t index = 0; index < elements.size(); ++index) {
                    // The path is a local copy, so refusing one element leaves the stored path as
                    // it was, even when earlier elements were accepted.
                    if (!apply(path.points[index], elements[index])) return false;
                }
                return !failed(iconPropSet(icon, PropertyTag::MotionPath, curveExport(path)));
            }};
}

/// What the icon that the text gives shows, or else what its calculation draws.
std::optional<IconObjectRef> objectNamedBy(IconId owner, std::string_view text) {
    // The text is compiled as seen from the icon whose script is running, or from the owner when
    // there is none.
    const IconId context = sysfnCurrentIcon() ? sysfnCurrentIcon() : owner;
    const Result<CompiledCode, CompileError> code = exprCompile(context, text);
    if (!code) return std::nullopt;
    // Assignments are refused, so finding an object does not change variables.
    const IconId icon = valueToIcon(exprEvaluate(context, *code, Assignments::Refused).value);
    // An object in another file is refused.
    if (!iconIsValid(icon) || icon.file() != owner.file()) return std::nullopt;
    // Content is preferred: an icon with both content and a calculation gives its content object.
    if (iconHasContent(icon)) return IconObjectRef{icon, raw(ObjectNumber::Content)};
    if (iconGetInfo(icon, sel::kHasCalculation)) return IconObjectRef{icon, raw(ObjectNumber::Drawing)};
    return std::nullopt;
}

/// `chosen` is told of the object that has become the only one in the list.
IconPropAccess responseObject(PropertyTag list, void (*chosen)(IconId response, IconObjectRef)) {
    return {[=](IconId response) -> std::optional<Value> {
                const std::optional<IconObjectRef> object = respTargetGet(response, list);
                if (!object) return std::nullopt;
                return std::to_string(object->icon.bits());
            },
            [=](IconId response, const IconPropValue& given) {
                const std::optional<IconObjectRef> object = objectNamedBy(response, given.value.text());
                // The list is stored before chosen runs, so a failed store has no side effects on
                // the response area or on the object.
                if (!object || failed(iconPropSetObjects(response, list, {*object}))) return false;
                chosen(response, *object);
                return true;
            }};
}

}  // namespace

IconPropAccess positioning() {
    return {[](IconId icon) {
                const auto found = std::ranges::find(kPositionings, iconGetInfo(icon, sel::kPositioning));
                // OnPath reads as 2, its place in the table. A stored value that is not in the
                // table reads as 4, one past the last code.
                return Value(int32_t(found - kPositionings.begin()));
            },
            [](IconId icon, const IconPropValue& given) {
                const auto code = size_t(given.value.integer());
                // A code outside the table, negative ones included, becomes NoChange and still
                // succeeds.
                iconSetInfo(icon, sel::kPositioning,
                            code < kPositionings.size() ? kPositionings[code] : Positioning::NoChange);
                return true;
            }};
}

IconPropAccess movable() {
    return {[](IconId icon) {
                const Movable stored = iconGetInfo(icon, sel::kMovable);
                const bool inArea = stored == Movable::WithinPositioning &&
                                    iconGetInfo(icon, sel::kPositioning) == Positioning::InArea;
                // Code 4 is stored as WithinPositioning and reads back as 4 while the icon is
                // positioned in an area. With any other positioning the same stored value reads as
                // its own number.
                return Value(inArea ? kMovableInArea : int32_t(stored));
            },
            [](IconId icon, const IconPropValue& given) {
                const int code = given.value.integer();
                iconSetInfo(icon, sel::kMovable,
                            code == kMovableInArea ? Movable::WithinPositioning : Movable(code));
                return true;
            }};
}

IconPropAccess pathPoints() {
    return pathList([](const PathPoint& point) { return valueNewPoint(point.at); },
                    [](PathPoint& point, const Value& element) {
                        const std::optional<Point> at = pointValueGet(element);
                        if (!at) return false;
                        // Points are moved onto the screen rather than refused: on a screen 640
                        // wide, an x of 700 becomes 640 and -5 becomes 0.
                        point.at = {std::clamp(at->x, 0, exVarGet(SysVar::ScreenWidth).integer()),
                                    std::clamp(at->y, 0, exVarGet(SysVar::ScreenHeight).integer())};
                        return true;
                    });
}

IconPropAccess pathShape() {
    return pathList([](const PathPoint& point) { return shapeSymbol(point.smooth); },
                    [](PathPoint& point, const Value& element) {
                        // Anything but "curved" first counts as straight; the second comparison
                        // then accepts "straight" itself and refuses the rest, such as "wavy".
                        point.smooth = element.symbol() == shapeSymbol(true).symbol();
                        return element.symbol() == shapeSymbol(point.smooth).symbol();
                    });
}

IconPropAccess hotObject() {
    return responseObject(PropertyTag::HotObjects, [](IconId response, IconObjectRef object) {
        // The rectangle is taken once, when the object is chosen.
        iconSetResponseRect(
            response, exObjectRect(object.icon, ObjectNumber(object.object)).value_or(kAreaOfHiddenObject));
    });
}

IconPropAccess targetObject() {
    return responseObject(PropertyTag::TargetObjects, [](IconId, IconObjectRef object) {
        // An object that can already be moved keeps its setting, and a drawing made by a
        // calculation is left alone.
        if (!iconHasContent(object.icon) || iconGetInfo(object.icon, sel::kMovable) != Movable::Never) return;
        iconSetInfo(object.icon, sel::kMovable, Movable::Anywhere);
        // The run table holds its own copy of this, so a piece that is running needs it changed
        // too.
        exRunEntry(object.icon).movable = true;
    });
}

IconPropAccess movedObject() {
    return {[](IconId motion) -> std::optional<Value> {
                const IconId moved = exMovedObject(motion).object.icon;
                if (!moved) return std::nullopt;
                return std::to_string(moved.bits());
            },
            [](IconId motion, const IconPropValue& given) {
                const std::optional<IconObjectRef> object = objectNamedBy(motion, given.value.text());
                // Replaces the object alone; the corner is read from the present entry and handed
                // back unchanged.
                return object &&
                       !failed(exSetMovedObject(motion, {{object->icon}, exMovedObject(motion).corner}));
            }};
}

}  // namespace loom::prop
