/*
 * Drives the tracking functions and variables against a test provider, a plugin that exports a
 * TrackerState shared with the test. A test loads the provider with useProvider, sets what its
 * methods answer, makes calls directly or from a script, and then reads the provider's log of
 * method numbers and arguments. Setting the call count to 0 starts the log over. Further tests
 * cover the alert without a provider, the trace, and what a running piece reports when it quits or
 * leaves an interaction.
 */
#include "../plugins/tracker/tracker_state.h"
#include "drive/flowline_builder.h"
#include "engine/run/host.h"
#include "lang/functions/function_table.h"
#include "lang/values/conversion.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_options.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "support/alert_recorder.h"
#include "support/fixture_plugins.h"
#include "sysfuncs/tracking/tracking.h"

namespace loom {
namespace {

/// The program started with one of the test providers, or none.
class TrackingFunctions : public FixturePluginTest {
protected:
    // An empty name loads no plugin and leaves provider_ as it was, so state() must not be used
    // after it. With a name, the shared state is cleared, and no answer or logged call carries
    // over from earlier use of the module.
    void useProvider(std::string_view file) {
        usePlugins(file.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(file)});
        if (!file.empty()) {
            provider_ = std::string(file);
            state() = {};
        }
    }

    // Refers to the provider's own memory, so writes take effect in its next answer. It needs a
    // provider loaded by name first.
    TrackerState& state() { return exported<TrackerState>(provider_, "trackerState"); }

    // Goes past the script language: the arguments reach the function as given, with a default
    // icon id as the caller.
    static Value call(SysFn function, std::vector<Value> arguments = {}) {
        return sysfnCall(IconId(), function, arguments);
    }

    // The index is the provider's method number, which counts from 1.
    void answer(int method, TrackerAnswerKind kind, int32_t integer, double real = 0,
                std::string_view text = {}) {
        TrackerAnswer& given = state().answers[method];
        // This also zeroes the text, which the copy below relies on: string_view::copy writes no
        // terminator, and at most size - 1 bytes are copied, so the last byte stays 0.
        given = {.kind = kind, .integer = integer, .real = real};
        text.copy(given.text, sizeof given.text - 1);
    }

    /// The provider's methods that the script calls, in order.
    std::vector<int> methodsCalledBy(const std::string& script) {
        // Only the count is reset. Entries of earlier calls stay in the log, so it may be read
        // only up to calls.
        state().calls = 0;
        play(script);
        std::vector<int> methods;
        for (int i = 0; i < state().calls; ++i) methods.push_back(state().log[i].method);
        return methods;
    }

