#pragma once

// One run of compiled code.

#include "lang/code/program.h"
#include "lang/host.h"
#include "lang/interpreter/interpreter.h"

namespace loom {

class Run {
public:
    /// Becomes the innermost run, with the part of the stack that the enclosing runs leave.
    Run(IconId icon, const Program& program, Assignments assignments);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    Evaluation evaluate();

    /// Null between runs.
    static Run* innermost();

    /// Holds the code for the run that begins next, for as long as it may run: what the code calls may
    /// replace the caller's copy. It stays held until a run at the same depth begins with other code, as a
    /// script icon's calls run the same code at the same depth again and again.
    static const Program& holdForNextRun(const CompiledCode& code);

    IconId icon() const { return icon_; }
    bool mayAssign() const { return mayAssign_; }
    ExprError status() const { return status_; }
    const std::string& subject() const { return subject_; }
    void setStatus(ExprError status, std::string_view subject) {
        status_ = status;
        subject_ = subject;
    }

    /// Gives the code a value in a user variable of `holder` before it runs, straight to the variable's place
    /// where the run knows it, and also where the run may not assign.
    void handOver(IconId holder, HandedVariable variable, const Value& value);
    /// The value of the variable as the run ends, where the run knows its place.
    std::optional<Value> handedBack(HandedVariable variable) const;

    /// Calls a self-contained system function for a quick way whose values on the stack reach up to `top`,
    /// and drops its result. Answers whether the places of the variables are still those found before;
    /// the status says whether the call failed the run.
    bool callSelfContained(const SysFuncEntry& function, std::span<Value> arguments, Value* top);

private:
    void handOverTheLongWay(IconId holder, HandedVariable variable, const Value& value);

    /// Whether a step must be checked to need no more of the stack than the run has.
    enum class RoomCheck : bool { None, EachStep };

    /// Answers the `End` step that was reached, or null when the status ended the run.
    const Step* execute();
    template <RoomCheck kCheck>
    const Step* executeSteps();
    /// Does a step whose shortcut did not apply, but no jump; `top` is the value on top of the stack before
    /// it.
    void executeInFull(const Step& step, Value* top);

    Value readVariable(VariableRef variable);
    Value valueOf(const Value& valueOrReference);
    void assign(const Value& reference, const Value& value);
    Value iconVariable(const Step& step, const Value& operand);
    void writeElement(const Value& container, const Value& subscript, const Value& value);
    bool stepInList(std::span<const Value> operands);
    Value newObject(ValueType kind);
    /// Does a Call step; `top` is the value on top of the stack before it.
    void call(const Step& step, Value* top);
    /// The same for a call of CallScriptIcon, which goes straight to its body where it can.
    void callScriptIcon(const Step& step, Value* top);
    /// A call's arguments, which lie from the place of its result to the top; a nested run begins above them.
    std::span<Value> callArguments(const Step& step, Value* top);

    void check(ExprError error);
    void checkMemory(Error error);
    void afterOtherCode();
    void watchForBreak();

    IconId icon_;
    const Program& program_;
    Run* enclosing_;
    int nesting_;
    bool mayAssign_;
    Value* base_;
    Value* free_;  ///< Where a nested run starts.
    int room_;
    CalculationHost::State presentation_;
    ExprError status_ = ExprError::None;
    std::string subject_;
    int roundsUntilWatch_;
    /// How many values from the base may own anything as the run ends: all that the steps could reach
    /// unless it reached its end.
    int owning_;
};

}  // namespace loom
