// Compiles any text, as statements and as an expression, and runs it with the general and the evaluation
// functions.

#include <cstdlib>

#include "core/text/strings.h"
#include "fuzz/bounded_run.h"
#include "lang/code/source_text.h"
#include "lang/compiler/compiler.h"
#include "lang/values/lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    const IconId icon = fuzzSession().icon;
    const std::string source = strCollapseCrLf(asText(ByteView(data, size)), LoneLf::ToCr);
    const CalculationContext calculation;

    for (const CompileMode mode : {CompileMode::Statements, CompileMode::Expression}) {
        const Result<CompiledCode, CompileError> code = exprCompile(icon, source, {mode});
        if (code) {
            exprTokensToText(icon, *code);
            runBounded(*code);
        } else if (code.error().code == ExprError::Internal || code.error().range.position > source.size()) {
            std::abort();
        }
    }
    if (valueLiveObjects() != 0) std::abort();
    return 0;
}
