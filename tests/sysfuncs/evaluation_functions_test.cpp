/*
 * Runs short scripts in a variables session and compares what they leave in x, mostly a result
 * joined with EvalStatus or IOStatus to show both at once. The scripts evaluate text, use the
 * array, and call other scripts held in icons, strings, files or a web server. Helpers compile a
 * script into an icon and write the call to it. Variables outlive a single run, so later cases
 * often build on earlier ones. Several tests rebind Beep to run C++ code in the middle of a
 * script.
 */
#include <gtest/gtest.h>

#include "core/files/fs_file.h"
#include "core/text/strings.h"
#include "engine/variables/run_test.h"
#include "lang/functions/binding.h"
#include "lang/variables/user_variables.h"
#include "platform/windows/application.h"
#include "platform/windows/automation.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "support/alert_recorder.h"
#include "support/loopback_server.h"
#include "support/plugin_hosting.h"
#include "support/variables_session.h"

namespace loom {
namespace {

// A script icon takes its argument in "Args" and gives its result in "Result". A failed ASSERT
// leaves only this helper, and the test that called it goes on.
void defineArgsAndResult(IconId icon) {
    ASSERT_TRUE(varCreate(icon, "Args"));
    ASSERT_TRUE(varCreate(icon, "Result"));
}

void setScript(IconId icon, std::string_view source) {
    // Scripts part their lines with a carriage return, while the tests write them with '\n'.
    const auto code = exprCompileCalculation(icon, strReplaceChar(source, '\n', '\r'));
    ASSERT_TRUE(code) << source;
    ASSERT_EQ(iconPropSet(icon, PropertyTag::Calculation, code->bytes()), Error::None);
    // Both marks are needed beside the stored code: an icon without the function mark is refused
    // with status 60.
    iconSetInfo(icon, sel::kHasCalculation, true);
    iconSetInfo(icon, sel::kCalcIsFunction, true);
}

// The arguments bring their own leading comma: ", L" gives "CallScriptIcon(<bits>, L)", and the
// default gives a call with the icon alone.
std::string call(IconId icon, const std::string& arguments = {}) {
    return "CallScriptIcon(" + std::to_string(icon.bits()) + arguments + ")";
}

class EvaluationFunctions : public testing::Test {
protected:
    /// In the order given; each case sets x.
    void expectValues(std::initializer_list<std::pair<std::string, std::string>> cases) {
        for (const auto& [source, value] : cases) EXPECT_EQ(session.run(source), value) << source;
    }

