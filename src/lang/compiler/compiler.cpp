/*
 * Turns source text into a loaded code block. The text is scanned into tokens, the tokens are
 * parsed into an emitter, and the finished block carries the token stream at its end. A failure at
 * one stage ends the run and comes back as a code with a byte range. Whether calculation-only
 * names are allowed is one flag shared by the whole program; it is read when the expression parser
 * is built, so a context object has to be alive at that moment.
 */
#include "lang/compiler/compiler.h"

#include "core/text/strings.h"
#include "lang/compiler/first_pass.h"
#include "lang/compiler/statement_parser.h"

namespace loom {
namespace {

bool compilingCalculation = false;

Bytes tokenStream(const std::vector<SourceToken>& tokens) {
    ByteWriter out;
    for (const Token& token : tokens) writeToken(out, token);
    return out.take();
}

CompileError generate(IconId icon, const std::vector<SourceToken>& tokens, CompileMode mode, Emitter& code) {
    TokenCursor cursor(tokens);
    ExpressionParser expressions(icon, compilingCalculation, cursor, code);
    try {
        if (mode == CompileMode::Statements) {
            StatementParser(cursor, code, expressions).statementList();
        } else if (!cursor.at(TokenKind::EndOfText)) {
            expressions.expression();
        }
        // The parsers return at the first token they cannot use, so leftovers are caught here. In
        // expression mode "1 2" compiles the 1, then fails on the 2.
        cursor.expect(TokenKind::EndOfText, ExprError::Syntax);
    } catch (const CompileError& error) {
        return error;
    }
    return {};
}

Result<CompiledCode, CompileError> compile(IconId icon, std::string_view source,
                                           const CompileOptions& options) {
    std::vector<SourceToken> tokens;
    if (const CompileError error = exprParse(icon, source, options, tokens)) return error;
    Emitter emitter;
    if (const CompileError error = generate(icon, tokens, options.mode, emitter)) return error;

    const SourceRange everything{0, source.size()};
    const std::optional<Bytes> block = emitter.finish(tokenStream(tokens));
    if (!block) return CompileError{ExprError::TooLong, everything};
    // Loading the block again turns a malformed result into an internal error here, instead of
    // handing it to the caller.
    const Result<CompiledCode> code = CompiledCode::load(*block);
    if (!code) return CompileError{ExprError::Internal, everything};
    return *code;
}

/// Normalising keeps the number of characters, but not their widths.
SourceRange rangeInOriginal(SourceRange range, std::string_view normalized, std::string_view original) {
    const auto offset = [&](size_t at) {
        return strCharToByteOffset(original, strByteToCharIndex(normalized, at));
    };
    // Both ends are mapped, and the length is their difference. If two leading characters take two
    // bytes each in the original but one each when normalised, position 2 becomes 4.
    const size_t start = offset(range.position);
    return {start, offset(range.position + range.length) - start};
}

}  // namespace

Result<CompiledCode, CompileError> exprCompile(IconId icon, std::string_view source,
                                               const CompileOptions& options) {
    source = textBeforeNul(asBytes(source));
    if (!isDoubleByteMode()) return compile(icon, source, options);

    const std::string normalized = exprNormalizeSource(source);
    const Result<CompiledCode, CompileError> code = compile(icon, normalized, options);
    if (code) return code;
    return CompileError{code.error().code, rangeInOriginal(code.error().range, normalized, source)};
}

Result<CompiledCode, CompileError> exprCompileCalculation(IconId icon, std::string_view source) {
    // Has to be a named object: a temporary would put the flag back before the compilation starts.
    const CalculationContext calculation;
    return exprCompile(icon, source, {CompileMode::Statements});
}

std::string exprErrorText(const CompileError& error, std::string_view source) {
    // The position is clamped because substr throws beyond the end; a length that is too long is
    // simply cut.
    return exprErrorText(error.code,
                         source.substr(std::min(error.range.position, source.size()), error.range.length));
}

// Keeps the flag it replaces, so contexts can nest as long as they end in reverse order.
CalculationContext::CalculationContext(bool inCalculation)
    : previous_(std::exchange(compilingCalculation, inCalculation)) {}

CalculationContext::~CalculationContext() { compilingCalculation = previous_; }

}  // namespace loom
