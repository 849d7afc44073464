/*
 * Connects compiled code and variables to storage, which reaches them through registered objects
 * and a converter. `languageInit` registers an `IconCode` for the code in icons, a
 * `VariableIndexPart` for loading and flushing files, and the byte-order converter. `languageTerm`
 * takes the same registrations back. Both begin by unbinding functions and variables.
 */
#include "lang/language.h"

#include "lang/code/code_walker.h"
#include "lang/code/source_text.h"
#include "lang/functions/binding.h"
#include "lang/variables/system_variable_access.h"
#include "lang/variables/user_variables.h"
#include "storage/byteorder/host.h"
#include "storage/icons/host.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/host.h"

namespace loom {
namespace {

// Hands the reference over as plain numbers and writes back what the visitor leaves there, which
// lets a visitor renumber variables and functions in place. When the visitor answers false, the
// reference stays as it was, even if `use` was changed.
bool offerAsUse(CodeReference& reference, const std::function<bool(ExpressionUse&)>& visit) {
    VariableRef* variable = std::get_if<VariableRef>(&reference);
    ExpressionUse use = variable ? ExpressionUse{false, raw(variable->id), variable->iconNumber}
                                 : ExpressionUse{true, raw(std::get<FunctionId>(reference))};
    if (!visit(use)) return false;
    if (variable) {
        variable->id = VariableId(use.number);
        variable->iconNumber = use.qualifier;
    } else {
        reference = FunctionId(use.number);
    }
    return true;
}

class IconCode : public IconCodeHost {
public:
    /// Damaged code uses nothing, so that its icon can still be edited and deleted.
    bool forEachUse(ByteSpan code, const std::function<bool(ExpressionUse&)>& visit) override {
        // Set by the visitor alone. The walk's own result is not looked at, so false tells the
        // caller that the visitor stopped, not that the code was damaged.
        bool goingOn = true;
        exprWalkReferences(code,
                           [&](CodeReference& reference) { return goingOn = offerAsUse(reference, visit); });
        return goingOn;
    }

    // Code that does not load gives an empty text, the caller gets no error.
    std::string sourceText(IconId icon, ByteView stored) override {
        const Result<CompiledCode> code = CompiledCode::load(stored);
        return code ? exprTokensToText(icon, *code) : std::string();
    }

    /// A condition is an expression, also when a calculation sets it.
    Result<Bytes, TitleError> compileCondition(IconId icon, std::string_view text) override {
        // A named local, so that it lives until the function returns and covers the compile below;
        // an unnamed temporary would be gone before it.
        const CalculationContext asExpression(false);
        const Result<CompiledCode, CompileError> code = exprCompile(icon, text);
        if (!code) return TitleError(code.error().code);
        return copyOf(code->bytes());
    }

    /// Items that came with a copy of the properties name the original's text records, so they go first.
    Error copyIconVariables(IconId from, IconId to) override {
        if (const Error error = varDeleteIconLocals(to); failed(error)) return error;
        return varCopyAll(from, to);
    }
};

class VariableIndexPart : public FileSlotPart {
public:
    // Long texts that are not whole are noted as a lost part, while the load itself still reports
    // success.
    Error fileLoaded(FileIndex file) override {
        if (!varLongTextsAreWhole(file)) fileNoteLostPart(file, LostPart::Variables);
        return Error::None;
    }
    // The name index is written for the course file alone; a flush of another file succeeds
    // without doing anything here.
    Error fileFlushing(FileIndex file) override {
        return file == kCourseFile ? varWriteNameIndex(file) : Error::None;
    }
};

// Registered by address, so these two need static lifetime: storage holds the pointers from
// `languageInit` until `languageTerm`.
IconCode iconCode;
VariableIndexPart variableIndex;

void unbindAll() {
    sysfnUnbindAll();
    sysvarUnbindAll();
}

}  // namespace

// Starts by unbinding, so bindings made before this call are lost.
void languageInit() {
    unbindAll();
    iconHosts().code = &iconCode;
    installFileSlotPart(FilePartRole::Variables, &variableIndex);
    swapSetConverter(ForeignLayout::CompiledCode, [](uint16_t, Swapper& code) { return exprSwapCode(code); });
}

// Mirrors `languageInit`: a registration added there needs its counterpart here.
void languageTerm() {
    unbindAll();
    iconHosts().code = nullptr;
    installFileSlotPart(FilePartRole::Variables, nullptr);
    swapSetConverter(ForeignLayout::CompiledCode, nullptr);
}

}  // namespace loom
