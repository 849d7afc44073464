/*
 * Passes tracking calls from scripts and from the engine to global methods of an outside scripting
 * provider and converts what comes back. bindTrackingFunctions sets this up: it gives each
 * function in the table a body and installs the engine hooks for time-out, quit and a reported
 * interaction. Both routes meet in cmiCallProvider, which settles the method name, raises the
 * alert when no method is found and writes the trace. One file-wide state holds the alert switch,
 * the trace switch and the lists kept until quit.
 */
#include "sysfuncs/tracking/tracking.h"

#include <courseloom/plugin_tracking.h>

#include <array>
#include <cstdio>
#include <map>

#include "components/scripting/scripting.h"
#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "core/time/stopwatch.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/run_table.h"
#include "engine/run/host.h"
#include "engine/run/session.h"
#include "engine/state/score.h"
#include "engine/variables/icon_values.h"
#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "platform/system/clock.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_options.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

// Used in two ways: methodName cuts this many characters off a function's name, and
// cmiCallProvider puts the same text back for its first lookup. The names in kTrackingFunctions
// must therefore be at least this long.
constexpr std::string_view kFunctionPrefix = KOV_TRACKING_PREFIX;
constexpr std::string_view kOlderPrefix = KOV_TRACKING_OLDER_PREFIX;
constexpr std::string_view kReturned = ", returned ";

/// The tracking functions in the order of the provider's methods.
constexpr std::array kTrackingFunctions = {
    SysFn::CMIGetUserID,
    SysFn::CMIGetUserName,
    SysFn::CMIGetLocation,
    SysFn::CMIGetStatus,
    SysFn::CMIGetScore,
    SysFn::CMIGetAttempt,
    SysFn::CMIGetData,
    SysFn::CMIGetConfig,
    SysFn::CMIGetPath,
    SysFn::CMIGetTime,
    SysFn::CMIIsCompleted,
    SysFn::CMIIsStarted,
    SysFn::CMISetLocation,
    SysFn::CMISetStatus,
    SysFn::CMISetScore,
    SysFn::CMISetData,
    SysFn::CMISetTime,
    SysFn::CMISetCompleted,
    SysFn::CMISetStarted,
    SysFn::CMIReadComplete,
    SysFn::CMIIsPassed,
    SysFn::CMIIsFailed,
    SysFn::CMIGetCourseID,
    SysFn::CMIGetObjCount,
    SysFn::CMIGetObjID,
    SysFn::CMIGetObjScore,
    SysFn::CMIGetObjStatus,
    SysFn::CMIIsObjCompleted,
    SysFn::CMIIsObjStarted,
    SysFn::CMIIsObjPassed,
    SysFn::CMIIsObjFailed,
    SysFn::CMIGetAttemptScore,
    SysFn::CMIGetAttemptStatus,
    SysFn::CMIIsAttemptCompleted,
    SysFn::CMIIsAttemptStarted,
    SysFn::CMIIsAttemptPassed,
    SysFn::CMIIsAttemptFailed,
    SysFn::CMIGetMasteryScore,
    SysFn::CMIGetCustomField,
    SysFn::CMIGetDemographics,
    SysFn::CMISetPassed,
    SysFn::CMISetFailed,
    SysFn::CMISetTimedOut,
    SysFn::CMISetLoggedOut,
    SysFn::CMISetObj,
    SysFn::CMIAddComment,
    SysFn::CMIAddInteraction,
    SysFn::CMIAddInteractionEx,
    SysFn::CMISetCustomField,
    SysFn::CMINewLesson,
    SysFn::CMIInitialize,
    SysFn::CMIFinish,
    SysFn::CMIFlush,
    SysFn::CMILogin,
    SysFn::CMILogout,
    SysFn::CMIGetLastError,
    SysFn::CMIShowErrors,
    SysFn::CMISetAICCVersion,
    SysFn::CMIGetAICCVersion,
};
// The array takes its size from its entries, so only this check notices one dropped or added by
// accident. A function missing from the table would get no body from bindTrackingFunctions.
static_assert(kTrackingFunctions.size() == 59);

