// The part of the expression grammar that reads function calls.
#include "lang/compiler/expression_parser.h"
#include "lang/functions/function_table.h"
#include "lang/host.h"

#include <functional>

namespace loom {

/// What the compiler needs to know of a system function or a loaded one.
struct ExpressionParser::Signature {
    int minArguments = 0;
    /// The type wanted at a position from 0; nothing beyond the last argument.
    std::function<std::optional<ValueType>(int)> argumentType;
    /// A loaded function whose library is at hand deals with a wrong number of arguments itself.
    std::function<bool()> forgivesCount = [] { return false; };
};

ExpressionParser::Signature ExpressionParser::signatureOf(const SourceToken& name) const {
    const FunctionId function = name.function;
    if (const SysFuncEntry* entry = sysfnEntry(function)) {
        if (entry->flags.has(SysFnFlag::CalcOnly) && !inCalculation_)
            TokenCursor::failAt(name, ExprError::FunctionOnlyInCalculation);
        return {entry->minArgs(), [entry](int position) { return entry->argType(position); }};
    }
    const FileIndex file = icon_.file();
    const std::optional<int> count = loadedFunctions().ucdArgCount(file, function);
    if (!count) TokenCursor::failAt(name, ExprError::ArgumentListMissing);
    return {*count, [=](int position) { return loadedFunctions().ucdArgType(file, function, position); },
            [=] { return loadedFunctions().ucdCanLocate(file, function); }};
}

void ExpressionParser::call() {
    const SourceToken& name = tokens_.take();
    const Signature signature = signatureOf(name);
    if (!tokens_.accept(TokenKind::OpenParen)) TokenCursor::failAt(name, ExprError::MissingOpenParen);

    const int count = arguments(signature);
    if (!signature.argumentType(count) && !tokens_.at(TokenKind::CloseParen) && !tokens_.atLineEnd()) {
        if (!signature.forgivesCount()) tokens_.fail(ExprError::TooManyArguments);
        skipExtraArguments();
    }
    if (count < signature.minArguments && !signature.forgivesCount())
        tokens_.fail(ExprError::NotEnoughArguments);
    tokens_.expect(TokenKind::CloseParen, ExprError::MissingCloseParen);
    code_.emitCall(name.function, count);
}

int ExpressionParser::arguments(const Signature& signature) {
    int count = 0;
    for (; const std::optional<ValueType> type = signature.argumentType(count); ++count) {
        if (count > 0 && !tokens_.accept(TokenKind::Separator)) break;
        if (type == ValueType::Reference) {
            if (!tokens_.at(TokenKind::Variable)) {
                // An argument that is given has to be a variable's name, also where it may be left out.
                if (count < signature.minArguments ||
                    (!tokens_.at(TokenKind::CloseParen) && !tokens_.atLineEnd()))
                    tokens_.fail(ExprError::VariableNameExpected);
                break;
            }
            code_.emitVariable(Opcode::PushReference, tokens_.take().variable);
        } else if (tokens_.at(TokenKind::Separator)) {
            code_.emitInteger(0);
        } else if (atExpression()) {
            expression();
        } else {
            break;
        }
    }
    return count;
}

void ExpressionParser::skipExtraArguments() {
    for (int open = 0; !tokens_.atLineEnd(); tokens_.take()) {
        if (tokens_.at(TokenKind::OpenParen)) ++open;
        if (tokens_.at(TokenKind::CloseParen) && open-- == 0) return;
    }
}

}  // namespace loom
