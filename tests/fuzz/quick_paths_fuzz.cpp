// Runs any text twice from the same variables: with the quick ways through its steps and loops, and with
// each step by itself in full. Both must give the same result, status and variables. A run that the
// presentation stopped can stop at another step the other way, and is not compared.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/random.h"
#include "core/text/strings.h"
#include "fuzz/bounded_run.h"
#include "lang/compiler/compiler.h"
#include "lang/variables/system_variable_access.h"
#include "lang/variables/user_variables.h"
#include "platform/system/clock.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

void addScriptIcon(std::string_view title, std::string_view calculation) {
    const IconId icon = VariablesSession::addIcon(title);
    if (!varCreate(icon, "Args") || !varCreate(icon, "Result")) std::abort();
    const auto code = exprCompileCalculation(icon, calculation);
    if (!code || failed(iconPropSet(icon, PropertyTag::Calculation, code->bytes()))) std::abort();
    iconSetInfo(icon, sel::kHasCalculation, true);
    iconSetInfo(icon, sel::kCalcIsFunction, true);
}

/// Script icons that scripts can call as CallScriptIcon(IconID@"Twice", n), and one that calls itself.
void addScriptIcons() {
    sysvarBind(SysVar::IconID, [](IconId about) { return Value(about); });
    sysvarBindIconResolver([](const SysVarDescriptor&, IconId, IconId qualifier) { return qualifier; });
    addScriptIcon("Twice",
                  "Result@\"Twice\" := Args@\"Twice\" * 2\rrepeat with i := 1 to 3\ra := a + i\rend repeat");
    addScriptIcon(
        "Down",
        "if Args@\"Down\" > 0 then Result@\"Down\" := Args@\"Down\" + CallScriptIcon(IconID@\"Down\", "
        "Args@\"Down\" - 1) else Result@\"Down\" := 0");
}

const CompiledCode& variablesLook(IconId icon) {
    static const CompiledCode look = [icon] {
        const auto code = exprCompile(
            icon,
            "[a, b, c, i, s, x, L, EvalStatus, EvalMessage, Args@\"Twice\", Result@\"Twice\", Args@\"Down\", "
            "Result@\"Down\"]",
            {});
        if (!code) std::abort();
        return *code;
    }();
    return look;
}

struct Outcome {
    std::string result;
    ExprError status = ExprError::None;
    std::string variables;
    bool stopped = false;

    bool operator==(const Outcome&) const = default;
};

Outcome runOneWay(IconId icon, const CompiledCode& code) {
    // The presentation closes after some looks at it, or once the run has taken long: a loop whose rounds
    // take longer and longer looks seldom.
    struct ImpatientHost : CalculationHost {
        State presentationState() override {
            const auto taken = std::chrono::steady_clock::now() - start;
            window = ++looks / kPatience + uint32_t(taken / kLongest);
            return {.window = window};
        }

        /// Every run, call and compilation looks too, so a few calls of script icons and Eval in a loop
        /// still end by themselves.
        enum { kPatience = 128 };
        const std::chrono::milliseconds kLongest{400};
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        uint32_t looks = 0;
        uint32_t window = 0;
    } host;
    const InjectedClock clock;
    randomStart();
    setCalculationHost(&host);
    const ScopeExit restore([] {
        setCalculationHost(nullptr);
        VariablesSession::restart();
    });
    const Evaluation evaluation = exprEvaluate(icon, code, Assignments::Allowed);
    Outcome outcome{valueToText(evaluation.value), evaluation.error};
    outcome.stopped = host.window != 0;
    setCalculationHost(nullptr);
    outcome.variables = valueToText(exprEvaluate(icon, variablesLook(icon), Assignments::Allowed).value);
    return outcome;
}

void show(const char* way, const Outcome& outcome) {
    std::fprintf(stderr, "%s: %s, status %d, variables %s\n", way, outcome.result.c_str(),
                 int(outcome.status), outcome.variables.c_str());
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    const IconId icon = fuzzSession().icon;
    static const bool scriptIconsAdded = (addScriptIcons(), true);
    (void)scriptIconsAdded;
    const std::string source = strCollapseCrLf(asText(ByteView(data, size)), LoneLf::ToCr);
    const CalculationContext calculation;

    for (const CompileMode mode : {CompileMode::Statements, CompileMode::Expression}) {
        const Result<CompiledCode, CompileError> quick = exprCompile(icon, source, {mode});
        if (!quick) continue;
        const Result<CompiledCode> plain = CompiledCode::load(quick->bytes(), CodePaths::Plain);
        if (!plain) std::abort();
        const Outcome quickly = runOneWay(icon, *quick);
        const Outcome plainly = runOneWay(icon, *plain);
        if (!quickly.stopped && !plainly.stopped && quickly != plainly) {
            show("quick", quickly);
            show("plain", plainly);
            std::abort();
        }
    }
    return 0;
}
