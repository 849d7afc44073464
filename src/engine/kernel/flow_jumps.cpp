// Planning a jump.

#include "engine/kernel/flow_jumps.h"

#include "engine/erasing/erase_options.h"
#include "engine/kernel/call_stack.h"
#include "engine/kernel/flow_queue.h"
#include "engine/kernel/kernel_data.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

using enum FlowOp::Kind;

bool isFramework(IconId icon) { return iconType(icon) == IconType::Framework; }

// False for a null icon and for a container that is no Framework, so a walk can pass whatever pair
// it has reached.
bool liesOnPane(IconId icon, IconId framework, ChildList pane) {
    return icon && isFramework(framework) && iconIsInList(framework, icon, pane);
}

// Plans nothing for an empty pane. `StartPane` halts the queue, so the last step, which puts the
// navigation variables back, waits until the pane has ended. The values to put back are read now,
// while planning: `exJumpTo` has cleared them by then, but a call or an exit made from within a
// pane gets the outer values again.
void planPaneRun(FlowPlan& plan, IconId framework, ChildList pane, const Navigation& during) {
    const IconId first = iconFirstChild(framework, pane);
    if (!first) return;
    const Navigation& after = kernelData().navigation;
    plan.push_back({SetNavigation, during.from, during.to, during.flags});
    plan.push_back({.kind = StartPane, .target = first});
    plan.push_back({SetNavigation, after.from, after.to, after.flags});
}

/// The framework of a called page is left with the page.
void planDropCall(FlowPlan& plan, IconId called, IconId target, FlowFlags mode) {
    const IconId parent = iconParent(called);
    if (isFramework(parent)) {
        planPaneRun(plan, parent, ChildList::Exit, {called, target, mode});
        plan.push_back({TakeDownPerpetuals, parent});
    }
    // A framework's displays are erased whatever the mode, those of another parent only with the
    // `Erase` flag. `DropCall` follows last, so the call is still on the stack while the exit pane
    // runs.
    if (isFramework(parent) || mode.has(FlowFlag::Erase)) plan.push_back({Erase, parent});
    plan.push_back({DropCall, called});
}

/// Where a walk upwards has ended.
struct Reached {
    IconId container{};  ///< It is not left. None when the walk went past the top.
    IconId child{};      ///< The last one that was left in it.
    bool childWasCalled = false;
};

/// Leaves icon after icon, and for a called one goes on at its caller, up to the first that holds `target`
/// or is `stopAt`.
Reached planLeaving(FlowPlan& plan, IconId target, IconId stopAt, FlowFlags mode) {
    // Planning leaves the stack as it is, so this counts the frames that the plan will have
    // dropped.
    int callDepth = 0;
    IconId child;
    for (IconId icon = exContextIcon(); icon;) {
        // Done at once, while planning, and not queued as a step.
        if (liesOnPane(child, icon, ChildList::Entry)) exErasePane(icon, child);
        // The target itself does not end the walk, so a jump to an icon around the current one
        // leaves and re-enters it. From C in A/B/C to B, both C and B are left, and the result is
        // container A with child B.
        if (icon == stopAt || (icon != target && iconIsWithin(target, icon))) return {icon, child};

        // When the child lies on the exit pane, that pane has already been started and is not run
        // again.
        if (isFramework(icon) && !liesOnPane(child, icon, ChildList::Exit)) {
            planPaneRun(plan, icon, ChildList::Exit, {child, target, mode});
        }
        plan.push_back({Leave, icon, target, mode});

        const IconId parent = iconParent(icon);
        const Call call = exCallFrame(callDepth);
        if (icon != call.called) {
            child = std::exchange(icon, parent);
            continue;
        }
        // Lets `exFrameworkExit` return from a called page instead of dropping its call.
        if (stopAt && parent == stopAt) return {parent, icon, true};
        // The target takes the place of the called icon in the frame, so the shared parent is not
        // left.
        if (exCanTakeOverCall(icon, target)) {
            plan.push_back({HandOverCall, icon, target});
            return {parent, icon};
        }
        planDropCall(plan, icon, target, mode);
        // The walk goes on in the interrupted flow, where nothing has been left yet, hence no
        // child.
        icon = call.caller;
        child = {};
        ++callDepth;
    }
    return {};
}

