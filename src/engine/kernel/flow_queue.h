#pragma once

// The operations into which a jump is turned. They run in order until one hands the flow to a pane of a
// framework; the rest waits in the queue for that pane to end, also across a saved run.

#include <vector>

#include "engine/kernel/kernel.h"

namespace loom {

RuntimeModule& flowQueueModule();

struct FlowOp {
    /// The numbers are stored.
    enum class Kind : uint8_t {
        EnterContainer = 1,  ///< `icon`, towards its child `target`.
        Leave,               ///< `icon`, on the way to `target`.
        StartPane,           ///< At `target`.
        Stamp,               ///< `icon`, if any, gets the next sequence number.
        TakeDownPerpetuals,  ///< Within `icon`.
        SetNavigation,       ///< From `icon` to `target`.
        DropCall,            ///< That of `icon`.
        HandOverCall,        ///< From `icon` to `target`.
        Erase,               ///< What the branches of `icon` have left, as upon exit.
        GoTo,                ///< `icon`, in `state`.
        GoToAndCall,         ///< The same, then calls `target`.
        Return,              ///< From the call of `icon`.
        DoneAt,              ///< `icon`.
    };

    Kind kind{};
    IconId icon{};
    IconId target{};
    FlowFlags flags{};
    IconId commonAncestor{};  ///< Of the jump, for `EnterContainer`.
    KernelState state = KernelState::Enter;
};

using FlowPlan = std::vector<FlowOp>;

void exClearFlowQueue();
bool exFlowQueueIsEmpty();

/// Puts the operations before those that are still queued, all of them at once, and runs the queue.
void exRunFlowPlan(const FlowPlan& plan);
void exRunFlowQueue();

/// Carries one out. False when it has handed the flow on, and those behind it must wait.
bool exRunFlowOp(const FlowOp& op);

}  // namespace loom
