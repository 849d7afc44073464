/*
 * Holds the steps of a jump and runs them until one hands the flow on, the queue is empty or a
 * step has begun another plan. New plans go in front of waiting steps, so a jump planned inside a
 * pane finishes before the outer one continues. Saving writes the waiting steps to a state slot
 * and a short descriptor; restoring checks sizes and ranges before the queue can be used again.
 * Removing icons empties the queue, since its steps name icons.
 */
#include "engine/kernel/flow_queue.h"

#include <deque>

#include "engine/kernel/stored_state.h"
#include "engine/state/state_slots.h"
#include "engine/tracking/live_expressions.h"

namespace loom {
namespace {

// Four 32-bit numbers, a 16-bit slot and the 32-bit step size: 16 + 2 + 4 = 22. It must match what
// `save` writes.
constexpr size_t kDescriptorSize = 22;
// Kind, icon, state or ancestor, and target take 4 bytes each, the flags 2: 4 * 4 + 2 = 18.
constexpr size_t kStoredOpSize = 18;

struct FlowQueue {
    std::deque<FlowOp> ops;  ///< The next one first.
    uint32_t plansBegun = 0;
    StateSlot slot{};
};

FlowQueue queue;

// Ancestor and state share one stored field, and this decides which it is. Reading and writing
// must agree on it.
bool namesAncestor(FlowOp::Kind kind) { return kind == FlowOp::Kind::EnterContainer; }

void writeOp(ByteWriter& out, const FlowOp& op) {
    out.u32(raw(op.kind));
    writeCourseIcon(out, op.icon);
    if (namesAncestor(op.kind)) {
        writeCourseIcon(out, op.commonAncestor);
    } else {
        out.u32(raw(op.state));
    }
    writeCourseIcon(out, op.target);
    out.u16(op.flags.bits());
}

FlowOp readOp(ByteReader& in) {
    const uint32_t kind = in.u32();
    // A kind added after `DoneAt` needs this limit raised, or restoring a queue that holds it
    // fails.
    if (kind > raw(FlowOp::Kind::DoneAt)) in.fail();
    FlowOp op{FlowOp::Kind(kind), readCourseIcon(in)};
    if (namesAncestor(op.kind)) {
        op.commonAncestor = readCourseIcon(in);
    } else {
        const uint32_t state = in.u32();
        if (state > raw(KernelState::SoundWait)) in.fail();
        op.state = KernelState(state);
    }
    op.target = readCourseIcon(in);
    op.flags = FlowFlags::fromBits(in.u16());
    return op;
}

class FlowQueueModule : public RuntimeModule {
public:
    Error initialise(bool) override {
        release();
        return Error::None;
    }

    size_t descriptorSize() const override { return kDescriptorSize; }

    /// The next operation is stored last.
    Error save(ByteWriter& descriptor) override {
        ByteWriter out;
        for (auto op = queue.ops.rbegin(); op != queue.ops.rend(); ++op) writeOp(out, *op);
        descriptor.u32(0).u32(out.size()).u32(queue.ops.size()).u32(0);
        const Error error = exSlotStore(queue.slot, out.take());
        descriptor.u16(raw(queue.slot)).u32(kStoredOpSize);
        return error;
    }

    Error restore(ByteReader& descriptor) override {
        release();
        const size_t count = descriptor.skip(2 * sizeof(uint32_t)).u32();
        const size_t insertMark = descriptor.u32();
        queue.slot = StateSlot(descriptor.u16());
        const Result<Bytes> stored = exSlotGet(queue.slot);
        if (descriptor.u32() != kStoredOpSize || insertMark > count) return kUnusableState;
        if (!stored || stored->size() != count * kStoredOpSize) return kUnusableState;

        // Each step read goes to the front, which undoes the reversed order: A, B, C is stored as
        // C, B, A and ends as A, B, C.
        ByteReader in(*stored);
        while (!in.atEnd()) queue.ops.push_front(readOp(in));
        return in.ok() ? Error::None : kUnusableState;
    }

    // Forgets the slot without deleting what it stores; `stop` therefore deletes first, while the
    // slot is still known.
    void release() override {
        exClearFlowQueue();
        queue.slot = {};
    }

    void stop() override {
        exSlotDelete(queue.slot);
        release();
    }

    void authoringChanged(const AuthoringChange& change) override {
        if (change.kind == AuthoringChange::Kind::IconsRemoved) exClearFlowQueue();
    }
};

}  // namespace

RuntimeModule& flowQueueModule() {
    static FlowQueueModule module;
    return module;
}

void exClearFlowQueue() { queue.ops.clear(); }

bool exFlowQueueIsEmpty() { return queue.ops.empty(); }

void exRunFlowPlan(const FlowPlan& plan) {
    // With X waiting, a plan of A and B gives A, B, X.
    queue.ops.insert(queue.ops.begin(), plan.begin(), plan.end());
    ++queue.plansBegun;
    exRunFlowQueue();
}

void exRunFlowQueue() {
    // An operation may set off another jump, to which the queue then belongs.
    const uint32_t plan = queue.plansBegun;
    // A step that begins another plan has already run that plan by the time it returns. Without
    // the comparison this loop would go on with steps that must wait for the new plan's pane.
    while (!queue.ops.empty() && queue.plansBegun == plan) {
        // Copied and removed before it runs, since the step may clear the queue or insert into it.
        const FlowOp op = queue.ops.front();
        queue.ops.pop_front();
        if (!exRunFlowOp(op)) break;
    }
    exTrackUpdate();
}

}  // namespace loom
