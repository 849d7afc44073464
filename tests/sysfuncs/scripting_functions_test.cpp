#include "sysfuncs/scripting/scripting_functions.h"

#include <algorithm>

#include "../plugins/zorb/counter_state.h"
#include "components/core/kov_core.h"
#include "components/scripting/scripting.h"
#include "components/values/kov_values.h"
#include "lang/compiler/compiler.h"
#include "lang/functions/function_table.h"
#include "lang/values/conversion.h"
#include "mapwin/library/library_files.h"
#include "media/usercode/user_functions.h"
#include "media/usercode/zorb_functions.h"
#include "platform/base/scope.h"
#include "platform/text/code_page.h"
#include "storage/libraries/open_files.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "support/alert_recorder.h"
#include "support/fixture_plugins.h"
#include "support/test_course.h"
#include "toolkit/dialog/interactive_compile.h"

namespace loom {
namespace {

constexpr std::string_view kCounter = "counter.z32";

class ScriptingFunctions : public FixturePluginTest {
protected:
    ScriptingFunctions() {
        usePlugins({std::string(kCounter)});
        counter() = {};
        mmzAlertsOn() = true;
    }

    CounterState& counter() { return exported<CounterState>(std::string(kCounter), "counterState"); }

    static Value call(SysFn function, std::vector<Value> arguments) {
        return sysfnCall(IconId(), function, arguments);
    }
    static int32_t newCounter(int32_t start) {
        return valueToInteger(call(SysFn::NewObject, {"Counter", start}));
    }
};

TEST_F(ScriptingFunctions, ObjectsAreMadeCalledByNameAndForgotten) {
    AlertRecorder alerts;
    const int32_t first = newCounter(5);
    const int32_t second = newCounter(100);
    ASSERT_NE(first, 0);
    ASSERT_NE(first, second);
    EXPECT_EQ(counter().made, 2);
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {first, "bump", 3})), 8);
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {first, "COUNT"})), 8);
    // A method is also named by its symbol, as in CallObject(object, #bump).
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {first, Value(symIntern("bump")), 1})), 9);
    EXPECT_EQ(valueToInteger(call(SysFn::CallParentObject, {"Counter", Value(symIntern("made"))})), 2);
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {second, "count"})), 100);
    EXPECT_EQ(valueToInteger(call(SysFn::CallParentObject, {"counter", "made"})), 2);
    Value greeting;
    mmzInvoke(greeting, ZorbCallKind::Global, {}, "hello", 0, std::vector<Value>{Value("Ann")});
    EXPECT_EQ(valueToText(greeting), "Hello, Ann");
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();

    call(SysFn::DeleteObject, {first});
    EXPECT_EQ(counter().forgotten, 1);
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {first, "count"})), 0);
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::ScriptingZorbError});
}

// A plug-in that reads a cache of its own into the registry at run time takes the registrations with it; the
// scripting Zorbs known from the start keep theirs.
TEST_F(ScriptingFunctions, AZorbStaysWhenAPlugInEmptiesTheRegistry) {
    KovRegistry* registry = kovHostRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(registry->vtbl->Read(registry, "no-such-folder/no-such-cache.mch", nullptr), KOV_OK);
    const int32_t object = newCounter(5);
    EXPECT_NE(object, 0);
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {object, "bump", 3})), 8);
}

TEST_F(ScriptingFunctions, APieceThatQuitsHasItsObjectsForgotten) {
    play(
        "var counter\nbuild\n  calc Start: counter := NewObject(\"Counter\", 7)\n  wait Stay "
        "click\n.\nrestart");
    EXPECT_EQ(mmzLiveObjectCount(), 1u);
    play("calc\nQuit(1)\n.\nwait 100");
    EXPECT_EQ(mmzLiveObjectCount(), 0u);
    EXPECT_EQ(counter().forgotten, 1);
}