/// Its arguments are the learner's login, which the trace never shows.
constexpr SysFn kMaskedInTrace = SysFn::CMILogin;
// The same text stands for an argument of whatever length or type, so the trace gives away only
// how many there were.
constexpr std::string_view kMask = "\"***\"";

// bindTrackingFunctions replaces the whole state, which turns the alert on, the trace off and
// drops the kept lists.
struct TrackingState {
    bool asksAgain = true;
    bool tracing = false;
    std::map<TrackedList, Value> kept;  ///< Built on first use, until the piece quits.
} tracking;

// Swaps the leading prefix of the function's name for the given one, so one table entry yields
// both the current and the older method name.
std::string methodName(SysFn function, std::string_view prefix) {
    std::string_view name = sysfnEntry(function).name;
    name.remove_prefix(kFunctionPrefix.size());
    return std::string(prefix) + std::string(name);
}

// Text is quoted and escaped, so a"b appears as "a\"b" and can be told from a number; a value of
// another type is written as valueToText gives it.
std::string traceValue(const Value& value) {
    if (!value.isText()) return valueToText(value);
    const std::string_view text = value.text();
    // Text of no length appears as a bare 0, not as a pair of quotes.
    if (text.empty()) return "0";
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        case '"':
        // Both characters share this case: a backslash goes in first, then the character itself.
        case '\\': quoted += '\\', quoted += c; break;
        default: quoted += c;
        }
    }
    return quoted + "\"";
}

// Gives the call as it would be written, such as method(5, "ab"). The method name is the one that
// was found, so the trace shows which prefix the provider answers to.
std::string traceHead(std::string_view method, SysFn function, std::span<const Value> arguments) {
    std::string line = std::string(method) + "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ", ";
        line += function == kMaskedInTrace ? std::string(kMask) : traceValue(arguments[i]);
    }
    return line + ")";
}

// A cleared answer, as left when there is no provider, becomes empty text for a text function.
// Every other declared type goes through valueToInteger.
Value answerAs(const Value& answer, ValueType type) {
    if (type == ValueType::Text) return answer.isEmpty() ? Value(std::string()) : Value(valueToText(answer));
    return valueToInteger(answer);
}

constexpr size_t kTitleLimit = 99;
constexpr size_t kRealTextSize = 64;
constexpr size_t kCorrectResponsesLimit = 999;
constexpr int kCenturyYears = 100;
constexpr uint32_t kSecondsPerMinute = 60;
constexpr uint32_t kMinutesPerHour = 60;
constexpr uint32_t kHoursPerDay = 24;
constexpr std::string_view kChoice = "C";
constexpr std::string_view kFillIn = "F";
constexpr std::string_view kCorrect = "C";
constexpr std::string_view kWrong = "W";
constexpr std::string_view kNeither = "N";

// A property that yields no value gives empty text, so its field is still sent and the fields
// after it keep their places.
std::string iconText(IconId icon, PropertyTag tag) {
    const std::optional<Evaluation> found = exEvalIconExpr(icon, tag);
    return found ? valueToText(found->value) : std::string();
}

/// For a choice, the positions of the correct responses among all; for a fill-in, their titles.
std::string correctResponses(IconId interaction, QuestionType type) {
    // With responses judged Correct, Wrong, Correct, a choice gives "1,3" and a fill-in gives the
    // first and third titles joined by a comma. A question type taken from the slot is listed by
    // position, as a choice is.
    std::string joined;
    int position = 0;
    for (const IconId response : iconChildren(interaction)) {
        // Counted before the filter, so that wrong responses take up a number too; below the
        // continue, the example would give "1,2".
        ++position;
        if (iconGetInfo(response, sel::kJudgeStatus) != JudgeStatus::Correct) continue;
        if (!joined.empty()) joined += ',';
        joined += type == QuestionType::FillIn ? titleGet(response) : std::to_string(position);
    }
    // The cut goes by length and not by entry, so the last entry of a very long list may be
    // incomplete.
    return strCopyN(joined, kCorrectResponsesLimit + 1);
}

