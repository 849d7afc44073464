/*
 * Plugs motion into the parts that reach it through hooks: a host object for running motions and
 * placing objects, handlers for the motion task and for live triggers, and the system variable for
 * the tempo. motionStartUp sets them all, and motionShutDown takes back the tempo hook and the
 * host.
 */
#include "engine/motion/motion_start.h"

#include "engine/kernel/host.h"
#include "engine/motion/motion_icon.h"
#include "engine/motion/motion_task.h"
#include "engine/motion/positioning.h"
#include "engine/presentation/host.h"
#include "engine/state/runtime_tasks.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/host.h"
#include "engine/variables/variables.h"
#include "lang/variables/system_variable_access.h"
#include "media/movies/movie_drivers.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

class Motions : public MotionHost {
public:
    bool runMotion(IconId motion) override { return exMotionRun(motion); }

    std::optional<Point> positionByValues(IconId icon, Positioning positioning) override {
        const DisplayObject* before = exFindObject(icon);
        // Without an object the position is still worked out, from a default geometry that is then
        // dropped.
        ObjectGeometry geometry = before ? exObjectGetGeometry(*before) : ObjectGeometry();
        const auto place = positioning == Positioning::OnPath   ? exPosOnPath
                           : positioning == Positioning::InArea ? exPosInArea
                                                                : exPosOnLine;
        const std::optional<Point> center = place(icon, BeyondRange::StopAtEnds, geometry);
        // The object is looked up again because the expressions evaluated for the place may have
        // removed or replaced it.
        if (DisplayObject* object = exFindObject(icon)) exObjectSetGeometry(*object, geometry);
        return center;
    }

    void setGeometryOwner(IconId icon, IconId owner) override {
        DisplayObject* object = exFindObject(icon);
        if (!object) return;
        ObjectGeometry geometry = exObjectGetGeometry(*object);
        // Its Motion icon must hear of the end of a move that is under way.
        if (geometry.owner == owner || exObjectGetMotionTarget(*object)) return;
        geometry.owner = owner;
        exObjectSetGeometry(*object, geometry);
    }

    void moveContent(IconId icon, Point center) override {
        exMoveObject(icon, ObjectNumber::Content, center);
    }
} motions;

void bindGlobalTempo() {
    // Static, so that the lambdas below can use them without a capture and after this function has
    // returned.
    static constexpr VariableId kTempo = variableId(SysVar::GlobalTempo);
    static constexpr double kInitialTempo = 15;
    sysvarBind(
        SysVar::GlobalTempo,
        [](IconId) {
            // Until something is assigned the tempo reads as 15, which exTempoPeriod makes into
            // 1000 / 15 = 66 milliseconds a step.
            const Value assigned = exVarGetUser({}, kTempo);
            return assigned.isCleared() ? Value(kInitialTempo) : assigned;
        },
        [](IconId, const Value& value) {
            exVarSetUser({}, kTempo, value);
            // Storing alone would leave the motion task at the old pace, which it keeps in a copy
            // of its own.
            exApplyGlobalTempo();
        });
    variableResetHooks().applyTempo = exApplyGlobalTempo;
}

}  // namespace

void motionStartUp() {
    setMotionHost(&motions);
    setRuntimeTaskHandler(RuntimeTaskKind::Motion, [](IconId, int32_t) { return exMotionTask(); });
    setTriggerHandler(TriggerKind::Motion, [](IconId motion, PropertyTag tag, Value& value, int32_t) {
        exMotionTrackerChanged(motion, tag, value);
    });
    presentationHooks().restoreMotion = exRestoreMotion;
    presentationHooks().startMotionTask = exMotionTaskStart;
    // A driver movie that tells of its frames is looked at only when it does.
    xmoSetChangeListener(exMotionTaskStart);
    bindGlobalTempo();
}

void motionShutDown() {
    variableResetHooks().applyTempo = {};
    setMotionHost(nullptr);
}

}  // namespace loom
