// Running an icon's calculation, a file or a text as a function. The argument travels in an icon's variable
// "Args" and the result in its "Result". Only a call that fails sets `EvalStatus`.

#include <set>

#include "core/alerts/alerts.h"
#include "core/text/string_table.h"
#include "core/text/url.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/run/host.h"
#include "engine/variables/variables.h"
#include "lang/compiler/compiler.h"
#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "lang/variables/user_variables.h"
#include "platform/base/scope.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/records/content_edits.h"
#include "sysfuncs/evaluation/evaluation_functions.h"
#include "sysfuncs/general/text_files.h"
#include "sysfuncs/reporting.h"

namespace loom {
namespace {

constexpr int kArgsNameString = 11968;
constexpr int kResultNameString = 11969;

/// Which icon a call runs, and on behalf of whom.
struct ScriptCall {
    IconId script;
    IconId context;  ///< Null for a run in the script icon's own context.
    friend bool operator==(const ScriptCall&, const ScriptCall&) = default;
};

/// What a script icon's call needs to know of the icon. A piece calls the same few icons again and again, so
/// it is kept until the course is edited.
struct ScriptIconFacts {
    bool isScriptIcon = false;
    HandedVariable args;
    HandedVariable result;
    std::optional<CompiledCode> calculation;
    IconId runsFor;  ///< The context, when that is an icon, else the script icon.
};

struct {
    std::string argsName;
    std::string resultName;
    KeptAnswer<ScriptCall, ScriptIconFacts> facts;
    EngineHooks* hooks = nullptr;  ///< For the trace.
} scriptIcons;

/// Valid until anything else runs: a call to another icon replaces it.
[[gnu::always_inline]] inline const ScriptIconFacts& factsOf(const ScriptCall& call) {
    return scriptIcons.facts.get(call, [&call] {
        const IconId icon = call.script;
        const IconId runsFor = iconIsValid(call.context) ? call.context : icon;
        const auto handed = [&](const std::string& name) {
            return exprHandedVariable(icon, varLookup(icon, name), runsFor.file());
        };
        return ScriptIconFacts{iconType(icon) == IconType::Calc && iconGetInfo(icon, sel::kCalcIsFunction),
                               handed(scriptIcons.argsName), handed(scriptIcons.resultName),
                               exAttachedCalc(icon), runsFor};
    });
}

/// Calls under way hold their arguments on the interpreter's stack; this many still leave room for one more.
constexpr size_t kMostHeldArguments = 30;

struct HeldArguments {
    size_t byIconCalls = 0;
    size_t byTextCalls = 0;
};
HeldArguments heldArguments;

/// The addresses whose calculations the user agreed to run, this run of the program.
struct {
    std::set<std::string> agreed;
} downloadedScripts;

/// The arguments that all three functions have after their first.
struct ScriptArguments {
    const Value* argument = nullptr;  ///< Where it lies among the call's arguments; null when there is none.
    bool byValue = false;
};

/// Where they stand, after the icon, the file or the text; the script icon's call has one more.
constexpr size_t kArgumentPosition = 1;
constexpr size_t kByValuePosition = 2;
constexpr size_t kOwnContextPosition = 3;

bool isTrueAt(Arguments all, size_t position) { return all.size() > position && valueIsTrue(all[position]); }

Value fail(ExprError error) {
    reportEvalStatus(error);
    return {};
}

using ScriptCallBody = Value (*)(Arguments, const ScriptArguments&);

/// Keeps a recursion within bounds. The call is made straight from the body, which a script icon's call
/// made in a loop reaches as a plain function.
template <size_t HeldArguments::*kHeld, ScriptCallBody kCall>
Value limitNesting(Arguments all) {
    size_t& held = heldArguments.*kHeld;
    if (held > kMostHeldArguments) return fail(ExprError::RecursionLimit);
    const ScopedValue holding(held, held + all.size());
    const bool hasArgument = all.size() > kArgumentPosition;
    return kCall(all, {hasArgument ? &all[kArgumentPosition] : nullptr, isTrueAt(all, kByValuePosition)});
}

Value deepCopy(const Value& object) {
    const std::optional<Value> copy = valueDeepCopy(object);
    if (!copy) exprSetStatus(ExprError::OutOfMemory);
    return copy.value_or(Value());
}

/// Only a list, point or rectangle can be shared.
Value independentCopy(Value value) { return value.isObject() ? deepCopy(value) : std::move(value); }

/// False when there is an argument, and no variable to take it.
inline bool passArgument(IconId icon, VariableId args, const ScriptArguments& given) {
    if (!given.argument) return true;
    if (args == VariableId::None) return false;
    if (given.byValue) {
        exVarSet(icon, args, icon, independentCopy(*given.argument));
    } else {
        exVarSet(icon, args, icon, *given.argument);
    }
    return true;
}

inline std::optional<Value> takeResult(IconId icon, VariableId result) {
    if (result == VariableId::None) return std::nullopt;
    return independentCopy(exVarGet(icon, result, icon));
}

/// How the run ended, an icon without a calculation as one without an error. The argument is handed over as
/// the run begins, and "Result" is taken as it ends where the run knows its place: a script icon is often
/// called again and again.
Evaluation runCalculation(const ScriptIconFacts& facts, const ScriptHandOver& handOver,
                          std::optional<Value>& result) {
    if (!facts.calculation) {
        if (handOver.argument) exVarSet(handOver.icon, handOver.args.id, handOver.icon, *handOver.argument);
        return {};
    }
    const CalculationContext inCalculation;
    return exprEvaluateScript(facts.runsFor, *facts.calculation, handOver, result);
}

// Compiled into its nesting limit together with the lookups of its facts, since a script icon is often called
// in a loop.
[[gnu::always_inline]] inline Value callScriptIcon(Arguments all, const ScriptArguments& given) {
    const ScriptCall call{valueToIcon(all[0]),
                          isTrueAt(all, kOwnContextPosition) ? IconId() : exprCurrentIcon()};
    const ScriptIconFacts& facts = factsOf(call);
    if (!facts.isScriptIcon) return fail(ExprError::NotAScriptIcon);

    const HandedVariable args = facts.args;
    const bool passed = !given.argument || args.id != VariableId::None;
    const Value* argument = passed ? given.argument : nullptr;
    // The copy is made before the run, so that failing to make it fails the caller.
    std::optional<Value> copy;
    if (argument && given.byValue) argument = &copy.emplace(independentCopy(*argument));
    EngineHooks& hooks = *scriptIcons.hooks;
    hooks.traceScriptIcon(call.script, true);
    // Tracing may have changed the course; the run may change it, and rename or delete the icon's variables,
    // so what it left is the result only while "Result" names the same variable.
    const ScriptIconFacts& running = factsOf(call);
    const ScriptHandOver handOver{call.script, args, argument, running.result};
    std::optional<Value> result;
    const Evaluation run = runCalculation(running, handOver, result);
    const VariableId resultNow = factsOf(call).result.id;
    if (failed(run.error)) {
        // A run that failed, deeper than the stack for one, set no "Result": what is there is an older
        // call's.
        result.reset();
    } else if (!result || resultNow != handOver.result.id) {
        result = takeResult(call.script, resultNow);
    } else if (result->isObject()) {
        result = deepCopy(*result);
    }
    if (failed(run.error)) {
        reportEvalStatus(run.error, run.subject);
    } else if (!result || !passed) {
        reportEvalStatus(result ? ExprError::NoArgsVariable : ExprError::NoResultVariable);
    }
    hooks.traceScriptIcon(call.script, false);
    return std::move(result).value_or(Value());
}

Value runScript(IconId icon, std::string_view source) {
    if (source.empty()) return {};
    const Result<CompiledCode, CompileError> code = exprCompileCalculation(icon, source);
    if (!code) {
        reportEvalStatus(code.error(), source);
        return {};
    }
    const Evaluation run = exprEvaluate(icon, *code, Assignments::Allowed);
    const std::optional<Value> result = takeResult(icon, varLookup(icon, scriptIcons.resultName));
    if (failed(run.error) || !result)
        reportEvalStatus(failed(run.error) ? run.error : ExprError::NoResultVariable, run.subject);
    return result.value_or(Value());
}

Value callScriptString(Arguments all, const ScriptArguments& given) {
    passArgument(exprCurrentIcon(), varLookup(exprCurrentIcon(), scriptIcons.argsName), given);
    return runScript(exprCurrentIcon(), all[0].text());
}

/// A calculation from the network is code from elsewhere: it runs only when the user agrees, asked once
/// for each address. Without consent it is not even fetched.
bool userAgreesToRun(std::string_view url) {
    if (downloadedScripts.agreed.contains(std::string(url))) return true;
    if (alertShow(Alert::RunDownloadedScript, urlWithoutPassword(url)) != AlertAnswer::First) return false;
    downloadedScripts.agreed.insert(std::string(url));
    return true;
}

Result<ScriptFileText> readAgreedScript(std::string_view name) {
    if (isReadableUrl(name) && !userAgreesToRun(name)) return Error::Cancelled;
    return readScriptText(name);
}

Value callScriptFile(Arguments all, const ScriptArguments& given) {
    passArgument(exprCurrentIcon(), varLookup(exprCurrentIcon(), scriptIcons.argsName), given);
    const Result<ScriptFileText> script = readAgreedScript(all[0].text());
    if (failed(reportIoStatus(script.error()))) return {};
    return script->isCut ? fail(ExprError::TooLong) : runScript(exprCurrentIcon(), script->text);
}

}  // namespace

void bindScriptCalls() {
    downloadedScripts = {};
    scriptIcons.argsName = strLoadText(kArgsNameString);
    scriptIcons.resultName = strLoadText(kResultNameString);
    scriptIcons.facts.forget();
    scriptIcons.hooks = &engineHooks();
    sysfnBindPlainBody(SysFn::CallScriptIcon, limitNesting<&HeldArguments::byIconCalls, callScriptIcon>);
    sysfnBindBody(SysFn::CallScriptFile, limitNesting<&HeldArguments::byTextCalls, callScriptFile>);
    sysfnBindBody(SysFn::CallScriptString, limitNesting<&HeldArguments::byTextCalls, callScriptString>);
}

}  // namespace loom
