/*
 * Runs short scripts and direct engine calls against one session and compares the resulting text,
 * covering initial values, library variables, lists changed in loops, and scoring. Most checks go
 * through the session's run and eval, where values stay from one call to the next, so the order of
 * the checks matters. Some tests bind or unbind system functions to watch how a loop behaves when
 * a call changes a variable or fails.
 */
#include "engine/state/score.h"
#include "engine/variables/icon_values.h"
#include "engine/variables/run_test.h"
#include "lang/code/program.h"
#include "lang/compiler/compiler.h"
#include "lang/functions/binding.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

using Variables = RunTest;

TEST_F(Variables, StartFromTheirInitialValuesAndReturnToThem) {
    ASSERT_TRUE(varCreate(kFile, "greeting", "Hello"));
    ASSERT_TRUE(varCreate(session.icon, "own", 7));
    // The variables are created in the course first, so that the restarted session begins with
    // their initial values.
    session.restart();
    const std::string all = R"(greeting ^ a ^ own@"Script" ^ "/" ^ ArrayGet(3) ^ TotalCorrect)";
    // Ends in a line break so that further statements can be appended to it.
    const std::string change =
        "greeting := 1\na := 2\nown@\"Script\" := 3\nArraySet(3, 4)\nTotalCorrect := 5\n";

    EXPECT_EQ(session.eval(all), "Hello07/0");
    EXPECT_EQ(session.run(change + "x := " + all), "123/45");
    // Goes on from the values of the run above: the two named variables return to "Hello" and 7,
    // while a keeps 2 and the rest keeps 4 and 5.
    EXPECT_EQ(session.run("Initialize(greeting, own@\"Script\")\nx := " + all), "Hello27/45");
    EXPECT_EQ(session.run(change + "Initialize()\nx := " + all), "Hello07/0");
}

TEST_F(Variables, ThoseOfALibraryStandForTheCoursesOrAreMadeForTheRun) {
    const FileIndex library = fileKey(session.course.addLibrary("shared.c6l"));
    const IconId shared = TestCourse::addTo(libraryRoot(library), IconType::Display, "Shared");
    const VariableId level = *varCreate(fileHolder(library), "Level", 40);
    const VariableId sharedX = *varCreate(fileHolder(library), "X", 99);

    // The course has an x of its own, so the library's X stands for that one whatever the case of
    // the name, and its initial 99 is not used. Level has no counterpart and starts from the
    // library's 40.
    exVarSet(shared, sharedX, {}, 5);
    EXPECT_EQ(session.eval("x"), "5");
    EXPECT_EQ(exVarGet(shared, level).integer(), 40);

    storeExpression(shared, kTag, "Level + X");
    ASSERT_TRUE(exTrackAddFromProperty(TriggerKind::Motion, TestCourse::addLinked(shared), kTag));
    // Level is 40 and X is now 1, hence 41.
    EXPECT_EQ(changesAfter("x := 1"), Changes{"41"});
    exVarSet(shared, level, {}, 50);
    // The assignment to a has no part in the expression; it gives the update a run in which to
    // deliver the change made directly above, 50 + 1.
    EXPECT_EQ(changesAfter("a := 0"), Changes{"51"});
    EXPECT_EQ(changesAfter("Initialize()"), Changes{"40"});
    exVarSet(shared, level, {}, 60);
    EXPECT_EQ(changesAfter("a := 0"), Changes{"60"});

    // Once the course gets a variable of that name, it takes over the value 60 from the one made
    // for the run, in place of its own initial 1, and the lookup by name no longer finds the
    // other.
    const VariableId own = *varCreate(kFile, "level", 1);
    EXPECT_EQ(exVarGet({}, own).integer(), 60);
    EXPECT_EQ(exVarFindByName({}, "Level"), VariableId::None);

    // The library icon's own variable is each linked icon's, on whose behalf its code runs.
    const VariableId count = *varCreate(shared, "Count", 0);
    const IconId first = TestCourse::addLinked(shared), second = TestCourse::addLinked(shared);
    for (const auto& [linked, value] : {std::pair(first, 1), std::pair(second, 2)}) {
        // The calls are the same for both linked icons; the context alone tells them apart, and it
        // has to live until the end of the turn.
        const TriggerContext trigger(linked);
        exVarSet(shared, count, shared, value);
    }
    // A separate loop, since a single shared value would show only after the second icon had
    // written its 2 over the 1.
    for (const auto& [linked, value] : {std::pair(first, 1), std::pair(second, 2)}) {
        const TriggerContext trigger(linked);
        EXPECT_EQ(exVarGet(shared, count, shared).integer(), value);
    }
    // So is the one that its code reaches, run after run.
    const auto counting = exprCompileCalculation(shared, "Count@\"Shared\" := Count@\"Shared\" + 10");
    ASSERT_TRUE(counting);
    // One compiled calculation serves both icons, so it must find the variable afresh in each run.
    // The first icon goes from 1 by two steps of 10 to 21, the second from 2 by one step to 12.
    for (const IconId linked : {first, second, first}) {
        const TriggerContext trigger(linked);
        EXPECT_FALSE(failed(exprEvaluate(shared, *counting, Assignments::Allowed).error));
    }
    for (const auto& [linked, value] : {std::pair(first, 21), std::pair(second, 12)}) {
        const TriggerContext trigger(linked);
        EXPECT_EQ(exVarGet(shared, count, shared).integer(), value);
    }
}

