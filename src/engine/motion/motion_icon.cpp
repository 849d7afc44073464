/*
 * Carries out Motion icons: it plans a path and a duration for the object that the icon moves,
 * then either hands the object a timed move record or puts it at the end at once. exMotionRun goes
 * through beginMotion, which checks the condition, sets up live expressions, plans, takes the
 * object over from its last mover and starts. When a move ends, exMotionFinished sees to the
 * layer, ends waits and reports completion. Changed live expressions come in through
 * exMotionTrackerChanged, which adjusts a running move or runs the icon again.
 */
#include "engine/motion/motion_icon.h"

#include "core/rectangles.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/executors/display_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/motion/positioning.h"
#include "engine/objects/object_layers.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/session.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/paths/path_geometry.h"
#include "lang/values/conversion.h"
#include "platform/base/arithmetic.h"
#include "platform/system/clock.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

constexpr double kPixelsPerInch = 72;
/// A rate is in seconds an inch, so each pixel takes this many milliseconds for each second of it.
constexpr double kMillisecondsPerPixel = kMillisecondsPerSecond / kPixelsPerInch;

bool isPerpetual(IconId motion) {
    return iconGetInfo(motion, sel::kMotionConcurrency) >= Concurrency::Perpetual;
}

// True for the types whose end is worked out by the positioning functions, which are the ones that
// planPath gives the beyond-range option.
bool goesByValue(IconId motion) {
    const MotionType type = iconGetInfo(motion, sel::kMotionType);
    return type != MotionType::DirectToPoint && type != MotionType::PathToEnd;
}

uint32_t durationOf(IconId motion, double timeOrRate, const MoveRecord& move) {
    return exMotionDuration(iconGetInfo(motion, sel::kMotionTiming), timeOrRate, move);
}

void restack(IconObjectRef target, int layer, Restack how = Restack::ForceFront) {
    exObjectSetLayer(target.icon, ObjectNumber(target.object), layer, how);
}

/// Nothing for a motion without the condition. Watches it while it can still start or stop the motion.
std::optional<bool> moveWhen(IconId motion) {
    if (iconGetInfo(motion, sel::kMotionType) != MotionType::PathToEnd ||
        !iconPropHas(motion, PropertyTag::MotionWhen))
        return std::nullopt;
    const bool holds = exEvalIconBool(motion, PropertyTag::MotionWhen, false);
    // A false condition is watched for a perpetual motion only, since that can still start later.
    // Any other motion is skipped until it is run again.
    if (holds || isPerpetual(motion)) {
        exTrackAddFromProperty(TriggerKind::Motion, motion, PropertyTag::MotionWhen, LiveFlag::Condition);
        exTrackValueSet(motion, PropertyTag::MotionWhen, int32_t(holds));
    }
    return holds;
}

void watchExpressions(IconId motion) {
    using enum PropertyTag;
    const auto watch = [motion](std::initializer_list<PropertyTag> tags) {
        for (const PropertyTag tag : tags) exTrackAddFromProperty(TriggerKind::Motion, motion, tag);
    };
    if (iconGetInfo(motion, sel::kMotionType) == MotionType::DirectToGrid) watch({InitialY, BaseY, EndY});
    if (goesByValue(motion)) watch({InitialX, BaseX, EndX});
    watch({MotionTime, MotionLayer});
}

// What beginMotion gathers before it touches the object. The object is named by reference, not
// held, as expressions evaluated on the way may remove it.
struct MotionPlan {
    IconId motion;
    IconObjectRef target;
    ObjectGeometry geometry;
    MoveRecord move{};
    int layer = 0;
};

Point pointDestination(IconId motion, const Rect& bounds) {
    // Without expressions the stored corner counts, turned into a centre for these bounds. With
    // either one, the values are the centre itself, and a missing one is evaluated with 0 as its
    // default.
    if (!iconPropHas(motion, PropertyTag::InitialX) && !iconPropHas(motion, PropertyTag::InitialY))
        return rectCenter(bounds.movedTo(exMovedObject(motion).corner));
    return {exEvalIconInt(motion, PropertyTag::InitialX, 0), exEvalIconInt(motion, PropertyTag::InitialY, 0)};
}