// A Zorb's "forget" may make or free objects through the piece, as one does that owns objects of its own.
// Those it makes are forgotten in their turn, but not those that their own "forget" makes: a Zorb that makes
// an object whenever one is forgotten would otherwise hold up the end of every run.
TEST_F(ScriptingFunctions, ObjectsMadeOrFreedWhileObjectsAreForgottenAreForgottenToo) {
    struct Case {
        std::string_view script;  // with %d for the id of the second object
        int32_t objects;
        int32_t repeats;  // further forgets that evaluate it again
    };
    const Case cases[] = {{"NewObject(\"Counter\", 2)", 1, 0},
                          {"DeleteObject(%d)", 2, 0},
                          {"NewObject(\"Counter\", 2)", 1, 1000}};
    for (const Case& c : cases) {
        counter() = {};
        const int32_t first = newCounter(1);
        const int32_t second = c.objects > 1 ? newCounter(2) : 0;
        ASSERT_NE(first, 0);
        std::string script(c.script);
        if (const size_t at = script.find("%d"); at != std::string::npos)
            script.replace(at, 2, std::to_string(second));
        ASSERT_LT(script.size(), sizeof counter().forgetScript);
        std::ranges::copy(script, counter().forgetScript);
        counter().forgetRepeats = c.repeats;
        mmzForgetObjects(true);
        EXPECT_EQ(mmzLiveObjectCount(), 0u) << c.script;
        EXPECT_EQ(counter().forgotten, 2) << c.script;
        EXPECT_EQ(counter().live, 0) << c.script;
    }
}

// A "forget" that frees a new object of its own through the piece nests one forget in another, from a
// calculation of the piece or from outside one. The nesting stops where the language stops its own, and
// the objects made on the way are all forgotten.
TEST_F(ScriptingFunctions, AForgetThatForgetsWithoutEndStopsWhereTheLanguageStopsNesting) {
    const std::string script = "DeleteObject(NewObject(\"Counter\", 1))";
    ASSERT_LT(script.size(), sizeof counter().forgetScript);
    for (const bool inPiece : {false, true}) {
        counter() = {};
        std::ranges::copy(script, counter().forgetScript);
        counter().forgetRepeats = 1000000;
        if (inPiece) {
            play("calc\n" + script + "\n.\nwait 100");
        } else {
            const int32_t object = newCounter(1);
            ASSERT_NE(object, 0);
            call(SysFn::DeleteObject, {object});
        }
        EXPECT_GT(counter().forgotten, 1) << inPiece;
        EXPECT_LT(counter().forgotten, 100) << inPiece;
        EXPECT_EQ(counter().forgotten, counter().made) << inPiece;
        EXPECT_EQ(counter().live, 0) << inPiece;
        EXPECT_EQ(mmzLiveObjectCount(), 0u) << inPiece;
    }
}

// A Zorb whose scripting or persistence interface comes without a method table that can be read is told as
// one whose instance cannot be made, or keeps nothing with a saved run; where the program fell.
TEST_F(ScriptingFunctions, AnInterfaceWithoutAMethodTableIsNone) {
    AlertRecorder alerts;
    counter().damagedFaces = 1;
    const int32_t object = newCounter(5);
    EXPECT_NE(object, 0);
    EXPECT_EQ(counter().made, 0);
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {object, "count"})), 0);
    EXPECT_EQ(valueToInteger(call(SysFn::CallParentObject, {"Counter", "made"})), 0);
    EXPECT_EQ(alerts.take().size(), 3u);
    call(SysFn::DeleteObject, {object});

    counter().damagedFaces = 2;
    const int32_t kept = newCounter(5);
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {kept, "count"})), 5);
    const std::optional<Bytes> saved = mmzSaveObjects();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(mmzRestoreObjects(*saved));
    counter().damagedFaces = 0;
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
}

