#include "sysfuncs/tracking/tracking.h"

#include <array>

#include "components/scripting/scripting.h"
#include "core/alerts/alerts.h"
#include "core/time/stopwatch.h"
#include "engine/run/host.h"
#include "engine/run/session.h"
#include "engine/state/score.h"
#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

constexpr std::string_view kFunctionPrefix = "CMI";
constexpr std::string_view kOlderPrefix = "RZ";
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
static_assert(kTrackingFunctions.size() == 59);

/// Its arguments are the learner's login, which the trace never shows.
constexpr SysFn kMaskedInTrace = SysFn::CMILogin;
constexpr std::string_view kMask = "\"***\"";

struct TrackingState {
    bool asksAgain = true;
    bool tracing = false;
} tracking;

std::string methodName(SysFn function, std::string_view prefix) {
    std::string_view name = sysfnEntry(function).name;
    name.remove_prefix(kFunctionPrefix.size());
    return std::string(prefix) + std::string(name);
}

std::string traceValue(const Value& value) {
    if (!value.isText()) return valueToText(value);
    const std::string_view text = value.text();
    if (text.empty()) return "0";
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        case '"':
        case '\\': quoted += '\\', quoted += c; break;
        default: quoted += c;
        }
    }
    return quoted + "\"";
}

std::string traceHead(std::string_view method, SysFn function, std::span<const Value> arguments) {
    std::string line = std::string(method) + "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ", ";
        line += function == kMaskedInTrace ? std::string(kMask) : traceValue(arguments[i]);
    }
    return line + ")";
}

Value answerAs(const Value& answer, ValueType type) {
    if (type == ValueType::Text) return answer.isEmpty() ? Value(std::string()) : Value(valueToText(answer));
    return valueToInteger(answer);
}

}  // namespace

void cmiProviderMissing() {
    if (!tracking.asksAgain) return;
    tracking.asksAgain = alertShow(Alert::CmiError, CmiErrorMessage::ZorbMissing) != AlertAnswer::Second;
}

void cmiResetProviderAlert() { tracking.asksAgain = true; }

void cmiSetTrace(bool on) { tracking.tracing = on; }

int32_t cmiCallProvider(Value& out, SysFn function, std::span<const Value> arguments) {
    out = Value();
    std::string method = methodName(function, kFunctionPrefix);
    if (!mmzIsGlobalMethod(method)) {
        std::string older = methodName(function, kOlderPrefix);
        if (!mmzIsGlobalMethod(older)) {
            cmiProviderMissing();
            return 0;
        }
        method = std::move(older);
    }
    std::string line;
    if (tracking.tracing) line = traceHead(method, function, arguments);
    const KovResult result = mmzInvoke(out, ZorbCallKind::Global, {}, method, 0, arguments);
    if (tracking.tracing) engineHooks().trackingTraceLine(line + std::string(kReturned) + traceValue(out));
    return result;
}

void cmiSetTimedOut() {
    Value ignored;
    (void)cmiCallProvider(ignored, SysFn::CMISetTimedOut, {});
}

void cmiOnQuit() {
    const IconId course = topIcon(kCourseFile);
    Value ignored;
    if (iconGetInfo(course, sel::kTrackScore)) {
        const Value score[] = {int32_t(valueToReal(exScoreGet(SysVar::TotalScore).value_or(Value(0))))};
        (void)cmiCallProvider(ignored, SysFn::CMISetScore, score);
    }
    if (iconGetInfo(course, sel::kTrackTime)) {
        const Value seconds[] = {int32_t((clockNowMs() - exSessionGet().startedAt) / kMillisecondsPerSecond)};
        (void)cmiCallProvider(ignored, SysFn::CMISetTime, seconds);
    }
    if (iconGetInfo(course, sel::kLogoutUponExit)) (void)cmiCallProvider(ignored, SysFn::CMISetLoggedOut, {});
}

void bindTrackingFunctions() {
    tracking = {};
    for (const SysFn function : kTrackingFunctions) {
        const ValueType type = sysfnEntry(function).result;
        sysfnBindBody(function, [function, type](Arguments arguments) {
            Value answer;
            (void)cmiCallProvider(answer, function, arguments);
            return answerAs(answer, type);
        });
    }
    engineHooks().trackTimeOut = cmiSetTimedOut;
    engineHooks().trackQuit = cmiOnQuit;
}

}  // namespace loom