/// Finds the way for an object with these bounds.
void planPath(MotionPlan& plan, const Rect& bounds) {
    const IconId motion = plan.motion;
    const BeyondRange beyond = iconGetInfo(motion, sel::kMotionBeyondRange);
    const Point start = rectCenter(bounds);
    const auto goStraightTo = [&](std::optional<Point> end) {
        plan.move.path = exStraightPath(start, end.value_or(start));
    };
    switch (iconGetInfo(motion, sel::kMotionType)) {
    case MotionType::DirectToPoint: goStraightTo(pointDestination(motion, bounds)); break;
    case MotionType::DirectToLine: goStraightTo(exPosOnLine(motion, beyond, plan.geometry)); break;
    case MotionType::DirectToGrid: goStraightTo(exPosInArea(motion, beyond, plan.geometry)); break;
    case MotionType::PathToEnd: plan.move.path = exIconPath(motion); break;
    case MotionType::PathToPoint:
        plan.move.path = exIconPath(motion);
        // Has to come before exPosOnPath, which replaces the position in the geometry by the new
        // one. On a way from 0.2 to 0.7, the move would otherwise begin at 0.7.
        plan.move.current = plan.move.from = plan.geometry.pathPosition;
        exPosOnPath(motion, beyond, plan.geometry);
        plan.move.to = plan.geometry.pathPosition;
        break;
    }
}

/// The flow must not go on waiting for a move that this one takes the place of.
void takeOver(DisplayObject& object, const MotionPlan& plan) {
    const IconId previous = std::exchange(exTrailer(object)->lastMover, plan.motion);
    // The move record still belongs to the previous motion here. When the same icon runs again,
    // its own wait is left alone.
    if (previous != plan.motion && iconType(previous) == IconType::Motion && exObjectGetMotionTarget(object))
        exStopWaiting(previous);
    exObjectSetGeometry(object, plan.geometry);
}

/// False when the object did not outlast the first screen update, whose time does not count.
bool startMove(DisplayObject& object, MotionPlan& plan) {
    plan.move.watch = {.stopped = true};
    exObjectSetMotionTarget(object, std::move(plan.move));
    restack(plan.target, plan.layer);
    exUpdateScreen();
    const DisplayObject* updated = exFindObject(plan.target);
    MoveRecord* move = updated ? exObjectGetMotionTarget(*updated) : nullptr;
    if (move) stopwatchControl(move->watch, StopwatchOp::Run);
    return move != nullptr;
}

void jumpToEnd(DisplayObject& object, const MotionPlan& plan) {
    // An object that follows a value is likely to jump again, so it stays where moving costs least.
    const bool follows = isPerpetual(plan.motion) && goesByValue(plan.motion);
    // Even a follower must be stopped if a move is still under way, which could otherwise carry it
    // off again.
    if (!follows || exObjectGetMotionTarget(object)) exObjectMotionStop(object);
    if (follows) {
        object.setLayer(ScreenLayer::Middle);
        restack(plan.target, plan.layer);
        if (iconType(plan.target.icon) == IconType::Interaction) exButtonsRestack(plan.target.icon);
    }
    exMoveObject(plan.target.icon, ObjectNumber(plan.target.object),
                 curvePointAt(plan.move.path, plan.move.to));
    exUpdateScreen();
}

/// Answers whether a timed move is under way.
bool beginMotion(IconId motion) {
    const IconObjectRef target = exMovedObject(motion).object;
    if (!exFindObject(target)) return false;
    const std::optional<bool> condition = moveWhen(motion);
    // An absent condition does not equal false, so a motion without one goes on.
    if (condition == false) return false;
    if (isPerpetual(motion)) watchExpressions(motion);

    // Any expression may change the screen, so the object is looked up anew after them.
    DisplayObject* object = exFindObject(target);
    if (!object) return false;
    MotionPlan plan{motion, target, exObjectGetGeometry(*object)};
    plan.geometry.owner = motion;
    // The position on the path is worth keeping only if this motion left it there. After another
    // mover the way begins at 0.
    if (exTrailer(*object)->lastMover != motion) plan.geometry.pathPosition = 0;
    planPath(plan, Rect(object->bounds()));
    plan.move.repeats = condition.value_or(false);
    // A rate needs the path and both ends of the way, so the duration comes after planPath.
    plan.move.duration = durationOf(motion, exEvalIconReal(motion, PropertyTag::MotionTime, 0), plan.move);
    plan.layer = exIconLayer(motion, PropertyTag::MotionLayer);
    object = exFindObject(target);
    if (!object) return false;

    takeOver(*object, plan);
    // With fewer than two points there is nowhere to go. The object is taken over and stopped all
    // the same, and no start is reported.
    if (plan.move.path.count() < 2) {
        exObjectMotionStop(*object);
        return false;
    }
    exSyncPointReached(SyncMode::Start, IconType::Motion, motion);
    if (plan.move.duration != 0 && plan.move.from != plan.move.to) return startMove(*object, plan);
    jumpToEnd(*object, plan);
    return false;
}