TEST_F(Variables, CallsInACountingLoopSeeTheirOwnEffects) {
    // The list is null when the first argument is not a list, as in AddLinear(i, i) below; the
    // call then answers -1 and the loop goes on.
    sysfnBind(SysFn::AddLinear, [](ComplexObject* list, const Value& value) {
        return list && !failed(list->append(value)) ? 0 : -1;
    });
    // Self-contained by its flag, this one puts a list into `a` when given a negative number, and fails
    // when given 4.
    const VariableId a = varLookup(fileHolder(kCourseFile), "a");
    sysfnBind(SysFn::ABS, [&](int given) {
        if (given == 4) exprSetStatus(ExprError::NotAvailable);
        if (given < 0) exVarSet(session.icon, a, {}, valueNewComplex(ValueType::LinearList));
        return 0;
    });
    const size_t liveBefore = valueLiveObjects();
    // Each turn must see what the turns before it did. In the third case b and L are one list
    // starting as [5]: the turns append 5 + 1 = 6, 6 + 2 = 8 and 8 + 3 = 11. In the fifth, ABS
    // replaces the number just put into a by an empty list, and the code after the loop must read
    // that list.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"L := []\nrepeat with i := 1 to 1500\nAddLinear(L, i * 2 + a)\nend repeat\nx := ListCount(L) + "
         "L[1500]",
         "4500"},
        {"L := []\nb := L\nrepeat with i := 1 to 3\nAddLinear(L, i)\nend repeat\nx := b", "[1, 2, 3]"},
        {"L := [5]\nb := L\nrepeat with i := 1 to 3\nAddLinear(b, L[i] + i)\nend repeat\nx := L",
         "[5, 6, 8, 11]"},
        {"x := 0\nrepeat with i := 1 to 3\nAddLinear(i, i)\nx := x + i\nend repeat", "6"},
        {"repeat with i := 1 to 3\na := i + 1\nABS(0 - i)\nend repeat\nx := a", "[]"},
        {"repeat with i := 1 to 9\nx := i\nABS(i)\nend repeat", "error 65"},
    };
    for (const auto& [source, result] : cases) EXPECT_EQ(session.run(source), result) << source;
    // The failing call came in the fourth turn, after x := i, so the steps done before the error
    // stay done.
    EXPECT_EQ(session.eval("x"), "4");
    // Overwrites the variables that hold lists, so that the count of live objects can return to
    // its earlier value.
    EXPECT_EQ(session.run("L := 0\nb := 0\na := 0\nx := 0"), "0");
    EXPECT_EQ(valueLiveObjects(), liveBefore);

    // True when the code compiles and its program has an entry for the loop; a loop that calls
    // Eval gets none.
    const auto prepared = [&](std::string_view call) {
        const auto code = exprCompileCalculation(
            session.icon, "repeat with i := 1 to 3\r" + std::string(call) + "\rend repeat");
        return code && !code->program().loops.empty();
    };
    EXPECT_TRUE(prepared("AddLinear(L, i + 1)"));
    EXPECT_TRUE(prepared("L[i] := i + 1"));
    EXPECT_FALSE(prepared("Eval(i)"));
}