TEST_F(ScriptingFunctions, FailuresGiveZeroAndTellWhy) {
    AlertRecorder alerts;
    EXPECT_NE(newCounter(1), 0);
    EXPECT_EQ(valueToInteger(call(SysFn::NewObject, {"Nowhere"})), 0);
    // A Zorb whose instance cannot be made gives an id all the same, behind which there is no object.
    const int32_t unmade = valueToInteger(call(SysFn::NewObject, {"Unmade"}));
    EXPECT_NE(unmade, 0);
    EXPECT_NE(alerts.lastText().find("object passed to CallObject() of function \"new\""), std::string::npos)
        << alerts.lastText();
    alerts.take();
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {unmade, "count"})), 0);
    EXPECT_NE(alerts.lastText().find("CallObject() of function \"count\""), std::string::npos)
        << alerts.lastText();
    call(SysFn::DeleteObject, {unmade});
    EXPECT_EQ(valueToInteger(call(SysFn::NewObject, {})), 0);
    EXPECT_EQ(mmzLiveObjectCount(), 1u);
    const int32_t object = newCounter(1);
    alerts.take();
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {object, "nothing"})), 0);
    EXPECT_NE(alerts.lastText().find("no function named \"nothing\""), std::string::npos)
        << alerts.lastText();
    // Too many arguments: told, and the surplus is dropped.
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {object, "bump", 2, 99})), 3);
    EXPECT_NE(alerts.lastText().find("Got 3 but wanted 2"), std::string::npos) << alerts.lastText();
    // After "Don't Show Further Errors" nothing more is shown.
    alerts.take();
    alerts.answerNext(AlertAnswer::Second);
    call(SysFn::CallObject, {object, "nothing"});
    call(SysFn::CallObject, {object, "nothing"});
    EXPECT_EQ(alerts.take().size(), 1u);
}

TEST_F(ScriptingFunctions, AStarArgumentTakesAnyNumberOfValues) {
    AlertRecorder alerts;
    Value sum;
    mmzInvoke(sum, ZorbCallKind::Global, {}, "Total", 0, std::vector<Value>{1, 2, 3, 4});
    EXPECT_EQ(valueToInteger(sum), 10);
    EXPECT_EQ(counter().lastCount, 4);
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
}

// A Zorb that answers with its argument itself, the program's own value and not a copy of it, gives that
// argument back, which the program frees once.
TEST_F(ScriptingFunctions, AMethodThatAnswersItsArgumentItselfGivesItBack) {
    AlertRecorder alerts;
    ASSERT_TRUE(mmzLoadFunction(kCourseFile, "Echo"));
    const size_t tokens = kovLiveValueTokens();
    for (const char* argument : {"2.5", "\"word\"", "[1, 2]", "[#a: 1]", "#sym", "7"}) {
        EXPECT_EQ(valueOf(std::string("eval Echo(") + argument + ")"),
                  valueOf(std::string("eval ") + argument))
            << argument;
    }
    EXPECT_EQ(kovLiveValueTokens(), tokens);
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
}

// A Zorb that answers with the instance it was given hands the script the id that stands for the object,
// never an address; a class-level instance, replaced at the next call, has none.
TEST_F(ScriptingFunctions, AMethodThatAnswersItsInstanceGivesTheObjectsId) {
    AlertRecorder alerts;
    const int32_t first = newCounter(1);
    const int32_t second = newCounter(2);
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {first, "itself"})), first);
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {second, "itself"})), second);
    EXPECT_EQ(valueToInteger(call(SysFn::CallParentObject, {"Counter", "itself"})), 0);
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
}

// A Zorb that answers with a real whose block the host never made gives no number, and its block is left
// to it: the program neither reads nor frees memory that is not its own.
TEST_F(ScriptingFunctions, ARealThatTheHostDidNotMakeIsNoAnswer) {
    ASSERT_TRUE(mmzLoadFunction(kCourseFile, "Forged"));
    EXPECT_EQ(valueOf("eval Forged()"), "0");
    EXPECT_EQ(valueOf("eval Forged() + Forged()"), "0");
}