// The framework is stamped ahead of its entry pane, which `enterBranchingIcon` relies on. A child
// that is no page gets no pane run; the first icon of its own list is stamped instead.
void planFrameworkEntry(FlowPlan& plan, IconId framework, IconId child, FlowFlags mode) {
    plan.push_back({Stamp, framework});
    if (iconIsFrameworkPage(child)) {
        planPaneRun(plan, framework, ChildList::Entry, {{}, child, mode});
    } else {
        plan.push_back({Stamp, iconFirstChild(framework, iconListOf(framework, child))});
    }
}

void planEntering(FlowPlan& plan, IconId ancestor, IconId target, FlowFlags mode) {
    std::vector<IconId> way;
    // Collects the way from the target upwards; the loop below takes it in reverse. With ancestor
    // A and target C in A/B/C it plans A towards B, then B towards C. Without an ancestor it stops
    // at the icon that has no parent, so each step has a container.
    for (IconId icon = target; icon != ancestor && iconParent(icon); icon = iconParent(icon))
        way.push_back(icon);

    for (auto child = way.rbegin(); child != way.rend(); ++child) {
        const IconId container = iconParent(*child);
        // The common ancestor was not left, so going from page to page in one framework does not
        // run its entry pane.
        if (container != ancestor && isFramework(container))
            planFrameworkEntry(plan, container, *child, mode);
        plan.push_back({EnterContainer, container, *child, mode, ancestor});
    }
}

}  // namespace

void exJumpTo(IconId target, FlowFlags mode) {
    if (!iconIsValid(target) || target.file() != exContextIcon().file()) return;
    exEndPauseBeforeExit(true);
    // A new plan goes in front of what is queued, so leftovers of an earlier jump would run after
    // this one. The navigation is cleared before planning because `planPaneRun` reads the values
    // to restore from it.
    exClearFlowQueue();
    kernelData().navigation = {};

    FlowPlan plan;
    const IconId ancestor = planLeaving(plan, target, {}, mode).container;
    planEntering(plan, ancestor, target, mode);
    plan.push_back({.kind = GoTo, .icon = target, .flags = mode});
    exRunFlowPlan(plan);
}

void exGoTo(IconId target, FlowFlags mode) {
    if (exReturnsWhenDone(target)) {
        exCallResponse(target, true);
    } else {
        exJumpTo(target, mode);
    }
}

void exFrameworkCallPage(IconId page) {
    FlowPlan plan{{Stamp}};
    planPaneRun(plan, iconParent(page), ChildList::Entry, {{}, page, FlowFlag::Erase});
    // The entry pane moves the kernel, so the present icon and state are noted here. The step goes
    // back to them before calling, and the call then saves the right position to return to. The
    // queue is not cleared: what waits there runs later.
    plan.push_back({.kind = GoToAndCall, .icon = exContextIcon(), .target = page, .state = exKernelState()});
    exRunFlowPlan(plan);
}

void exFrameworkExit(IconId framework) {
    exEndPauseBeforeExit(true);
    FlowPlan plan;
    Reached reached = planLeaving(plan, {}, framework, kLearnerFlow);
    // Nothing is run when the framework was not on the way up or its exit pane is already running.
    if (!reached.container || liesOnPane(reached.child, framework, ChildList::Exit)) return;
    // On the entry pane no page has been reached, so the exit pane sees an empty `NavFrom`.
    if (liesOnPane(reached.child, framework, ChildList::Entry)) reached = {framework};

    planPaneRun(plan, framework, ChildList::Exit, {reached.child});
    // A called page goes back to its caller after the exit pane; otherwise the framework is left
    // and the flow goes on from it as done.
    if (reached.childWasCalled) {
        plan.insert(plan.end(),
                    {{Erase, framework}, {TakeDownPerpetuals, framework}, {Return, reached.child}});
    } else {
        plan.insert(plan.end(), {{Leave, framework, {}, kLearnerFlow}, {DoneAt, framework}});
    }
    exRunFlowPlan(plan);
}

IconId exNavFrom() { return kernelData().navigation.from; }
IconId exNavTo() { return kernelData().navigation.to; }
int exNavigating() { return kernelData().navigation.flags.bits(); }

}  // namespace loom