// One selected correct response decides the result at once, even after wrong ones. Selected Wrong
// then Correct gives "C", Wrong alone gives "W", and nothing selected, or only unjudged responses,
// gives "N".
std::string_view resultCode(IconId interaction) {
    bool wrong = false;
    for (const IconId response : iconChildren(interaction)) {
        // Without this test an interaction that merely offers a correct response would count as
        // answered correctly.
        if (exRunEntry(response).timesSelected == 0) continue;
        const JudgeStatus judged = iconGetInfo(response, sel::kJudgeStatus);
        if (judged == JudgeStatus::Correct) return kCorrect;
        wrong = wrong || judged == JudgeStatus::Wrong;
    }
    return wrong ? kWrong : kNeither;
}

// An integer is written without decimals and another value with one, so 2 gives "2" and 1.26 gives
// "1.3". No value at all counts as "0".
std::string weight(IconId interaction) {
    const std::optional<Evaluation> found = exEvalIconExpr(interaction, PropertyTag::CmiWeight);
    if (!found) return "0";
    if (found->value.isInteger()) return fmtPrintf("%ld", found->value.integer());
    std::array<char, kRealTextSize> text{};
    // snprintf cuts a longer number to the buffer and still ends it with a null, which the
    // conversion to a string relies on.
    std::snprintf(text.data(), text.size(), "%.1f", valueToReal(found->value));
    return text.data();
}

// Part seconds are dropped and the hours wrap after a day: 90,061,000 ms is 25 hours, 1 minute and
// 1 second, and gives "01:01:01".
std::string latency(uint32_t milliseconds) {
    const uint32_t seconds = milliseconds / kMillisecondsPerSecond;
    const uint32_t minutes = seconds / kSecondsPerMinute;
    return fmtPrintf("%02ld:%02ld:%02ld", int64_t(minutes / kMinutesPerHour % kHoursPerDay),
                     int64_t(minutes % kMinutesPerHour), int64_t(seconds % kSecondsPerMinute));
}

}  // namespace

void cmiAddInteraction(IconId interaction) {
    const LocalTime now = toLocalTime(wallClockSeconds()).value_or(LocalTime{});
    const QuestionType type = iconGetInfo(interaction, sel::kQuestionType);
    std::string id;
    // The title serves only when the id property gives no value; a value that turns out empty is
    // still used as the id.
    if (const std::optional<Evaluation> given = exEvalIconExpr(interaction, PropertyTag::CmiInteractionId)) {
        id = valueToText(given->value);
    } else {
        id = strCopyN(titleGet(interaction), kTitleLimit + 1);
    }
    // Stays empty for question types other than the three below.
    std::string kind;
    if (type == QuestionType::MultipleChoice) kind = kChoice;
    if (type == QuestionType::FillIn) kind = kFillIn;
    if (type == QuestionType::FromSlot) kind = iconText(interaction, PropertyTag::CmiQuestionType);
    const bool judgedByResponses = type == QuestionType::MultipleChoice || type == QuestionType::FillIn ||
                                   type == QuestionType::FromSlot;
    // The provider gets these ten fields by position, so their order must not change and one
    // without a value is sent empty instead of left out. Day 5, month 3, year 2024 gives
    // "05/03/24".
    const Value fields[] = {
        fmtPrintf("%02d/%02d/%02d", now.day, now.month, now.year % kCenturyYears),
        fmtPrintf("%02d:%02d:%02d", now.hour, now.minute, now.second),
        id,
        iconText(interaction, PropertyTag::CmiObjectiveId),
        kind,
        judgedByResponses ? correctResponses(interaction, type) : std::string(),
        exStudentResponseGet(interaction),
        std::string(resultCode(interaction)),
        weight(interaction),
        latency(exIconElapsed(interaction)),
    };
    Value ignored;
    (void)cmiCallProvider(ignored, SysFn::CMIAddInteraction, fields);
}