TEST_F(ScriptingFunctions, MessageTablesGiveTheirTemplates) {
    ASSERT_EQ(mmzZorbCount(), 2u);
    EXPECT_EQ(mmzZorbName(0), "Counter");
    std::map<std::string, std::string> templates;
    std::set<std::string> hidden;
    for (const ZorbMethod& method : mmzZorbMethods(0)) {
        templates[method.name] = method.description;
        if (method.hidden) hidden.insert(method.name);
    }
    EXPECT_EQ(templates["new"], "NewObject(\"Counter\", start)  -- create a new instance of Zorb Counter");
    EXPECT_EQ(templates["forget"], "DeleteObject(object)  -- delete an instance of Zorb Counter");
    EXPECT_EQ(templates["bump"], "CallObject(object, \"bump\", by) -- adds to the count");
    EXPECT_EQ(templates["made"], "CallParentObject(\"Counter\", \"made\") -- how many were made");
    EXPECT_EQ(templates["Hello"], "Hello(\"who\") -- greets");
    EXPECT_EQ(templates["Total"], "Total(first[, *]) -- adds them all");
    EXPECT_EQ(hidden, std::set<std::string>{"secret"});

    // A template longer than the help's bound is cut there, in a message table and in an event table.
    std::string line = "done";
    for (char name = 'a'; name < 'a' + 20; ++name) line += " integer " + std::string(250, name);
    line += " -- finished\n";
    const std::vector<ZorbMethod> events = mmzParseEventTable(line);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].description.size(), 4096u);
    EXPECT_TRUE(events[0].description.starts_with("done(aaa")) << events[0].description.substr(0, 10);
    // An event table with a line that does not read offers none of its events.
    EXPECT_EQ(mmzParseEventTable("done integer code\n/ -- nameless\nquiet\n").size(), 0u);
    EXPECT_EQ(mmzParseEventTable("done integer code\n/quiet -- hidden\n").size(), 2u);
    // An event line has no marker: a "*" or "+" before its name is part of it, where it was taken away.
    const std::vector<ZorbMethod> marked = mmzParseEventTable("*ping x\n+pong -- back\n");
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(std::tuple(marked[0].name, marked[0].description), std::tuple("*ping", "*ping(x)"));
    EXPECT_EQ(std::tuple(marked[1].name, marked[1].description), std::tuple("+pong", "+pong() -- back"));
    const std::optional<ZorbTable> table = mmzParseMsgTable("zorb Long\nnew object me\n* " + line);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->methods[1].description.size(), 4096u);
}

TEST_F(ScriptingFunctions, RefusedTablesAreTold) {
    AlertRecorder alerts;
    struct Case {
        std::string_view text;
        bool accepted;
    };
    const Case cases[] = {
        {"zorb Demo\nnew object me\n* Hello string who -- greets\n", true},
        {"-- a comment first\r\nzorb Demo2 \r\n\r\n  new me -- made\r\n", true},
        {"zorb Demo3\nhello object me\n", false},
        {"zorb Demo4\nnew integer start\n", false},
        {"new object me\n", false},
        {"zorb Counter\nnew object me\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(mmzParseMsgTable(c.text).has_value(), c.accepted) << c.text;
    // A method line without a name is quoted as it stands.
    EXPECT_FALSE(mmzParseMsgTable("zorb Demo5\nnew object me\n* -- nameless\n"));
    EXPECT_EQ(alerts.lastText(), "Error in message entry of Scripting Zorb \"Demo5\":\n \"* -- nameless\" ");
    // A table refused for its first method still tells of a broken line after it.
    alerts.take();
    EXPECT_FALSE(mmzParseMsgTable("zorb Demo6\nhello object me\n+ -- nameless\n"));
    EXPECT_EQ(alerts.lastText(), "Error in message entry of Scripting Zorb \"Demo6\":\n \"+ -- nameless\" ");
    // In double-byte mode a full-width space is a blank and a full-width slash hides a method, while the
    // second byte of a character is never taken for a separator.
    setDoubleByteMode(true);
    const ScopeExit singleByte([] { setDoubleByteMode(false); });
    const std::optional<ZorbTable> wide = mmzParseMsgTable(
        "zorb\x81\x40Wide\nnew\x81\x40object me\n*\x81\x40\x81\x5EShy\x81\x40string who\n"
        "\x81\x81@x me\n");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->name, "Wide");
    ASSERT_EQ(wide->methods.size(), 3u);
    EXPECT_EQ(wide->methods[1].name, "Shy");
    EXPECT_TRUE(wide->methods[1].hidden);
    EXPECT_EQ(wide->methods[1].argNames, std::vector<std::string>{"who"});
    EXPECT_EQ(wide->methods[2].name, "\x81\x81@x");

    std::string many = "zorb Many\nnew object me\nlots me";
    for (int i = 0; i < 33; ++i) many += " integer a" + std::to_string(i);
    const std::optional<ZorbTable> table = mmzParseMsgTable(many);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->methods[1].types.size(), kZorbMaxArguments);
}

