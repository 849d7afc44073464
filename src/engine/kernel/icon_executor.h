#pragma once

// The kernel walks the flowline; what an icon does is up to the executor of its type. An executor keeps
// its state in the run table and the branch records, and holds ids, not references, across anything
// that runs a script.

#include "core/ids.h"
#include "platform/base/enums.h"
#include "platform/base/geometry.h"
#include "storage/icons/icon_types.h"

namespace loom {

/// How the flow gets to an icon: the flags of `exEnterChild` and the mode of a jump. They are stored.
enum class FlowFlag : uint16_t {
    Erase = 1,             ///< What is left on the way is erased as its options say.
    CountsAsTry = 2,       ///< The learner's doing.
    Automatic = 4,         ///< Reached by Continue branching, or as a Tries Limit.
    KeepOutOfHistory = 8,  ///< Going back to a page is no new visit.
};
using FlowFlags = Flags<FlowFlag>;

inline constexpr FlowFlags kLearnerFlow = FlowFlag::Erase | FlowFlag::CountsAsTry;

/// What the kernel does when the last icon of a branch or a pane has been left.
enum class FlowAnswer : uint8_t {
    GoOn,        ///< With the parent.
    Moved,       ///< Nothing: the executor has put it elsewhere.
    ResumeJump,  ///< The pane was run for a jump, whose remaining operations now follow.
    Hold,        ///< It stands still until something moves it.
};

/// An icon that has branches (Interaction, Decision, Framework, Movie, Sound) gets `enter` and `execute`
/// in one step, `carryOn` in the next, `execute` and `carryOn` again after each branch, and finally
/// `leave`. Any other icon only gets `enter`.
class IconExecutor {
public:
    virtual ~IconExecutor() = default;

    /// Before anything of the icon runs, its calculation included: true when it is to stand until something
    /// else is over, having put the kernel into a state that waits; it is entered afresh once that ends.
    virtual bool entryDeferred(IconId) { return false; }
    virtual void enter(IconId) {}
    virtual void execute(IconId) {}
    /// Decides whether to wait, or to take a branch; otherwise the icon is done.
    virtual void carryOn(IconId) {}
    virtual void leave(IconId) {}

    virtual void childEntered(IconId, IconId /*child*/, FlowFlags) {}
    /// `GoOn` or `Hold`.
    virtual FlowAnswer childFinished(IconId, IconId /*child*/) { return FlowAnswer::GoOn; }
    virtual FlowAnswer paneEnded(IconId, IconId /*lastIcon*/) { return FlowAnswer::GoOn; }

    // In place of `enter` and `leave`, when a jump goes to or comes from within the icon.

    virtual void enteredByJump(IconId) {}
    virtual void leftByJump(IconId) {}

    // While the icon waits. They answer whether they took the input.

    virtual bool clicked(IconId, Point) { return false; }
    virtual bool keyPressed(IconId, int32_t /*key*/) { return false; }

    // A perpetual response or a page is called, and returns.

    /// Of the icon that waits.
    virtual void suspend(IconId) {}
    virtual void resume(IconId) {}
    /// Of every icon that the flow leaves or enters on the way.
    virtual void leftForCall(IconId) {}
    virtual void enteredForCall(IconId) {}
};

/// The table is in executors/executor_table.cpp. A type without an executor has one that does nothing.
IconExecutor& executorFor(IconType type);
IconExecutor& executorOf(IconId icon);

}  // namespace loom
