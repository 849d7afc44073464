// Takes any bytes as the stored code of a damaged course: converts, walks, shows and runs them.

#include "fuzz/bounded_run.h"
#include "lang/code/code_walker.h"
#include "lang/code/source_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    const IconId icon = fuzzSession().icon;
    const ByteView stored(data, size);

    Bytes foreign = copyOf(stored);
    Swapper swapper(foreign, SwapDirection::ToNative);
    (void)exprSwapCode(swapper);

    Bytes walked = copyOf(stored);
    exprWalkReferences(walked, [](CodeReference& reference) {
        if (auto* variable = std::get_if<VariableRef>(&reference)) ++variable->iconNumber;
        return true;
    });

    if (const Result<CompiledCode> code = CompiledCode::load(stored)) {
        exprTokensToText(icon, *code);
        runBounded(*code);
    }
    return 0;
}