TEST_F(ScriptingFunctions, ObjectsComeBackWithTheirDataAndADamagedBlockEndsTheRestore) {
    AlertRecorder alerts;
    const int32_t object = newCounter(41);
    // An id without an instance is not kept, so that it cannot spoil the restore.
    (void)call(SysFn::NewObject, {"Unmade"});
    alerts.take();
    const std::optional<Bytes> saved = mmzSaveObjects();
    ASSERT_TRUE(saved);
    mmzForgetObjects(false);
    EXPECT_EQ(mmzLiveObjectCount(), 0u);
    ASSERT_TRUE(mmzRestoreObjects(*saved));
    EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {object, "count"})), 41);
    // A restored id is never given out again.
    for (int i = 0; i < 20; ++i) EXPECT_NE(newCounter(0), object);
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();

    mmzForgetObjects(false);
    for (size_t cut = 0; cut + 1 < saved->size(); ++cut) {
        Bytes damaged(saved->begin(), saved->begin() + ptrdiff_t(cut));
        EXPECT_FALSE(mmzRestoreObjects(damaged)) << cut;
        mmzForgetObjects(false);
    }
    Bytes huge = *saved;
    huge[2 + sizeof(KovGuid) + 2 + 7 + 2] = 0xFF;  // the object count
    EXPECT_FALSE(mmzRestoreObjects(huge));
    EXPECT_NE(alerts.lastText().find("Cannot restore all object data"), std::string::npos)
        << alerts.lastText();
}

// An object that writes its data may make or free objects through the piece: the save holds the objects as
// they were when it began, less those forgotten meanwhile, and reads back whole.
TEST_F(ScriptingFunctions, ObjectsMadeOrFreedWhileObjectsAreSavedLeaveTheSaveWhole) {
    struct Case {
        std::string_view script;  // with %d for the id of the second object
        size_t restored;
        int32_t secondCount;
    };
    const Case cases[] = {{"NewObject(\"Counter\", 3)", 2, 2}, {"DeleteObject(%d)", 1, 0}};
    for (const Case& c : cases) {
        counter() = {};
        AlertRecorder alerts;
        const int32_t first = newCounter(41);
        const int32_t second = newCounter(2);
        std::string script(c.script);
        if (const size_t at = script.find("%d"); at != std::string::npos)
            script.replace(at, 2, std::to_string(second));
        ASSERT_LT(script.size(), sizeof counter().writeScript);
        std::ranges::copy(script, counter().writeScript);
        const std::optional<Bytes> saved = mmzSaveObjects();
        ASSERT_TRUE(saved) << c.script;
        EXPECT_EQ(counter().writeScript[0], 0) << c.script;  // it ran
        mmzForgetObjects(false);
        ASSERT_TRUE(mmzRestoreObjects(*saved)) << c.script;
        EXPECT_EQ(mmzLiveObjectCount(), c.restored) << c.script;
        EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {first, "count"})), 41) << c.script;
        EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {second, "count"})), c.secondCount) << c.script;
        mmzForgetObjects(false);
    }
}

// The data of the instance of class-level calls come back only to a Zorb that keeps none.
TEST_F(ScriptingFunctions, AClassLevelInstanceThatIsKeptKeepsItsOwnData) {
    const auto total = [](int32_t number) {
        Value out;
        (void)mmzInvoke(out, ZorbCallKind::Global, {}, "Total", 0, std::vector<Value>{Value(number)});
        return valueToInteger(out);
    };
    EXPECT_EQ(total(5), 5);
    const std::optional<Bytes> withFive = mmzSaveObjects();
    ASSERT_TRUE(withFive);
    EXPECT_EQ(total(2), 2);
    const std::optional<Bytes> withTwo = mmzSaveObjects();
    ASSERT_TRUE(withTwo);
    ASSERT_TRUE(mmzRestoreObjects(*withFive));
    EXPECT_EQ(mmzSaveObjects(), withTwo);
    mmzForgetObjects(false);
    ASSERT_TRUE(mmzRestoreObjects(*withFive));
    EXPECT_EQ(mmzSaveObjects(), withFive);
}