TEST_F(Variables, ListsChangedAndCountedInLoopsAreAsTheirStepsMakeThem) {
    // Covers the edges of changing a list. Writing beyond the end fills the gap with zeros, so
    // L[2], L[4] and L[6] give [0, 1, 0, 2, 0, 3]. A list stops at 32767 elements: from 32766, the
    // first append fits and the next two do nothing. AddLinear leaves a property list as it is,
    // while an assignment by index adds a property with that number as its key. A list is not
    // appended to itself.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"L := []\nb := L\nrepeat with i := 1 to 3\nAddLinear(b, i + 0.5)\nend repeat\nx := L",
         "[1.5, 2.5, 3.5]"},
        {"L := [[1], 2]\nrepeat with i := 1 to 2\nAddLinear(L, i)\nAddLinear(L[1], i)\nend repeat\nx := L",
         "[[1, 1, 2], 2, 1, 2]"},
        {"s := \"a\"\nL := []\nrepeat with i := 1 to 2\nAddLinear(L, s)\nAddLinear(L, i)\nend repeat\nx := L",
         "[\"a\", 1, \"a\", 2]"},
        {"L := [#a: 1]\nrepeat with i := 1 to 2\nAddLinear(L, i)\nend repeat\nx := L", "[#a:1]"},
        {"L := Array(0, 32766)\nrepeat with i := 1 to 3\nAddLinear(L, i)\nend repeat\nx := L[32767] ^ "
         "ListCount(L)",
         "132767"},
        {"L := []\nb := L\nrepeat with i := 1 to 3\nL[i] := i + 0.5\nend repeat\nx := b", "[1.5, 2.5, 3.5]"},
        {"L := [9, 9]\nrepeat with i := 1 to 4\nL[i] := i * 2\nend repeat\nx := L", "[2, 4, 6, 8]"},
        {"L := []\nrepeat with i := 1 to 3\nL[i * 2] := i\nend repeat\nx := L", "[0, 1, 0, 2, 0, 3]"},
        {"L := [[1], 2]\nrepeat with i := 1 to 2\nL[i + 2] := i\nL[1][i + 1] := i\nend repeat\nx := L",
         "[[1, 1, 2], 2, 1, 2]"},
        {"L := [#a: 1]\nrepeat with i := 1 to 2\nL[i] := i\nend repeat\nx := L", "[#a:1, 1:1, 2:2]"},
        {"s := \"a\"\nL := [1]\nrepeat with i := 1 to 2\nL[i] := s\nend repeat\nx := L", "[\"a\", \"a\"]"},
        {"L := 5\nrepeat with i := 1 to 2\nL[i] := i\nend repeat\nx := L", "5"},
        {"L := Array(0, 32766)\nrepeat with i := 32766 to 32768\nL[i] := i\nend repeat\nx := L[32767] ^ "
         "ListCount(L)",
         "3276732767"},
        {"s := [1, 2]\nL := []\nb := L\nrepeat with a in s\nAddLinear(L, \"n\" ^ a)\nend repeat\nx := b",
         "[\"n1\", \"n2\"]"},
        {"L := [1]\nrepeat with a in [1, 2]\nAddLinear(L, L)\nAddLinear(L, [a])\nend repeat\nx := L",
         "[1, [1], [2]]"},
        {"L := [#a: 1]\nrepeat with a in [1]\nAddLinear(L, a)\nAddLinear(5, a)\nend repeat\nx := L",
         "[#a:1]"},
        {"L := [1, 2]\nrepeat with i := 1 to ListCount(L)\nif i < 4 then AddLinear(L, i)\nend repeat\nx := L",
         "[1, 2, 1, 2, 3]"},
        {"L := [#a: 1, #b: 2]\nb := ListCount(L)\nx := b ^ ListCount([]) ^ ListCount(5) ^ ListCount(\"ab\")",
         "20-1-1"},
    };
    // Where ListCount(L) is the loop's end, it is counted again each turn: from [1, 2] the loop
    // goes on to i = 3 and appends it, and the test i < 4 stops the growth.
    for (const auto& [source, result] : cases) EXPECT_EQ(session.run(source), result) << source;
    // Without a body the call fails when it is reached, and the assignment around it is not made,
    // so x keeps its 1.
    sysfnBindBody(SysFn::ListCount, nullptr);
    EXPECT_EQ(session.run("L := [1]\nx := 1\nx := ListCount(L)"), "error 65");
    EXPECT_EQ(session.eval("x"), "1");
    sysfnBindBody(SysFn::AddLinear, nullptr);
    // The first turn sets x to 1 before the call fails; the second turn is not run, and L stays
    // empty.
    EXPECT_EQ(session.run("L := []\nrepeat with a in [1, 2]\nx := a\nAddLinear(L, a)\nend repeat"),
              "error 65");
    EXPECT_EQ(session.eval("L") + session.eval("x"), "[]1");
    EXPECT_EQ(session.run("L := 0\nb := 0\ns := 0\nx := 0"), "0");
}