// The second answer silences the alert until cmiResetProviderAlert or a new binding; calls go on
// returning nothing meanwhile.
void cmiProviderMissing() {
    if (!tracking.asksAgain) return;
    tracking.asksAgain = alertShow(Alert::CmiError, CmiErrorMessage::ZorbMissing) != AlertAnswer::Second;
}

void cmiResetProviderAlert() { tracking.asksAgain = true; }

void cmiSetTrace(bool on) { tracking.tracing = on; }

// Returns the provider's result code, or 0 when neither name is found. In that case no trace line
// is written either.
int32_t cmiCallProvider(Value& out, SysFn function, std::span<const Value> arguments) {
    // Cleared before the early return, so that a caller which reuses one value, as cmiOnQuit does,
    // never sees the answer of an earlier call.
    out = Value();
    std::string method = methodName(function, kFunctionPrefix);
    // The lookup is made for each method at each call. The current name wins if both exist, and a
    // provider may offer some methods only under the older name.
    if (!mmzIsGlobalMethod(method)) {
        std::string older = methodName(function, kOlderPrefix);
        if (!mmzIsGlobalMethod(older)) {
            cmiProviderMissing();
            return 0;
        }
        method = std::move(older);
    }
    std::string line;
    // The head is built before the call and written after it, so one line holds both the arguments
    // and the answer.
    if (tracking.tracing) line = traceHead(method, function, arguments);
    const KovResult result = mmzInvoke(out, ZorbCallKind::Global, {}, method, 0, arguments);
    if (tracking.tracing) engineHooks().trackingTraceLine(line + std::string(kReturned) + traceValue(out));
    return result;
}

void cmiSetTimedOut() {
    Value ignored;
    (void)cmiCallProvider(ignored, SysFn::CMISetTimedOut, {});
}

// The three reports depend on separate settings of the course's top icon. Logout goes last, after
// the score and the time.
void cmiOnQuit() {
    const IconId course = topIcon(kCourseFile);
    Value ignored;
    if (iconGetInfo(course, sel::kTrackScore)) {
        // The provider gets a whole number; a score that can't be read is sent as 0.
        const Value score[] = {valueToInteger(exScoreGet(SysVar::TotalScore).value_or(Value(0)))};
        (void)cmiCallProvider(ignored, SysFn::CMISetScore, score);
    }
    if (iconGetInfo(course, sel::kTrackTime)) {
        // Whole seconds since the session began, so 90,500 ms is sent as 90.
        const Value seconds[] = {int32_t((clockNowMs() - exSessionGet().startedAt) / kMillisecondsPerSecond)};
        (void)cmiCallProvider(ignored, SysFn::CMISetTime, seconds);
    }
    if (iconGetInfo(course, sel::kLogoutUponExit)) (void)cmiCallProvider(ignored, SysFn::CMISetLoggedOut, {});
    // Dropped whatever the settings say, so that the next cmiKeptList call builds its list anew.
    tracking.kept.clear();
}

// Whatever `build` returns is kept, even an empty list, so it isn't run again before the piece
// quits. Callers get a deep copy and may change it without touching the kept one; if copying fails
// they get a new empty list.
Value cmiKeptList(TrackedList which, const std::function<Value()>& build) {
    auto found = tracking.kept.find(which);
    if (found == tracking.kept.end()) found = tracking.kept.emplace(which, build()).first;
    return valueDeepCopy(found->second).value_or(valueNewList());
}

void bindTrackingFunctions() {
    tracking = {};
    for (const SysFn function : kTrackingFunctions) {
        const ValueType type = sysfnEntry(function).result;
        // The function and its result type are captured by value, because the body runs long after
        // this loop has ended. The result code is dropped, so a script sees only the converted
        // answer.
        sysfnBindBody(function, [function, type](Arguments arguments) {
            Value answer;
            (void)cmiCallProvider(answer, function, arguments);
            return answerAs(answer, type);
        });
    }
    engineHooks().trackTimeOut = cmiSetTimedOut;
    engineHooks().trackQuit = cmiOnQuit;
    engineHooks().trackInteraction = cmiAddInteraction;
}

}  // namespace loom