// An object that says it keeps no data comes back under its id with the count of a new one; one that
// does not know the size of its data beforehand is asked to write it all the same.
TEST_F(ScriptingFunctions, AnObjectIsSavedWithTheDataItSaysItHas) {
    struct Case {
        int32_t keepsNoData;
        int32_t unknownSize;
        int32_t restoredCount;
    };
    for (const Case c : {Case{1, 0, 0}, Case{0, 1, 41}}) {
        AlertRecorder alerts;
        counter().keepsNoData = c.keepsNoData;
        counter().unknownSize = c.unknownSize;
        const int32_t object = newCounter(41);
        const std::optional<Bytes> saved = mmzSaveObjects();
        ASSERT_TRUE(saved);
        mmzForgetObjects(false);
        ASSERT_TRUE(mmzRestoreObjects(*saved));
        EXPECT_EQ(valueToInteger(call(SysFn::CallObject, {object, "count"})), c.restoredCount);
        EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
        mmzForgetObjects(false);
    }
}

TEST_F(ScriptingFunctions, ObjectsSurviveQuittingAndResuming) {
    const std::string piece = folder.hostPath("zorbs.c6p");
    play(
        "var counter\nbuild\n  file resume\n  calc Make: counter := NewObject(\"Counter\", 41)\n"
        "  calc Bump: CallObject(counter, \"bump\", 1)\n  wait Midway click\n.\nsave " +
        piece + "\nrestart\nposition\nexpect Midway\nsave " + piece);
    restartApplication();
    play("open " + piece + "\nposition\nexpect Midway");
    EXPECT_EQ(valueOf("eval CallObject(counter, \"count\")"), "42");
}

TEST_F(ScriptingFunctions, AGlobalMethodIsCalledByNameAsAFunctionOfTheFile) {
    AlertRecorder alerts;
    const IconId calc = TestCourse::add(IconType::Calc, "Greeter");
    EXPECT_FALSE(exprCompile(calc, "Hello(\"Ann\")", {}));
    // Compiling for an author enters the method among the file's functions, and then it compiles.
    EXPECT_TRUE(compileExpressionInteractive(calc, "Hello(\"Ann\")", {}, {}));
    const FunctionId hello = ucdFindFunction(kCourseFile, "hello");
    ASSERT_NE(hello, FunctionId::None);
    const std::optional<UserFunction> entry = ucdGetFunction(kCourseFile, hello);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(mmzIsZorbFunction(*entry));
    EXPECT_EQ(mmzFnZorbName(*entry), "Counter");
    EXPECT_EQ(valueOf("eval Hello(\"Bo\")"), "Hello, Bo");
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
    // A wrong number of arguments reaches the Zorb, which tells it and drops the surplus.
    EXPECT_EQ(valueOf("eval Hello(\"Ann\", \"Bo\")"), "Hello, Ann");
    EXPECT_NE(alerts.lastText().find("\"Hello\".  Got 2 but wanted 1"), std::string::npos)
        << alerts.lastText();
    EXPECT_EQ(valueOf("eval Hello()"), "Hello, ");
    EXPECT_NE(alerts.lastText().find("Got 0 but wanted 1"), std::string::npos) << alerts.lastText();
    alerts.take();

    // The course keeps the function it took in, and a close asks to save it.
    fileSetModified(kCourseFile, false);
    ASSERT_TRUE(mmzLoadFunction(kCourseFile, "Total"));
    EXPECT_TRUE(fileIsModified(kCourseFile));
    EXPECT_EQ(valueOf("eval Total(1, 2, 3)"), "6");
    EXPECT_EQ(counter().lastCount, 3);
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();

    EXPECT_FALSE(mmzLoadFunction(kCourseFile, "NoSuchMethod"));
    EXPECT_NE(alerts.lastText().find("Unable to store information"), std::string::npos) << alerts.lastText();
    // A function whose method is gone is told of, and gives 0.
    UserFunction gone = *entry;
    gone.entry = "Vanished";
    ASSERT_EQ(ucdSetFunction(kCourseFile, hello, gone), Error::None);
    EXPECT_EQ(valueOf("eval Hello(\"Cy\")"), "0");
    EXPECT_NE(
        alerts.lastText().find("There is no function named \"Hello\" in the Scripting Zorb \"Counter\""),
        std::string::npos)
        << alerts.lastText();
}

