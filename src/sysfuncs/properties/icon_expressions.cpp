/*
 * Turns the source text of an icon's expressions and calculation into compiled code kept among the
 * icon's properties, and back into text. Code and its dependency list lie under paired tags and
 * are written or deleted together. Storing compiles first, so a text with errors never reaches the
 * properties, and a failed write puts the former property list back. The outcome goes to the
 * script through the evaluation status.
 */
#include "sysfuncs/properties/icon_expressions.h"

#include "core/text/char_width.h"
#include "core/text/strings.h"
#include "engine/tracking/dependencies.h"
#include "engine/variables/variables.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/icon_expressions.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "sysfuncs/reporting.h"
#include "toolkit/dialog/interactive_compile.h"

namespace loom {
namespace {

/// `EvalStatus` after a text that does not compile; the message is the compiler's.
enum CompileStatus {
    kNoMemoryStatus = raw(Error::OutOfMemory),
    kFaultStatus = 8006,
    kUnknownVariableStatus = 8015
};

void reportCompileError(const CompileError& error, std::string_view text) {
    reportEvalStatus(error, text);
    CompileStatus status = kFaultStatus;
    if (error.code == ExprError::OutOfMemory) status = kNoMemoryStatus;
    if (error.code == ExprError::UndefinedVariable) status = kUnknownVariableStatus;
    // Written after reportEvalStatus, so that this number is the one that stays: 8015 for an
    // undefined variable, 8006 for other faults apart from lack of memory.
    exVarSet(SysVar::EvalStatus, int32_t(status));
}

bool compileAndStore(IconId icon, PropertyTag tag, std::string_view text) {
    const bool isCalculation = tag == PropertyTag::Calculation;
    // Held by name so that it lasts until the function returns, through compiling and storing.
    const CalculationContext context(isCalculation);
    const auto code = compileExpressionInteractive(
        icon, text, {.mode = isCalculation ? CompileMode::Statements : CompileMode::Expression});
    if (!code) {
        reportCompileError(code.error(), text);
        return false;
    }
    // Copied before the first write, because the code may be stored and its dependency list then
    // fail; the copy undoes both.
    const Bytes former = iconPropListCopy(icon);
    const Bytes dependencies = isCalculation ? Bytes() : exExprDependencies(icon, code->bytes());
    if (!failed(iconPropSet(icon, tag, code->bytes())) &&
        !failed(iconPropSet(icon, dependencyTagOf(tag), dependencies)))
        return true;
    static_cast<void>(iconPropListStore(icon, former));
    reportEvalStatus(ExprError::OutOfMemory);
    return false;
}

}  // namespace

std::string iconExpressionText(IconId icon, PropertyTag tag) {
    const Result<CompiledCode> code = iconPropCode(icon, tag);
    return code ? exprTokensToText(icon, *code) : "";
}

std::string iconCalcText(IconId icon) {
    return strCollapseCrLf(iconExpressionText(icon, PropertyTag::Calculation));
}

void iconDeleteExpression(IconId icon, PropertyTag tag) {
    (void)iconPropDelete(icon, tag);
    (void)iconPropDelete(icon, dependencyTagOf(tag));
}

bool isNumberText(std::string_view text) {
    std::string digits = strNarrow(text, kWidthAll);
    // For a text of blanks only, the search gives npos and everything is erased, so the answer is
    // false. "  -12" passes, while "-", "1.5" and "12 " do not.
    digits.erase(0, digits.find_first_not_of(' '));
    if (digits.starts_with('-')) digits.erase(0, 1);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

bool iconExprStore(IconId icon, PropertyTag tag, std::string_view text) {
    if (strTrim(text).empty()) {
        iconDeleteExpression(icon, tag);
    } else if (!compileAndStore(icon, tag, text)) {
        // compileAndStore has already reported the reason; the icon is not marked as changed.
        return false;
    }
    // The flag is read back from the stored property, so it comes out right after storing and
    // after removal alike.
    if (tag == PropertyTag::Calculation) iconSetInfo(icon, sel::kHasCalculation, iconPropHas(icon, tag));
    iconChanged(icon);
    reportEvalStatus(ExprError::None);
    return true;
}

}  // namespace loom
