/*
 * Compiles short scripts on behalf of the fixture's icon and checks the error with its place, the
 * stored bytes, the text rebuilt from tokens and the value of a run. A compiled block holds a
 * header, a constant pool, instructions and, where it keeps its source, tokens. The tests take
 * such blocks through loading, a walk over their references and a change of byte order, and build
 * damaged ones by hand.
 */
#include "lang/code/code_layout.h"
#include "lang/code/code_walker.h"
#include "lang/code/source_text.h"
#include "lang/language_test.h"
#include "lang/variables/user_variables.h"
#include "platform/base/scope.h"
#include "storage/icons/host.h"

namespace loom {
namespace {

using Compiler = LanguageTest;

TEST_F(Compiler, ErrorsNameTheirCodeAndPlace) {
    using enum ExprError;
    // Two icons share a title, so the reference to "twin" below cannot be settled; its lower case
    // shows that titles match without regard to case.
    addIcon("Twin");
    addIcon("Twin");
    const struct {
        std::string source;
        ExprError code;
        // The exact piece of `source` that the error's range must cut out: the ":=" before a
        // missing operand, for example, or the whole source when it is too long.
        std::string offending;
    } cases[] = {
        {"x := \"open", MissingQuote, "\""},
        {"x := 1 $ 2", UnknownOperator, "$"},
        {"x := \"a\x12\x01\"", UnknownOperator, "\x12"},
        {"x := 1 -- \x19", UnknownOperator, "\x19"},
        {"x := 1 2", Syntax, "2"},
        {"x := Test(1)", TestArgumentCount, ")"},
        {"x := (1\r", MissingCloseParen, "\r"},
        {"x := " + repeated("(", 15) + "[1", TooComplex, "["},
        {"Pi := 3", ImproperAssignment, ":="},
        {"x + 1", AssignmentExpected, "+"},
        {"x :=\r", OperandMissing, ":="},
        {"x := ABS(1, 2)", TooManyArguments, ","},
        {"x := MOD(1)", NotEnoughArguments, ")"},
        {"Initialize(x, 3)", VariableNameExpected, "3"},
        {"Initialize(1)", VariableNameExpected, "1"},
        {"x := 1\r5", CallOrAssignmentExpected, "5"},
        {"x := 1 + * 2", ExpressionExpected, "*"},
        {"SetMoov(1)", UndefinedFunction, "SetMoov"},
        {"if my  score then exit", UndefinedVariable, "my  score"},
        {"x := IconID@\"Nobody\"", NoSuchIcon, "Nobody"},
        {"x := IconID@\"twin\"", AmbiguousTitle, "twin"},
        {"x := @\"Untitled\"", ReservedTitle, "Untitled"},
        {"x := Pi@\"Script\"", VariableTakesNoIcon, "Pi@\"Script\""},
        {"x := " + repeated("n", 41), NameTooLong, repeated("n", 41)},
        {"x := " + repeated("f", 41) + "(1)", NameTooLong, repeated("f", 41)},
        {"if x exit", ThenExpected, "exit"},
        {"if x then\rexit\rend repeat", IfExpected, "repeat"},
        {"repeat while x\rexit", EndExpected, "exit"},
        {"repeat x", WhileOrWithExpected, "x"},
        {"repeat with i := 1 down 2", MalformedRepeatWith, "2"},
        {"exit repeat", OutsideRepeat, "exit"},
        {"x := #1", InvalidSymbol, "#"},
        {"x := [1, #a: 2]", InvalidList, ":"},
        {"x := [1, 2", CloseBracketExpected, "2"},
        {"x := L[*]", InvalidSubscript, "*"},
        {"x := 1" + repeated(" ", 30000), TooLong, "x := 1" + repeated(" ", 30000)},
        {repeated("x := 1\r", 3000), TooLong, repeated("x := 1\r", 3000)},
    };
    for (const auto& one : cases) {
        const CompileError error = exprCompileCalculation(icon, one.source).error();
        EXPECT_EQ(error.code, one.code) << one.source.substr(0, 60);
        // Compared inside EXPECT_TRUE, so a mismatch does not print both strings, the longest of
        // which has 30,006 characters.
        EXPECT_TRUE(one.source.substr(error.range.position, error.range.length) == one.offending)
            << one.source.substr(0, 60);
    }

    const std::string source = "x := nope(1)";
    EXPECT_EQ(exprErrorText(exprCompileCalculation(icon, source).error(), source),
              "Function 'nope()' is not defined.");
    EXPECT_EQ(exprErrorText(ExprError(-3)), "An internal error -3 occurred.");
    expectValues({{"Quit()", "error 30"}, {"CMIScore", "error 56"}});
}

TEST_F(Compiler, StoresTheExactBytes) {
    // The header counts in two units: the instructions start at 4 times 4 = byte 16, while the
    // size 50 and the token start 36 are plain bytes. The arguments 6 and 12 are offsets from the
    // start of the block, to the six-byte reference and to the text. A zero ends the text, and one
    // more byte brings the pool to a multiple of 4.
    const Bytes expected = {
        // clang-format off
        50, 0, 4, 0, 36, 0,                                              // size, instructions, tokens
        6, 0, 0, 0, 0, 0, 'h', 'i', 0, 0,                                // x, the text, padding
        9, 0, 6, 0, 2, 0, 12, 0, 32, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0,   // reference, text, assign, pop, end
        24, 6, 0, 0, 0, 0, 0, 24, 16, 18, 'h', 'i', 18, 0,
        // clang-format on
    };
    EXPECT_EQ(copyOf(compiled("x=\"hi\"").bytes()), expected);
}

TEST_F(Compiler, RebuildsTheSourceWithTodaysNames) {
    const CompiledCode code =
        compiled("X = abs(.5) ^ \"a\\t\\q\" -- note\rIF iconid@\"script\" THEN \xAC \r a := [#k: @s]");
    // The code still refers to the variable after it is gone, so the rebuilt text reads
    // DeletedVariable. Names and titles take their own case, "=" becomes ":=" and CR becomes CR
    // LF.
    varDelete(kPiece, varLookup(kPiece, "a"));
    EXPECT_EQ(exprTokensToText(icon, code),
              "x := ABS(.5) ^ \"a\\t\\\\q\" -- note\r\nif IconID@\"Script\" then \xAC\r\n DeletedVariable := "
              "[#k: @s]");
    EXPECT_TRUE(exprIsSingleString(*exprCompile(icon, " \"t\" -- c")));
    EXPECT_FALSE(exprIsSingleString(*exprCompile(icon, "\"t\" ^ 1")));
}

TEST_F(Compiler, ReadsTheSourceFromStoredBytesAndRefusesATokenCutShort) {
    Bytes code = copyOf(compiled("x=\"hi\" -- 29999").bytes());
    EXPECT_EQ(exprStoredText(icon, code), "x:=\"hi\" -- 29999");
    code[code.size() - 2] = 'j';  // the comment's closing mark
    EXPECT_EQ(exprStoredText(icon, code), std::nullopt);
    EXPECT_EQ(CompiledCode::load(code).error(), Error::DamagedFile);
}

TEST_F(Compiler, AConditionalResponseKeepsItsTitleAsCode) {
    // Gives empty dependencies for whatever it is asked about. It is declared before `installed`,
    // which gets its address and is destroyed first.
    struct NoDependencies : IconDependencyHost {
        Result<Bytes, TitleError> dependenciesOf(IconId, ByteView) override { return Bytes(); }
    } dependencies;
    const ScopedValue installed(iconHosts().dependencies, &dependencies);

    const IconId response =
        TestCourse::attach(TestCourse::add(IconType::Interaction), AttachKind::Conditional);
    EXPECT_EQ(titleSet(response, "nope > 1"), TitleError(ExprError::UndefinedVariable));
    EXPECT_EQ(titleSet(response, "X > abs(1)"), TitleError::None);
    EXPECT_EQ(titleGet(response), "x > ABS(1)");
}

TEST_F(Compiler, WalkerRewritesCodeAndTokens) {
    Bytes code = copyOf(compiled("x := a + ABS(a)").bytes());
    const Bytes original = code;
    EXPECT_FALSE(exprWalkReferences(code, [](CodeReference&) { return false; }).completed);
    EXPECT_EQ(code, original);

    const CodeWalk walk = exprWalkReferences(code, [](CodeReference& reference) {
        // The result must equal a fresh compile of "x := b + ABS(b)", which holds only if the
        // tokens are rewritten along with the instructions.
        if (reference == CodeReference(VariableRef{varLookup(kPiece, "a")}))
            reference = VariableRef{varLookup(kPiece, "b")};
        return true;
    });
    EXPECT_TRUE(walk.completed && walk.changed);
    EXPECT_EQ(code, copyOf(compiled("x := b + ABS(b)").bytes()));
}

TEST_F(Compiler, ByteOrderGoesThereAndBack) {
    Bytes code = copyOf(compiled("x := ABS(1.5) + 100000 ^ \"t\"").bytes());
    const Bytes original = code;
    Swapper out(code, SwapDirection::ToForeign);
    ASSERT_EQ(exprSwapCode(out), Error::None);
    EXPECT_EQ(code[1], original[0]);
    Swapper back(code, SwapDirection::ToNative);
    ASSERT_EQ(exprSwapCode(back), Error::None);
    EXPECT_EQ(code, original);
}

/// A block without tokens whose pool holds `poolSize` zeros.
Bytes blockOf(std::initializer_list<std::pair<Opcode, int>> instructions, size_t poolSize = 2) {
    // With the default pool 6 + 2 = 8, which the header stores as 8 / 4 = 2. A `poolSize` that
    // leaves `start` off a multiple of 4 would be rounded down there, and the block would name a
    // wrong start.
    const size_t start = kCodeHeaderSize + poolSize;
    ByteWriter out;
    out.u16(start + instructions.size() * kInstructionSize)
        .u16(start / kInstructionSize)
        .u16(0)
        .bytes(Bytes(poolSize));
    for (const auto& [opcode, argument] : instructions) out.u16(raw(opcode)).u16(argument);
    return out.take();
}

TEST_F(Compiler, StoredCodeIsCheckedBeforeItRuns) {
    using enum Opcode;
    // In order: an unknown opcode, a jump to 2 in a block of two instructions, a real at offset 6
    // where the pool has two bytes, a pop from an empty stack, a block that closes with a jump, a
    // unary operator 3, and a block without `End`.
    for (const Bytes& damaged : {
             blockOf({{Opcode(5), 0}, {End, 0}}),
             blockOf({{Jump, 2}, {End, 0}}),
             blockOf({{PushReal, 6}, {End, 0}}),
             blockOf({{Pop, 0}, {End, 0}}),
             blockOf({{PushSmallInteger, 1}, {Jump, 0}}),
             blockOf({{PushSmallInteger, 1}, {Unary, 3}, {End, 0}}),
             blockOf({{PushSmallInteger, 1}}),
         }) {
        EXPECT_EQ(CompiledCode::load(damaged).error(), Error::DamagedFile);
    }

    // The offset 40000 lies above 32767, so it works only if the argument is read as unsigned. The
    // pool covers bytes 6 to 40007, and 42 in the lowest byte makes the integer 42.
    Bytes farConstant = blockOf({{PushInteger, 40000}, {End, 0}}, 40002);
    farConstant[40000] = 42;
    const Result<CompiledCode> code = CompiledCode::load(farConstant);
    ASSERT_TRUE(code);
    EXPECT_EQ(exprEvaluate(icon, *code, Assignments::Refused).value.integer(), 42);
}

}  // namespace
}  // namespace loom