    // Declared before the calculation context, so the session starts first and ends last.
    VariablesSession session;
    CalculationContext calculation;
};

TEST_F(EvaluationFunctions, EvalAndTheArray) {
    // Eval refuses to change anything: an assignment or ArraySet gives an empty text and status
    // 12, and the variable keeps its value. EvalAssign does carry it out. The array takes index
    // 2500, but neither 2501 nor -1.
    expectValues({
        {R"-(x := Eval("1,5 + Max(1; 2)", ",") ^ " " ^ EvalStatus)-", "3.5 0"},
        {R"(x := Eval("nobody") ^ EvalStatus ^ EvalMessage)", "22Variable 'nobody' is not defined."},
        {R"(x := Eval("a := 5") ^ EvalStatus ^ " " ^ a)", "12 0"},
        {R"(x := EvalAssign("a := 5") ^ EvalStatus ^ " " ^ a)", "50 5"},
        // Also where the enclosing run has written the variable and keeps its place.
        {"a := 1\na := a + 1\nx := Eval(\"a := 5\") ^ EvalStatus ^ \" \" ^ a", "12 2"},
        {"a := 1\na := a + 1\nx := Eval(\"a := a * 5\") ^ Eval(\"a := \\\"t\\\"\") ^ EvalStatus ^ \" \" ^ a",
         "12 2"},
        {R"-(x := Eval("ArraySet(1, 2)") ^ EvalStatus ^ ArrayGet(1))-", "12"},
        {R"(x := ArraySet(2500, "z") ^ ArraySet(2501, 1) ^ ArraySet(-1, 1) ^ ArrayGet(2500) ^ ArrayGet(2501))",
         "zz"},
    });
}

TEST_F(EvaluationFunctions, CallTargetChecksTheCallAndFindsNoTarget) {
    // The status tells how far the call got. ArrayGet wants one argument: none gives 29 and two
    // give 15, and only the proper call gets as far as 48, for want of a target.
    expectValues({
        {R"(x := CallTarget("Nothing") ^ EvalMessage)", "Function 'Nothing()' is not defined."},
        {R"(x := CallTarget("JumpOut", "a") ^ EvalStatus)", "47"},
        {R"(x := CallTarget("ArrayGet") ^ EvalStatus)", "29"},
        {R"(x := CallTarget("ArrayGet", 1, 2) ^ EvalStatus)", "15"},
        {R"(x := CallTarget("ArrayGet", 1) ^ EvalStatus)", "48"},
    });
}

TEST_F(EvaluationFunctions, ScriptIcons) {
    // The second icon gets neither "Args" nor "Result", which its case below relies on.
    const IconId grow = session.addIcon("Grow"), bare = session.addIcon("Bare"),
                 deep = session.addIcon("Deep");
    defineArgsAndResult(grow);
    defineArgsAndResult(deep);
    // Changes its argument in place before handing it back, which shows whether the caller's list
    // was copied.
    setScript(grow, "AddLinear(Args@\"Grow\", 2)\nResult@\"Grow\" := Args@\"Grow\"");
    setScript(bare, "c := 1");
    // Calls itself without an end, so only the limit on nesting stops it; i counts the levels.
    setScript(deep, "i := i + 1\n" + call(deep, ", 0"));
    // With TRUE the icon works on a copy, and L stays [1]. Without it L becomes [1, 2], but the
    // result is a separate list, so adding 3 to x leaves L alone. The bare icon still runs and
    // sets c to 1, though its status is 61. The endless recursion stops at 16 levels with status
    // 59, and since i is kept, a second round brings it to 32.
    expectValues({
        {"L := [1]\nx := " + call(grow, ", L, TRUE") + "\nx := [x, L]", "[[1, 2], [1]]"},
        {"x := " + call(grow, ", L") + "\nAddLinear(x, 3)\nx := [x, L, EvalStatus]",
         "[[1, 2, 3], [1, 2], 0]"},
        {"x := " + call(session.icon) + " ^ EvalStatus", "60"},
        {"x := " + call(bare) + " ^ EvalStatus ^ c", "611"},
        {call(deep, ", 0") + "\nx := i ^ \" \" ^ EvalStatus", "16 59"},
        {call(deep, ", 0") + "\nx := i", "32"},
    });
}

/// What a call finds out about its icon is kept between calls only while nothing that it depends on changed.
TEST_F(EvaluationFunctions, ScriptIconsFollowEditsBetweenCalls) {
    const IconId next = session.addIcon("Next");
    defineArgsAndResult(next);
    setScript(next, "Result@\"Next\" := Args@\"Next\" + 1");
    // The same text is run after each edit, so only the edit can account for a different answer.
    const std::string callWithOne = call(next, ", 1");
    const std::string status = "\nx := x ^ \" \" ^ EvalStatus";
    EXPECT_EQ(session.run("x := " + callWithOne + status), "2 0");

    setScript(next, "Result@\"Next\" := Args@\"Next\" * 10");
    EXPECT_EQ(session.run("x := " + callWithOne + status), "10 0");

    // Without a variable of the name "Result" the call reports 61, as for an icon that never had
    // one. Renaming it back is enough to make the call work again: 2 * 10 is 20.
    const Result<VariableId> answer = varRename(next, varLookup(next, "Result"), next, "Answer");
    ASSERT_TRUE(answer);
    EXPECT_EQ(session.run("x := " + callWithOne + status), "0 61");
    ASSERT_TRUE(varRename(next, *answer, next, "Result"));
    EXPECT_EQ(session.run("x := " + call(next, ", 2")), "20");

    varDelete(next, varLookup(next, "Args"));
    EXPECT_EQ(session.run(callWithOne + "\nx := EvalStatus"), "62");

    // "Args" is still missing here, yet the status is 60 and not 62: the function mark is checked
    // first.
    iconSetInfo(next, sel::kCalcIsFunction, false);
    EXPECT_EQ(session.run("x := " + callWithOne + status), "0 60");
}

/// What a run leaves in its "Result" is its result only while that name still stands for the variable.
TEST_F(EvaluationFunctions, AScriptIconThatRenamesItsResultGivesNone) {
    const IconId next = session.addIcon("Next");
    defineArgsAndResult(next);
    setScript(next, "Result@\"Next\" := Args@\"Next\" + 1\nBeep()\nResult@\"Next\" := Args@\"Next\" + 2");
    // Beep stands between the two assignments, so the variable loses its name while the script is
    // running and after it has already been given a value.
    sysfnBindBody(SysFn::Beep, [next](Arguments) {
        (void)varRename(next, varLookup(next, "Result"), next, "Answer");
        return Value();
    });
    const std::string status = "\nx := x ^ \" \" ^ EvalStatus";
    EXPECT_EQ(session.run("x := " + call(next, ", 1") + status), "0 61");
    ASSERT_TRUE(varRename(next, varLookup(next, "Answer"), next, "Result"));
    // Beep must do nothing now, or it would rename the variable again. The script then runs
    // through, and its last line gives 1 + 2.
    sysfnBindBody(SysFn::Beep, [](Arguments) { return Value(); });
    EXPECT_EQ(session.run("x := " + call(next, ", 1")), "3");
}

/// A script icon in another file than the code that calls it takes its argument and gives its result in its
/// own variables, wherever its code runs.
TEST_F(EvaluationFunctions, AScriptIconOfALibraryIsHandedItsOwnVariables) {
    const FileIndex library = fileKey(session.course.addLibrary("shared.c6l"));
    const IconId shared = TestCourse::addTo(libraryRoot(library), IconType::Calc, "Shared");
    const VariableId args = *varCreate(shared, "Args");
    // The starting value 9 tells whose variable is read: the script's own sum would be 5 + 1, or
    // 6.
    ASSERT_TRUE(varCreate(shared, "Result", 9));
    setScript(shared, "Result@\"Shared\" := Args@\"Shared\" + 1");
    // The second round repeats the call once the icon has been called before, and must find the
    // same variables.
    for (int round = 1; round <= 2; ++round) {
        EXPECT_EQ(session.run("x := " + call(shared, ", 5")), "9");
        EXPECT_EQ(exVarGet(shared, args, shared).integer(), 5);
    }
}

/// Each level of the recursion holds four values on the stack while the next runs: ten levels fill it.
TEST_F(EvaluationFunctions, ARecursionDeeperThanTheStackSaysSo) {
    const IconId sum = session.addIcon("R");
    defineArgsAndResult(sum);
    const std::string args = "Args@\"R\"";
    // Adds up the numbers from its argument down to 0, with one nested call for each number.
    setScript(sum, "if " + args + " > 0 then Result@\"R\" := " + args + " + " +
                       call(sum, ", " + args + " - 1") + " else Result@\"R\" := 0");
    // Summing to 8 takes nine levels, 8 down to 0, which still fit. From 25 the tenth level would
    // handle 16 and fails, so the nine above it add 25 down to 17, which is 189, and the status is
    // 10.
    const auto sumTo = [&](int n) {
        return "x := " + call(sum, ", " + std::to_string(n)) + " ^ \" \" ^ EvalStatus";
    };
    // The tenth level of 25 fails, and counts for nothing rather than as an older call's result.
    expectValues({{sumTo(5), "15 0"}, {sumTo(8), "36 0"}, {sumTo(25), "189 10"}});
}

/// Calls of script icons look at the keyboard now and then across all runs: calls that multiply without
/// a loop make many runs of few calls each.
TEST_F(EvaluationFunctions, CtrlBreakEndsCallsThatMultiplyWithoutALoop) {
    const PlatformSession platform;
    AlertRecorder alerts;
    const IconId twice = session.addIcon("Twice");
    defineArgsAndResult(twice);
    // Four arguments a call let eight calls nest, so that the calls end by themselves.
    setScript(twice, "i := i + 1\n" + call(twice, ", 0, 0, 0") + "\n" + call(twice, ", 0, 0, 0"));
    // Each call makes two more, down to eight below the first one: 1 + 2 + 4 and so on up to 256
    // is 511 runs.
    EXPECT_EQ(session.run("i := 0\nx := 1\n" + call(twice) + "\nx := i"), "511");
    injectKey(VirtualKey::Control, true);
    injectKey(VirtualKey::Cancel, true);
    // The break ends the whole run before its last line, so x keeps the 1 it was given at the
    // start.
    EXPECT_EQ(session.run("i := 0\nx := 1\n" + call(twice) + "\nx := i"), "1");
    // A run of its own reads how far i had come: far fewer than 511 calls were made before the
    // keys were noticed.
    EXPECT_LT(std::stoi(session.run("x := i")), 100);
    // Each runs in the context of the caller.
    EXPECT_EQ(alerts.lastText(), "Calculation icon \"Script\" was interrupted. Execution paused.");
}

/// A run goes on with the places of its variables after a call only if the code that ran left them there.
TEST_F(EvaluationFunctions, ACallerFindsItsVariablesWhereTheCodeThatItCalledLeftThem) {
    const IconId reset = session.addIcon("Reset"), other = session.addIcon("Other");
    // Initialize() empties the variables while the calling script is still using x.
    setScript(reset, "Initialize()");
    const IconId again = session.addIcon("Again");
    defineArgsAndResult(again);
    setScript(again, "Initialize()\nResult@\"Again\" := 7");
    ASSERT_TRUE(varCreate(other, "v", 7));
    // Deletes the icon that owns v between two uses of v in the same script.
    sysfnBindBody(SysFn::Beep, [other](Arguments) {
        iconDelete(other);
        return Value();
    });
    // In the first case x is 6 before the call and is gone after it, so adding 1 gives 1; a caller
    // that kept the old place would get 7. In the second the result 7 arrives after the clearing,
    // and 7 + 1 is 8. In the last, v reads as empty once its icon is deleted.
    expectValues({
        {"x := 5\nx := x + 1\n" + call(reset) + "\nx := x + 1", "1"},
        {"x := 5\nx := x + 1\nx := " + call(again) + "\nx := x + 1", "8"},
        {"x := v@\"Other\"\nBeep()\nx := x ^ \"<\" ^ v@\"Other\" ^ \">\"", "7<>"},
    });
}

// Uses the run fixture, which can track an expression and list the values it changes to.
class ScriptIconsHeard : public RunTest {
protected:
    CalculationContext calculation;
};

/// A list handed to a script icon is its "Args"'s, whose change is heard, also where a number came before it.
TEST_F(ScriptIconsHeard, AListHandedOverIsHeardToChange) {
    const IconId take = session.addIcon("Take");
    defineArgsAndResult(take);
    setScript(take, "Result@\"Take\" := 0");
    // Tracking starts after the script is in place, so that only the calls below are heard.
    ASSERT_TRUE(track("Args@\"Take\""));
    EXPECT_EQ(changesAfter(call(take, ", 1") + "\nL := [1]\n" + call(take, ", L")), Changes{"[1]"});
    // No script icon is called here. The change is heard because L and "Args" still hold the same
    // list.
    EXPECT_EQ(changesAfter("AddLinear(L, 2)"), Changes{"[1, 2]"});
}

TEST_F(EvaluationFunctions, ScriptTextsAndFiles) {
    // Writes a file into the course folder and returns its path as a quoted script text.
    // Backslashes become slashes because a backslash in a script text starts an escape.
    const auto fileWith = [&](const char* name, const std::string& text) {
        EXPECT_EQ(fsWriteFile(session.course.folder().ref(name), asBytes(text)), Error::None);
        return "\"" + strReplaceChar(fileRefGetPath(session.course.folder().ref(name)), '\\', '/') + "\"";
    };
    // An empty script succeeds with status 0. The other one runs and sets a to 1, but reports 61
    // because the calling icon has no "Result" yet.
    expectValues({{R"(x := CallScriptString("") ^ EvalStatus)", "0"},
                  {R"(x := CallScriptString("a := 1") ^ EvalStatus ^ a)", "611"}});
    // Scripts from texts and files use the variables of the icon that calls them, so these two
    // belong to the session's own icon.
    defineArgsAndResult(session.icon);
    const std::string twice = fileWith("twice.txt", "b := 2\r\nResult@\"Script\" := b * Args@\"Script\"");
    // The long run of spaces puts the second assignment beyond 30000 characters.
    const std::string cut = fileWith("cut.txt", "c := 1\r\n" + std::string(30000, ' ') + "c := 2");
    // A text that does not compile must report something other than 61, now that "Result" exists.
    // The first file gives 2 * 21 with IOStatus 0, joined to "420". For the long file the answer
    // ends in the 0 of c: not even its first line took effect.
    expectValues({
        {R"(x := CallScriptString("if") ^ (EvalStatus <> 61))", "1"},
        {"x := CallScriptFile(" + twice + ", 21) ^ IOStatus", "420"},
        {"x := CallScriptFile(" + cut + ") ^ EvalStatus ^ c", "10"},
    });
}

TEST_F(EvaluationFunctions, AScriptFromTheNetworkRunsOnlyWhenTheUserAgrees) {
    test::LoopbackServer server;
    // The script counts its runs in i, so the answers show whether it was really carried out.
    server.serve("/s.txt", {.body = "i := i + 1\r\nResult@\"Script\" := i"});
    const std::string call = "x := CallScriptFile(\"" + server.url("/s.txt") + "\") ^ IOStatus ^ i";
    defineArgsAndResult(session.icon);
    AlertRecorder alerts;
    const test::PluginHosting hosting;
    // The second button declines. The answer then joins an empty result, IOStatus 1223 and an i
    // that is still 0.
    alerts.answerNext(AlertAnswer::Second);
    expectValues({{"i := 0", "0"}, {call, "12230"}});
    // The question comes before any request, so declining leaves the server untouched.
    EXPECT_EQ(server.requests("/s.txt"), 0);
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_NE(alerts.lastText().find(server.url("/s.txt")), std::string::npos);

    alerts.answerNext(AlertAnswer::First);
    // Agreeing once covers both calls: there is one more alert, for two in all. The script itself
    // is fetched each time, which makes two requests.
    expectValues({{call, "101"}, {call, "202"}});
    EXPECT_EQ(alerts.shown().size(), 2u);
    EXPECT_EQ(server.requests("/s.txt"), 2);
}

TEST_F(EvaluationFunctions, NoScriptCrashesTheProgram) {
    // Each script strains one limit: code that evaluates itself, the remainder of the smallest
    // 32-bit integer by -1, lists that contain themselves, 40000 levels of nesting, a list that
    // unfolds to 2 to the power of 200 parts, a huge array, a list cleared while it is looped
    // over, and 29000 open brackets.
    const std::string scripts[] = {
        "s := \"Eval(s)\"\nx := Eval(s)",
        "s := \"1 + [EvalAssign(s), Initialize()]\"\nx := EvalAssign(s)",
        "s := \"CallScriptString(s)\"\nCallScriptString(s)",
        "x := MOD(INT(-2147483648), -1)",
        "L := [1]\nAddLinear(L, L)\nL[1] := [L]\nx := CopyList(L) ^ L",
        "L := []\nrepeat with i := 1 to 40000\nL := [L]\nend repeat\nx := CopyList(L) = L + 1",
        "L := [1]\nrepeat with i := 1 to 200\nL := [L, L]\nend repeat\nx := L ^ Sum(L)",
        "x := Array(0, 32767, 32767, 32767)",
        "L := [1, 2]\nrepeat with i in L\nInitialize()\nend repeat",
        "x := Eval(RepeatString(\"(\", 29000))",
    };
    for (const std::string& script : scripts) {
        // The answer does not matter, only that the run comes back.
        session.run(script);
        // Saving and restoring go through whatever the script left behind, so damaged or deeply
        // nested values would show here as well.
        const Result<VariablesSession::Descriptors> saved = session.save();
        ASSERT_TRUE(saved) << script;
        EXPECT_EQ(session.restore(*saved), Error::None) << script;
        // Clears the state so that the next script starts afresh, and the small list below proves
        // that the session still works.
        session.restart();
        EXPECT_EQ(session.run("x := [1 + 1]"), "[2]") << script;
    }
}

}  // namespace
}  // namespace loom