TEST_F(ScriptingFunctions, FunctionListsNameTheLoadedFunctionsAndTheZorbsMethods) {
    ASSERT_TRUE(ucdAddFunction(kCourseFile, {.name = "Twice",
                                             .entry = "twice_it",
                                             .result = "L",
                                             .arguments = "L",
                                             .description = "Twice(n)\r\nDoubles",
                                             .library = "C:\\code\\sums.u32"}));
    ASSERT_TRUE(mmzLoadFunction(kCourseFile, "Total"));
    const LibraryIndex library = libNewCommand();
    ASSERT_TRUE(ucdAddFunction(fileKey(library), {.name = "Half", .result = "L", .arguments = "L"}));
    // A library's functions are asked for by its number plus 99.
    const std::string ofLibrary = std::to_string(raw(library) + 99);

    const struct {
        std::string expression;
        std::string listed;
    } cases[] = {
        {"GetFunctionList(0)",
         R"([[#FileName:"C:\code\sums.u32", #FunctionName:"Twice", #CrsIntName:"twice_it"], )"
         R"([#FileName:")" +
             *mmzZorbPath("Counter") + R"(", #FunctionName:"Total", #CrsIntName:"Total"]])"},
        {"GetFunctionList(0, #Description)",
         R"([[#Description:"Twice(n)\rDoubles"], [#Description:"Total(first[, *]) -- adds them all"]])"},
        {"GetFunctionList(" + ofLibrary + ", #FunctionName, #FileName)",
         R"([[#FileName:"Unknown", #FunctionName:"Half"]])"},
        {"GetFunctionList(11002)",
         R"([[#FileName:")" + *mmzZorbPath("Unmade") + R"(", #FunctionName:"new", #NumArgs:1]])"},
        {"GetFunctionList(11002, #Description)",
         R"([[#Description:"NewObject("Unmade")  -- create a new instance of Zorb Unmade"]])"},
        {"ListCount(GetFunctionList(11000)) ^ ListCount(GetFunctionList(11001))", "1312"},
        {"String(GetFunctionList(11003)) ^ String(GetFunctionList(21000)) ^ String(GetFunctionList(-1))",
         "[][][]"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(valueOf("eval " + each.expression), each.listed) << each.expression;
}

// Two Zorbs that offer one global method: the one that the registry holds first keeps it, whatever the names.
class TwinZorbs : public FixturePluginTest {};

TEST_F(TwinZorbs, TheZorbMetFirstKeepsAGlobalMethodThatAnotherOffersToo) {
    AlertRecorder alerts;
    mmzAlertsOn() = true;
    usePlugins({"twins.z32"});
    ASSERT_EQ(mmzZorbCount(), 2u);
    EXPECT_EQ(mmzZorbName(0), "Alpha");
    EXPECT_NE(alerts.lastText().find(
                  "\"Greet\", previously defined in Zorb \"Zeta\", found and ignored in Zorb \"Alpha\""),
              std::string::npos)
        << alerts.lastText();
    Value greeting;
    (void)mmzInvoke(greeting, ZorbCallKind::Global, {}, "Greet", 0, std::vector<Value>{Value("Ann")});
    EXPECT_EQ(valueToText(greeting), "Zeta greets Ann");
}

}  // namespace
}  // namespace loom