/// A motion that is not perpetual is done with its condition once that has become false.
void exMotionWhenChanged(IconId motion, MoveRecord& move, bool holds) {
    move.repeats = holds;
    if (!holds && !isPerpetual(motion)) exTrackInvalidate(motion, TriggerKind::Motion);
}

}  // namespace

MovedObject exMovedObject(IconId motion) {
    ByteReader in(iconPropView(motion, PropertyTag::MovedObject));
    const int16_t number = in.i16();
    // The braces guarantee reading from left to right, so the order here is that of the stored
    // fields: icon number, object, x, y.
    const MovedObject moved{{motion.withNumber(number), in.i16()}, {in.i16(), in.i16()}};
    return in.ok() && number >= 0 ? moved : MovedObject();
}

Error exSetMovedObject(IconId motion, const MovedObject& moved) {
    ByteWriter out;
    out.u16(moved.object.icon.number()).i16(moved.object.object);
    // A corner beyond 16 bits is held at the limit: 40000 is stored as 32767.
    out.i16(saturate<int16_t>(moved.corner.x)).i16(saturate<int16_t>(moved.corner.y));
    return iconPropSet(motion, PropertyTag::MovedObject, out.view());
}

uint32_t exMotionDuration(MotionTiming timing, double timeOrRate, const MoveRecord& move) {
    double milliseconds = timeOrRate * kMillisecondsPerSecond;
    if (timing == MotionTiming::Rate) {
        const Fixed way = saturate<Fixed>(std::abs(int64_t(move.to) - move.from));
        // Half of a path of 144 pixels is 72. At 2 seconds an inch that makes 72 * 2 * 1000 / 72 =
        // 2000 milliseconds.
        milliseconds = fixedLerp(way, 0, move.path.length) * timeOrRate * kMillisecondsPerPixel;
    }
    // Zero, negative and not-a-number times all give 0, which beginMotion takes as a jump.
    return milliseconds > 0 ? uint32_t(std::min(milliseconds, double(INT32_MAX))) : 0;
}

bool exMotionRun(IconId motion) {
    // Whatever did not begin a timed move, a false condition or a missing object included, is
    // passed at once and does not hold up the flow.
    if (beginMotion(motion))
        return iconGetInfo(motion, sel::kMotionConcurrency) == Concurrency::WaitUntilDone;
    exSyncPassed(motion);
    return false;
}

void exMotionFinished(IconId motion) {
    // The owner handed in by the motion task or by exMotionInterrupt need not be a Motion icon: a
    // drag, for one, can make the object's own icon the owner.
    if (iconType(motion) != IconType::Motion) return;
    const IconObjectRef target = exMovedObject(motion).object;
    exObjectApplyLayer(target.icon, ObjectNumber(target.object));
    exMotionRelease(motion);
}

void exMotionInterrupt(DisplayObject& object) {
    if (!exObjectGetMotionTarget(object)) return;
    const IconId motion = exObjectGetGeometry(object).owner;
    exObjectMotionStop(object);
    exMotionFinished(motion);
}

void exMotionRelease(IconId motion) {
    if (iconType(motion) != IconType::Motion) return;
    exStopWaiting(motion);
    exSyncPointReached(SyncMode::Completion, IconType::Motion, motion);
}

void exMotionTrackerChanged(IconId motion, PropertyTag tag, const Value& value) {
    const IconObjectRef target = exMovedObject(motion).object;
    const DisplayObject* object = exFindObject(target);
    // Null unless this very motion is the one moving the object now, so a change in one icon's
    // expressions cannot alter the move of another.
    MoveRecord* move =
        object && exTrailer(*object)->lastMover == motion ? exObjectGetMotionTarget(*object) : nullptr;
    if (move && tag == PropertyTag::MotionTime) {
        exMoveRecordSetDuration(*move, durationOf(motion, valueToReal(value), *move));
    } else if (move && tag == PropertyTag::MotionLayer) {
        restack(target, exLayerClamp(motion, valueToInteger(value)), Restack::Plain);
    } else if (move && tag == PropertyTag::MotionWhen) {
        exMotionWhenChanged(motion, *move, valueIsTrue(value));
    } else {
        // A perpetual motion goes towards its new values; one whose object has left it, where its
        // condition now sends it.
        exMotionRun(motion);
    }
}

}  // namespace loom
