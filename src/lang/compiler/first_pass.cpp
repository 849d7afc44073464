/*
 * Scans the text into tokens and checks the shape of each line as they arrive, before any code is
 * generated. The checker keeps a stack with one level for the outermost text and one for each open
 * bracket, plus flags for the current statement. Because it sees a token before the next is
 * scanned, it can rewrite "=" to ":=" in place. On an error the tokens read so far stay in the
 * caller's vector.
 */
#include "lang/compiler/first_pass.h"

#include "lang/compiler/name_resolution.h"

#include <optional>
#include <utility>

namespace loom {
namespace {

// The stack starts with its outermost level, so its size exceeds 15 once 15 brackets are open, and
// the sixteenth is refused.
constexpr size_t kMaxOpenBrackets = 15;
// The first length that is refused: 29999 bytes pass.
constexpr size_t kLineLengthLimit = 30000;

/// Follows the tokens of a text and objects to lines that are neither assignment, call nor control statement.
class StatementChecker {
public:
    explicit StatementChecker(CompileMode mode)
        : statements_(mode == CompileMode::Statements), atStatementStart_(statements_) {}

    /// May turn the token from "=" into ":=".
    ExprError check(Token& token) {
        if (tokenIsSpace(token.kind)) return ExprError::None;
        if (token.kind == TokenKind::NewLine) return endLine();
        lineIsEmpty_ = false;
        // Only the first "=" after a variable that begins a statement qualifies. In "a = b = c" it
        // settles the assignment, and the second stays a comparison.
        if (token.kind == TokenKind::Equal && level().assignmentPending) token.kind = TokenKind::Assign;

        using enum TokenKind;
        switch (token.kind) {
        case OpenParen:
        case OpenBracket: return openBracket();
        case CloseParen:
        case CloseBracket: return closeBracket();
        case Variable: noteVariable(token.variable); return ExprError::None;
        case Function:
            atStatementStart_ = false;
            forgetTestStatements();
            return ExprError::None;
        case Integer:
        case Real:
        case String:
        case NativeString:
        case Symbol: return atStatementStart_ ? ExprError::CallOrAssignmentExpected : ExprError::None;
        case Assign:
        case In: return closeAssignment(token.kind);
        case Test: testStatementOpens_ = std::exchange(atStatementStart_, false); return ExprError::None;
        case Separator: return separate();
        case Then:
        case Else:
        case With:
            // A statement may follow on the same line, but need not: marking the line as empty
            // lets it end right here.
            atStatementStart_ = lineIsEmpty_ = true;
            level().firstVariable.reset();
            return ExprError::None;
        case If:
        case End:
        case Repeat:
        case While:
        case Exit:
        case Next: atStatementStart_ = false; return ExprError::None;
        default: return noteOperator();
        }
    }

private:
    /// The text outside all brackets, or inside one open pair.
    struct Level {
        bool assignmentPending = false;
        // After such a Test, each separator starts a statement. In "Test(x = 1, y = 2)" the first
        // "=" compares and the second assigns.
        bool holdsStatements = false;  ///< the parentheses of a `Test` that stands as a statement
        // The candidate for the assignment's target. Subscripts have a level of their own, so the
        // i in x[i] does not replace x.
        std::optional<VariableRef> firstVariable;
    };

    Level& level() { return levels_.back(); }
    bool outermost() const { return levels_.size() == 1; }

    ExprError openBracket() {
        if (levels_.size() > kMaxOpenBrackets) return ExprError::TooComplex;
        levels_.emplace_back().holdsStatements = std::exchange(testStatementOpens_, false);
        return ExprError::None;
    }

    // The kind of bracket is not compared, so "(1]" passes here and fails in the expression
    // parser. The outermost level is never popped, since level() needs one.
    ExprError closeBracket() {
        if (outermost()) return ExprError::MissingOpenParen;
        levels_.pop_back();
        return ExprError::None;
    }

    void noteVariable(VariableRef variable) {
        if (std::exchange(atStatementStart_, false)) level().assignmentPending = true;
        if (!level().firstVariable) level().firstVariable = variable;
    }

    ExprError closeAssignment(TokenKind kind) {
        level().assignmentPending = false;
        const std::optional<VariableRef> target = std::exchange(level().firstVariable, std::nullopt);
        // An "in" with no variable noted before it is accepted, while a ":=" needs one that can be
        // assigned to.
        const bool proper = target ? exprVariableIsAssignable(*target) : kind == TokenKind::In;
        return proper ? ExprError::None : ExprError::ImproperAssignment;
    }

    ExprError separate() {
        if (outermost() && level().assignmentPending) return ExprError::AssignmentExpected;
        if (level().holdsStatements) atStatementStart_ = true;
        level().firstVariable.reset();
        return ExprError::None;
    }

    ExprError noteOperator() {
        // Inside brackets an operator neither ends a pending assignment nor discards the noted
        // variable.
        if (!outermost()) return ExprError::None;
        level().firstVariable.reset();
        return level().assignmentPending ? ExprError::AssignmentExpected : ExprError::None;
    }

    ExprError endLine() {
        // Catches a line such as a lone "x", whose assignment never came. Blank lines pass.
        if (!lineIsEmpty_ && (level().assignmentPending || atStatementStart_))
            return ExprError::AssignmentExpected;
        atStatementStart_ = statements_;
        lineIsEmpty_ = true;
        level() = {};
        return ExprError::None;
    }

    // Once a function name is read, the enclosing Test parentheses stop starting statements: in
    // "Test(c, f(x), y = 1)" the "=" remains a comparison.
    void forgetTestStatements() {
        for (Level& open : levels_) open.holdsStatements = false;
    }

    bool statements_;
    bool atStatementStart_;
    bool lineIsEmpty_ = true;
    bool testStatementOpens_ = false;
    std::vector<Level> levels_{1};
};

CompileError checkLineLength(std::string_view source, size_t lineStart) {
    // On a last line without CR the search finds nothing, and the minimum makes the line end with
    // the text.
    const size_t length = std::min(source.find('\r', lineStart), source.size()) - lineStart;
    if (length < kLineLengthLimit) return {};
    return {ExprError::TooLong, {lineStart, length}};
}

}  // namespace

CompileError exprParse(IconId icon, std::string_view source, const CompileOptions& options,
                       std::vector<SourceToken>& tokens) {
    Scanner scanner(icon, source, options.separators);
    StatementChecker checker(options.mode);
    size_t lineEnd = 0;
    for (;;) {
        // Runs once for each line, before its tokens are scanned, so excess length is reported
        // ahead of other errors in that line. After the last CR the search gives npos, which no
        // position exceeds.
        if (tokens.empty() || scanner.position() > lineEnd) {
            if (const CompileError error = checkLineLength(source, scanner.position())) return error;
            lineEnd = source.find('\r', scanner.position());
        }
        SourceToken& token = tokens.emplace_back();
        if (const CompileError error = scanner.scan(token)) return error;
        if (token.kind == TokenKind::EndOfText) return {};

        const ExprError error = checker.check(token);
        if (error == ExprError::None) continue;
        // Limits the reported range to one byte, whatever the line ending covers.
        if (token.kind == TokenKind::NewLine) token.range.length = 1;
        return {error, token.range};
    }
}

}  // namespace loom