    std::string provider_;
};

/// A value as its type and text, to compare.
std::string shown(const Value& value) {
    // The prefix tells apart values that read the same: 42 gives "integer 42" and "42" gives "text
    // 42".
    return (value.isText() ? "text " : value.isInteger() ? "integer " : "other ") + valueToText(value);
}

/// The tracking functions by their provider method's number, which follows their identifiers.
std::vector<const SysFuncEntry*> trackingFunctions() {
    std::vector<const SysFuncEntry*> functions;
    // CMINewLesson is picked by its identifier, whatever its category; without it, the methods
    // numbered after it would be off by one.
    for (const SysFuncEntry& entry : sysfnTable())
        if (entry.category == SysFnCategory::Cmi || entry.id == SysFn::CMINewLesson)
            functions.push_back(&entry);
    // The order of the table does not matter: after sorting, the function at position n - 1
    // belongs to method n.
    std::ranges::sort(functions, {}, [](const SysFuncEntry* entry) { return raw(entry->id); });
    return functions;
}

TEST_F(TrackingFunctions, EachPassesItsArgumentsToItsMethodAndConvertsTheAnswer) {
    useProvider("tracker.z32");
    const std::vector<const SysFuncEntry*> functions = trackingFunctions();
    // A function added or removed would shift the numbers of those behind it, so a wrong count
    // ends the test here.
    ASSERT_EQ(functions.size(), 59u);
    for (size_t n = 1; n <= functions.size(); ++n) {
        const SysFuncEntry& function = *functions[n - 1];
        std::vector<Value> arguments;
        std::string expected;
        for (size_t i = 0; i < function.signature.size(); ++i) {
            // A signature of S and then another letter passes "t0" and 11, and the provider should
            // log "t0|11".
            const bool text = function.signature[i] == 'S';
            arguments.push_back(text ? Value("t" + std::to_string(i)) : Value(int32_t(i + 10)));
            expected += std::string(i ? "|" : "") + (text ? "t" : "") + std::to_string(text ? i : i + 10);
        }
        const bool textResult = function.result == ValueType::Text;
        // The answer comes in the kind that the function does not return: an integer for a text
        // result, a string for the others. A result of the right type therefore proves the
        // conversion.
        answer(int(n), textResult ? TRACKER_INTEGER : TRACKER_STRING, 42, 0, "42");
        state().calls = 0;
        const Value result = call(function.id, arguments);
        // Without a call, log[0] would still hold the previous function's entry, so the checks
        // below need this one to hold.
        ASSERT_EQ(state().calls, 1) << function.name;
        EXPECT_EQ(state().log[0].method, int(n)) << function.name;
        EXPECT_EQ(state().log[0].count, int(arguments.size())) << function.name;
        EXPECT_EQ(state().log[0].arguments, expected) << function.name;
        EXPECT_EQ(shown(result), textResult ? "text 42" : "integer 42") << function.name;
    }
}

TEST_F(TrackingFunctions, AnswersOfEveryKindAreConverted) {
    useProvider("tracker.z32");
    constexpr int kGetScore = 5;
    constexpr int kGetUserName = 2;
    struct Case {
        int method;
        SysFn function;
        TrackerAnswerKind kind;
        int32_t integer;
        double real;
        std::string_view text;
        std::string_view expected;
    };
    // A method that answers nothing counts as the integer 0, so a text function gives "0" and not
    // an empty text.
    const Case cases[] = {
        {kGetScore, SysFn::CMIGetScore, TRACKER_INTEGER, 85, 0, {}, "integer 85"},
        {kGetScore, SysFn::CMIGetScore, TRACKER_STRING, 0, 0, "77", "integer 77"},
        {kGetScore, SysFn::CMIGetScore, TRACKER_REAL, 0, 64.0, {}, "integer 64"},
        {kGetScore, SysFn::CMIGetScore, TRACKER_NOTHING, 0, 0, {}, "integer 0"},
        {kGetUserName, SysFn::CMIGetUserName, TRACKER_STRING, 0, 0, "Ann", "text Ann"},
        {kGetUserName, SysFn::CMIGetUserName, TRACKER_INTEGER, 7, 0, {}, "text 7"},
        {kGetUserName, SysFn::CMIGetUserName, TRACKER_NOTHING, 0, 0, {}, "text 0"},
    };
    for (const Case& c : cases) {
        answer(c.method, c.kind, c.integer, c.real, c.text);
        EXPECT_EQ(shown(call(c.function)), c.expected) << sysfnEntry(c.function).name << " " << c.kind;
    }
}

TEST_F(TrackingFunctions, AProviderWithTheOlderNamesIsUsed) {
    useProvider("tracker_older.z32");
    // The older provider shares the state layout and the method numbers; 5 is the score here too.
    answer(5, TRACKER_INTEGER, 12);
    AlertRecorder alerts;
    EXPECT_EQ(shown(call(SysFn::CMIGetScore)), "integer 12");
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(state().log[0].method, 5);
}

TEST_F(TrackingFunctions, WithoutAProviderTheAlertAsksUntilToldNotTo) {
    useProvider({});
    AlertRecorder alerts;
    // With no provider, a text function gives an empty text and an integer function 0, and both
    // calls raise the alert.
    EXPECT_EQ(shown(call(SysFn::CMIGetUserName)), "text ");
    EXPECT_EQ(shown(call(SysFn::CMIGetScore)), "integer 0");
    EXPECT_EQ(alerts.take(), (std::vector<Alert>{Alert::CmiError, Alert::CmiError}));
    // The second answer stops further alerts: the first CMISetScore shows one and receives this
    // answer, the next shows none, so one is recorded for two calls.
    alerts.answerNext(AlertAnswer::Second);
    call(SysFn::CMISetScore, {Value(3)});
    call(SysFn::CMISetScore, {Value(3)});
    EXPECT_EQ(alerts.take().size(), 1u);
    // Forgets that answer, so the next call asks again.
    cmiResetProviderAlert();
    call(SysFn::CMIFlush);
    EXPECT_EQ(alerts.take().size(), 1u);
}

TEST_F(TrackingFunctions, TheTraceShowsEachCallButNotTheLogin) {
    useProvider("tracker.z32");
    std::vector<std::string> lines;
    engineHooks().trackingTraceLine = [&lines](std::string_view line) { lines.emplace_back(line); };
    // Turns the trace on. Of the calls below, the three before cmiSetTrace(false) give a line, and
    // CMIFlush after it gives none.
    call(SysFn::BackDoor, {Value(20), Value(1)});
    // Method 14 is behind CMISetStatus, hence "returned 1" in its line; CMISetData has no answer
    // set and shows 0.
    answer(14, TRACKER_INTEGER, 1);
    call(SysFn::CMISetStatus, {Value("passed")});
    call(SysFn::CMISetData, {Value("say \"hi\"\t\\")});
    call(SysFn::CMILogin, {Value("ann"), Value("secret"), Value("course"), Value("lesson")});
    cmiSetTrace(false);
    call(SysFn::CMIFlush);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "CMISetStatus(\"passed\"), returned 1");
    // Quotes, the tab and the backslash appear escaped, as they would be written in a string
    // literal.
    EXPECT_EQ(lines[1], "CMISetData(\"say \\\"hi\\\"\\t\\\\\"), returned 0");
    EXPECT_EQ(lines[2].find("secret"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[2].find("ann"), std::string::npos) << lines[2];
    EXPECT_TRUE(lines[2].starts_with("CMILogin(")) << lines[2];
    // Only the trace leaves the login out; the provider receives all four arguments. It is log[2]
    // because BackDoor makes no provider call.
    EXPECT_EQ(std::string(state().log[2].arguments), "ann|secret|course|lesson");
}

TEST_F(TrackingFunctions, TheTrackingVariablesAskAndTellTheProvider) {
    useProvider("tracker.z32");
    constexpr int kGetUserName = 2;
    constexpr int kGetAttempt = 6;
    constexpr int kSetScore = 15;
    constexpr int kSetCompleted = 18;
    constexpr int kGetAttemptScore = 32;
    constexpr int kGetAttemptStatus = 33;
    constexpr int kIsAttemptPassed = 36;
    answer(kGetUserName, TRACKER_STRING, 0, 0, "Ann");
    // The count of attempts arrives as text and is converted. Two attempts give two list items,
    // alike because the answers do not depend on the attempt. Methods left without an answer show
    // as 0.
    answer(kGetAttempt, TRACKER_STRING, 0, 0, "2");
    answer(kGetAttemptScore, TRACKER_INTEGER, 50);
    answer(kGetAttemptStatus, TRACKER_STRING, 0, 0, "passed");
    answer(kIsAttemptPassed, TRACKER_INTEGER, 1);
    EXPECT_EQ(valueOf("eval CMIUserName"), "Ann");
    EXPECT_EQ(valueOf("eval CMIAttempts"),
              "[[#Score:50, #Status:\"passed\", #Completed:0, #Failed:0, #Passed:1, #Started:0], "
              "[#Score:50, #Status:\"passed\", #Completed:0, #Failed:0, #Passed:1, #Started:0]]");
    // The list is asked for once and kept until the piece quits.
    answer(kGetAttempt, TRACKER_INTEGER, 1);
    state().calls = 0;
    EXPECT_EQ(valueOf("eval ListCount(CMIAttempts)"), "2");
    EXPECT_EQ(state().calls, 0);
    // Drops the kept list, so the next read asks again and finds the one attempt answered above.
    cmiOnQuit();
    EXPECT_EQ(valueOf("eval ListCount(CMIAttempts)"), "1");
    state().calls = 0;
    play("eval CMIScore := 7\neval CMICompleted := FALSE\neval CMICompleted := TRUE");
    // Three assignments make two calls, because setting CMICompleted to FALSE tells the provider
    // nothing.
    ASSERT_EQ(state().calls, 2);
    EXPECT_EQ(state().log[0].method, kSetScore);
    EXPECT_STREQ(state().log[0].arguments, "7");
    EXPECT_EQ(state().log[1].method, kSetCompleted);
    // Passed and failed are each other's opposite, so false reports the other.
    constexpr int kSetPassed = 41;
    constexpr int kSetFailed = 42;
    EXPECT_EQ(methodsCalledBy("eval CMIPassed := FALSE\neval CMIFailed := FALSE\neval CMIFailed := TRUE"),
              (std::vector{kSetFailed, kSetPassed, kSetFailed}));
}

// The score goes as a script sees it as an integer, wrapped beyond 32 bits.
TEST_F(TrackingFunctions, QuittingReportsWhatTheCourseTracks) {
    useProvider("tracker.z32");
    constexpr int kSetScore = 15;
    constexpr int kSetLoggedOut = 44;
    // 3000000000 does not fit in 32 signed bits: less 4294967296 it becomes -1294967296. A score
    // of 0 is still reported.
    for (const auto& [points, reported] : {std::pair{"0", "0"}, std::pair{"3000000000", "-1294967296"}}) {
        SCOPED_TRACE(points);
        // Each pass starts a new course, so the title A finds the icon of this pass alone.
        play(
            "new\nbuild\n  file menubar=0\n  interaction Ask\n    mark A on=button flow=exit\n"
            "  calc Leave: Quit(0)\n.");
        play(std::string("eval SetIconProperty(IconID@\"A\", #kxCMIScore, \"") + points + "\")");
        // The two options on the top icon account for the two calls expected below, the score
        // first and the logout after it.
        iconSetInfo(topIcon(kCourseFile), sel::kTrackScore, true);
        iconSetInfo(topIcon(kCourseFile), sel::kLogoutUponExit, true);
        // Button A exits the interaction, the flow reaches Leave, and its Quit(0) sets off the
        // reports.
        EXPECT_EQ(methodsCalledBy("restart\nwindow Presentation Window\npush A"),
                  (std::vector{kSetScore, kSetLoggedOut}));
        EXPECT_STREQ(state().log[0].arguments, reported);
    }
}

TEST_F(TrackingFunctions, ALeftInteractionIsReportedWithItsCorrectResponsesAndResult) {
    useProvider("tracker.z32");
    constexpr int kAddInteraction = 47;
    play(
        "build\n  file menubar=0\n  interaction Ask\n    mark A on=button\n    mark B on=button\n"
        "    mark C on=button\n    mark D on=button\n    mark E on=button flow=exit\n  mark After\n.");
    const IconId ask = iconTitled("Ask");
    // B and D are the second and fourth responses, which gives "2,4" in the report. E is judged
    // wrong and is the one pushed, which gives "W".
    for (const auto& [title, judged] :
         {std::pair{"B", JudgeStatus::Correct}, std::pair{"D", JudgeStatus::Correct},
          std::pair{"E", JudgeStatus::Wrong}})
        iconSetInfo(iconTitled(title), sel::kJudgeStatus, judged);
    iconSetInfo(ask, sel::kTrackInteraction, true);
    iconSetInfo(ask, sel::kQuestionType, QuestionType::MultipleChoice);
    // The ID expression is evaluated once, for the report.
    play("var Asked\neval SetIconProperty(IconID@\"Ask\", #kxCMIInteractionID, \"Asked := Asked + 1\")");
    state().calls = 0;
    play("restart\neval CMITrackAllInteractions := TRUE\nwindow Presentation Window\npush E");
    ASSERT_EQ(state().calls, 1);
    EXPECT_EQ(state().log[0].method, kAddInteraction);
    EXPECT_EQ(state().log[0].count, 10);
    std::vector<std::string> fields;
    std::string arguments = state().log[0].arguments;
    // Splits at the bars and keeps empty fields: "a||b" gives "a", "" and "b". The break after the
    // last field matters, since bar is then npos and bar + 1 would wrap to 0 and start over.
    for (size_t at = 0, bar; (bar = arguments.find('|', at)) != std::string::npos || at <= arguments.size();
         at = bar + 1) {
        fields.push_back(arguments.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
    }
    ASSERT_EQ(fields.size(), 10u) << arguments;
    EXPECT_EQ(fields[2], "1");
    // Had the expression been evaluated a second time, Asked would be 2 here.
    EXPECT_EQ(valueOf("eval Asked"), "1");
    EXPECT_EQ(fields[4], "C");
    EXPECT_EQ(fields[5], "2,4");
    EXPECT_EQ(fields[7], "W");
    EXPECT_EQ(fields[8], "0");
    EXPECT_EQ(fields[9].size(), 8u) << fields[9];
}

}  // namespace
}  // namespace loom
