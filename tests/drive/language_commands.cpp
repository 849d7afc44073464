// Variables and calculations. Code runs on behalf of the course's top icon.

#include "drive/topics.h"
#include "engine/run/idle_loop.h"
#include "engine/tracking/live_expressions.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "lang/variables/user_variables.h"
#include "platform/text/code_page.h"
#include "storage/document/course.h"
#include "storage/icons/icon_types.h"

namespace loom::drive {
namespace {

// Creates variables in the open course and runs calculations on it. `eval`, `await` and `calc` all
// go through `compileAndRun`, which compiles, evaluates, updates what tracks the variables and
// turns errors into failures. Script text is UTF-8 and is converted on the way in and out.
constexpr IconId kContext = topIcon(kCourseFile);

void requireCourse() {
    if (!isCourseOpen()) throw Failure{"course", "no course is open"};
}

// The error's number, as text, is the failure's code, so a script can tell errors apart without
// their wording.
Failure failureOf(ExprError error, const std::string& text) {
    return {std::to_string(raw(error)), toUtf8(text)};
}

void createVariables(Call& call) {
    requireCourse();
    for (const std::string& word : call.words()) {
        const std::string name = fromUtf8(word);
        // A variable that exists already is left alone, so naming it again does no harm. When a
        // later name fails, the variables made before it remain.
        if (varFindUser(fileHolder(kCourseFile), name) != VariableId::None) continue;
        const Result<VariableId> made = varCreate(fileHolder(kCourseFile), name);
        if (!made) throw Failure{std::to_string(raw(made.error())), "cannot create " + word};
    }
}

Value compileAndRun(const std::string& source, CompileMode mode) {
    requireCourse();
    const CalculationContext calculation;
    const Result<CompiledCode, CompileError> code = exprCompile(kContext, source, {mode, {}});
    if (!code) {
        throw failureOf(code.error().code, exprErrorText(code.error(), source) + " (at " +
                                               std::to_string(code.error().range.position) + ")");
    }
    const Evaluation result = exprEvaluate(kContext, *code, Assignments::Allowed);
    // Tracking and waking come before the error check, so assignments made before an evaluation
    // failed still take effect on what watches them.
    exTrackUpdate();
    exWakeNow();
    exWakeNow();
    if (failed(result.error)) throw failureOf(result.error, result.errorText());
    return result.value;
}

void evaluate(Call& call) {
    call.value = toUtf8(valueToText(compileAndRun(fromUtf8(call.argument), CompileMode::Expression)));
}

/// For what happens in real time beside the program, such as a sound that the media library plays: lets the
/// program run until the expression is true, for as long as a loaded machine may need.
void await(Call& call) {
    const std::string expression = fromUtf8(call.argument);
    // The closure owns its copy of the expression and compiles it anew at each try.
    call.repeatPatiently(
        [expression] { return valueIsTrue(compileAndRun(expression, CompileMode::Expression)); },
        [] {
            return Failure{"await", "it stayed false"};
        });
}

void calculate(Call& call) {
    std::string source;
    // Each line, the last one too, ends with \r, the line break of the language: "a := 1" and "b
    // := 2" become "a := 1\rb := 2\r".
    for (const std::string& line : call.block) source += fromUtf8(line) + '\r';
    compileAndRun(source, CompileMode::Statements);
}

}  // namespace

void addLanguageCommands(CommandTable& table) {
    table["var"] = {"NAME...: creates user variables", createVariables};
    table["eval"] = {"EXPRESSION: evaluates it as a calculation would; VALUE is its text", evaluate};
    table["await"] = {"EXPRESSION: lets the program run until it is true, a minute of real time at the most",
                      await};
    table["calc"] = {"runs the statements on the lines up to the one with a dot", calculate, true};
}

}  // namespace loom::drive