TEST_F(Variables, AnswersAreJoinedAndScored) {
    const IconId quiz = TestCourse::add(IconType::Interaction);
    const IconId right = TestCourse::attach(quiz, AttachKind::Button);
    const IconId wrong = TestCourse::attach(quiz, AttachKind::Button);
    storeExpression(right, PropertyTag::CmiScore, "2.5");
    const std::string score =
        R"(JudgedResponses ^ " " ^ PercentCorrect ^ " " ^ PercentWrong ^ " " ^ TotalScore)";

    // Neither answer has a judge status yet, so this one adds its 2.5 to the total but is not
    // counted as judged.
    exScoreCountResponse(quiz, right);
    EXPECT_EQ(session.eval(score), "0 0 0 2.5");
    iconSetInfo(right, sel::kJudgeStatus, JudgeStatus::Correct);
    iconSetInfo(wrong, sel::kJudgeStatus, JudgeStatus::Wrong);
    for (const IconId response : {wrong, right, wrong}) {
        exScoreCountResponse(quiz, response);
        exStudentResponseAdd(quiz, response);
    }
    // One of three is right and two are wrong; the percentages drop their fractions, giving 33 and
    // 66. The right answer's 2.5 comes on top of the earlier 2.5.
    EXPECT_EQ(session.eval(score), "3 33 66 5");
    // A negative total is read back as 0.
    EXPECT_EQ(session.run("TotalCorrect := -5\nx := TotalCorrect"), "0");

    // From here on an answer is noted by the entered text instead of the button's place. The three
    // noted before remain 2,1,2, for wrong, right and wrong, and "Paris" is joined to them with a
    // comma.
    iconSetInfo(quiz, sel::kQuestionType, QuestionType::FillIn);
    exEntryTextSet(quiz, "Paris");
    exStudentResponseAdd(quiz, right);
    EXPECT_EQ(exStudentResponseGet(quiz), "2,1,2,Paris");
}

}  // namespace
}  // namespace loom
