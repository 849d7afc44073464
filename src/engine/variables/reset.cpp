// Putting variables back to how a run finds them.

#include <algorithm>

#include "engine/state/score.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/host.h"
#include "engine/variables/run_values.h"
#include "engine/variables/variables.h"

namespace loom {
namespace {

/// Their values lie with the icons or with other modules.
constexpr SysVar kNeverRefreshed[] = {SysVar::EntryText,
                                      SysVar::BranchPath,
                                      SysVar::UserName,
                                      SysVar::Movable,
                                      SysVar::Resume,
                                      SysVar::ObjectMatched,
                                      SysVar::TimeOutLimit,
                                      SysVar::ForceCaps,
                                      SysVar::ResumeIcon,
                                      SysVar::Layer,
                                      SysVar::IconLog,
                                      SysVar::Checked,
                                      SysVar::DirectToScreen,
                                      SysVar::CMITrackAllInteractions,
                                      SysVar::CMITrackInteraction,
                                      SysVar::ExitIcon,
                                      SysVar::ObjectMatchedID};

// exVarInitializeAll refreshes each of these and raises its event, whether or not it had a value
// before.
constexpr SysVar kInitializedWithAll[] = {
    SysVar::JudgedInteractions, SysVar::JudgedResponses,  SysVar::TotalCorrect,  SysVar::TotalWrong,
    SysVar::FirstTryCorrect,    SysVar::FirstTryWrong,    SysVar::SearchPath,    SysVar::ObjectMoved,
    SysVar::ObjectMovedID,      SysVar::ObjectClickedID,  SysVar::ObjectClicked, SysVar::WordClicked,
    SysVar::LineClicked,        SysVar::ParagraphClicked, SysVar::ObjectOver,    SysVar::ObjectOverID,
    SysVar::GlobalTempo,        SysVar::EventQueue};

/// Run-time variables keep their ids, because live expressions know them by those.
void dropAllValues(RunValues& former) {
    for (const auto& [holder, value] : former.table.entries()) exVarChangedNotify(holder.variable);
    // The names are moved out now because exVarStoreCreate destroys the store that `former` refers
    // to. Nothing may use `former` after that call.
    std::map<VariableId, RuntimeVariable> names = std::move(former.runtimeVariables);
    const VariableId next = former.nextRuntimeVariable;

    RunValues& fresh = exVarStoreCreate();
    // Names, use counts and ids carry over, but no entries do. exVarFindByName therefore finds
    // none of these until exVarDefineRuntime gives an owner its entry again, under the same id.
    fresh.runtimeVariables = std::move(names);
    fresh.nextRuntimeVariable = next;
}

}  // namespace

// Either hook may be left unset, so callers test it before the call.
VariableResetHooks& variableResetHooks() {
    static VariableResetHooks hooks;
    return hooks;
}

void sysvarRefresh(SysVar variable) {
    // A true result from exScoreSet ends the refresh, and the table is left alone.
    if (std::ranges::count(kNeverRefreshed, variable) > 0 || exScoreSet(variable, 0)) return;
    // A system variable has no run-time name, so this comes down to removing the running file's
    // entry for it.
    exVarReleaseRuntime({}, variableId(variable));
    if (variable == SysVar::GlobalTempo && variableResetHooks().applyTempo) variableResetHooks().applyTempo();
}

void exVarInitializeAll() {
    if (!runValues()) return;
    // This replaces the whole store, so a pointer from an earlier runValues() call is stale
    // afterwards.
    dropAllValues(*runValues());
    if (variableResetHooks().clearTimeOutTarget) variableResetHooks().clearTimeOutTarget();
    for (const SysVar variable : kInitializedWithAll) {
        // The table has just been emptied, so what the refresh adds is mainly the zero given to
        // exScoreSet and the tempo hook.
        sysvarRefresh(variable);
        exRaiseEvent(variable);
    }
}

}  // namespace loom
