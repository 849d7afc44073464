// What is reported to a tracking provider, and what it knows of the learner. Without a provider a calculation
// that asks it is told so, gets an empty answer and goes on.

#include "core/symbols.h"
#include "core/text/strings.h"
#include "engine/kernel/run_settings.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "sysfuncs/tracking/tracking.h"
#include "sysfuncs/variables/variable_values.h"

namespace loom {
namespace {

/// The provider's methods behind a variable: the one that reads it, and the one that sets it. A logical
/// variable tells the provider only when it is set to true, unless a method for false is named.
struct TrackedVariable {
    SysVar variable;
    std::optional<SysFn> read;
    std::optional<SysFn> write;
    std::optional<SysFn> writeFalse = {};
};

constexpr TrackedVariable kTracked[] = {
    {SysVar::CMIUserID, SysFn::CMIGetUserID, {}},
    {SysVar::CMIUserName, SysFn::CMIGetUserName, {}},
    {SysVar::CMIStatus, SysFn::CMIGetStatus, SysFn::CMISetStatus},
    {SysVar::CMIData, SysFn::CMIGetData, SysFn::CMISetData},
    {SysVar::CMIConfig, SysFn::CMIGetConfig, {}},
    {SysVar::CMIPath, SysFn::CMIGetPath, {}},
    {SysVar::CMICourseID, SysFn::CMIGetCourseID, {}},
    {SysVar::CMIScore, SysFn::CMIGetScore, SysFn::CMISetScore},
    {SysVar::CMIAttemptCount, SysFn::CMIGetAttempt, {}},
    {SysVar::CMITime, SysFn::CMIGetTime, SysFn::CMISetTime},
    {SysVar::CMIObjCount, SysFn::CMIGetObjCount, {}},
    {SysVar::CMIMasteryScore, SysFn::CMIGetMasteryScore, {}},
    {SysVar::CMICompleted, SysFn::CMIIsCompleted, SysFn::CMISetCompleted},
    {SysVar::CMIStarted, SysFn::CMIIsStarted, SysFn::CMISetStarted},
    {SysVar::CMIPassed, SysFn::CMIIsPassed, SysFn::CMISetPassed, SysFn::CMISetFailed},
    {SysVar::CMIFailed, SysFn::CMIIsFailed, SysFn::CMISetFailed, SysFn::CMISetPassed},
    {SysVar::CMIReadComplete, {}, SysFn::CMIReadComplete},
    {SysVar::CMITimedOut, {}, SysFn::CMISetTimedOut},
    {SysVar::CMILoggedOut, {}, SysFn::CMISetLoggedOut},
};

/// The methods that describe attempt or objective i.
struct ListEntry {
    std::string_view name;
    SysFn method;
    ValueType type;
};

constexpr ListEntry kAttemptEntries[] = {
    {"Score", SysFn::CMIGetAttemptScore, ValueType::Integer},
    {"Status", SysFn::CMIGetAttemptStatus, ValueType::Text},
    {"Completed", SysFn::CMIIsAttemptCompleted, ValueType::Logical},
    {"Failed", SysFn::CMIIsAttemptFailed, ValueType::Logical},
    {"Passed", SysFn::CMIIsAttemptPassed, ValueType::Logical},
    {"Started", SysFn::CMIIsAttemptStarted, ValueType::Logical},
};

constexpr ListEntry kObjectiveEntries[] = {
    {"ID", SysFn::CMIGetObjID, ValueType::Text},
    {"Score", SysFn::CMIGetObjScore, ValueType::Integer},
    {"Status", SysFn::CMIGetObjStatus, ValueType::Text},
    {"Completed", SysFn::CMIIsObjCompleted, ValueType::Logical},
    {"Failed", SysFn::CMIIsObjFailed, ValueType::Logical},
    {"Passed", SysFn::CMIIsObjPassed, ValueType::Logical},
    {"Started", SysFn::CMIIsObjStarted, ValueType::Logical},
};

/// Texts of the lists are cut to this.
constexpr size_t kListTextLimit = 199;

Value asType(const Value& answer, ValueType type) {
    switch (type) {
    case ValueType::Text: return valueToText(answer);
    case ValueType::Logical: return valueIsTrue(answer) ? 1 : 0;
    default: return valueToInteger(answer);
    }
}

/// A window that only lists the values asks no provider, and so stays quiet.
Value ask(SysFn method, ValueType type, std::span<const Value> arguments = {}) {
    if (!exprCurrentIcon()) return valueConvert(Value(), type);
    Value answer;
    (void)cmiCallProvider(answer, method, arguments);
    return asType(answer, type);
}

Value trackedList(SysFn count, std::span<const ListEntry> entries) {
    Value list = valueNewList();
    const int32_t items = valueToInteger(ask(count, ValueType::Integer));
    for (int32_t i = 1; i <= items; ++i) {
        Value item = valueNewPropertyList();
        const Value index[] = {Value(i)};
        for (const ListEntry& entry : entries) {
            Value value = ask(entry.method, entry.type, index);
            if (value.isText() && value.text().size() > kListTextLimit)
                value = strCopyN(value.text(), kListTextLimit + 1);
            (void)item.object()->appendProperty(Value(symIntern(entry.name)), std::move(value));
        }
        (void)list.object()->append(std::move(item));
    }
    return list;
}

/// Asked of the provider once, while a calculation runs; a window that only lists the values keeps nothing.
Value keptList(TrackedList which, SysFn count, std::span<const ListEntry> entries) {
    if (!exprCurrentIcon()) return valueNewList();
    return cmiKeptList(which, [&] { return trackedList(count, entries); });
}

void bindTracked(const TrackedVariable& tracked, ValueType type) {
    sysvarBind(
        tracked.variable,
        [tracked, type](IconId) {
            if (!tracked.read) return valueConvert(Value(), type);
            return ask(*tracked.read, type);
        },
        [tracked, type](IconId, const Value& value) {
            if (!tracked.write || !exprCurrentIcon()) return;
            Value ignored;
            if (type == ValueType::Logical) {
                const std::optional<SysFn> method = valueIsTrue(value) ? tracked.write : tracked.writeFalse;
                if (method) (void)cmiCallProvider(ignored, *method, {});
                return;
            }
            const Value argument[] = {valueConvert(value, type)};
            (void)cmiCallProvider(ignored, *tracked.write, argument);
        });
}

}  // namespace

void bindTrackingVariables() {
    sysvarBindPlain(SysVar::CMITrackAllInteractions, exIsTrackingAll,
                    [](IconId, const Value& on) { exSetTrackingAll(on.integer() != 0); });
    sysvarBind(
        SysVar::CMITrackInteraction, [](IconId icon) { return runEntryOrOptions(icon).tracked; },
        [](IconId icon, const Value& on) { exRunEntry(icon).tracked = on.integer() != 0; });

    for (const TrackedVariable& tracked : kTracked)
        bindTracked(tracked, sysvarDescriptor(tracked.variable).type);
    sysvarBindPlain(SysVar::CMIAttempts,
                    [] { return keptList(TrackedList::Attempts, SysFn::CMIGetAttempt, kAttemptEntries); });
    sysvarBindPlain(SysVar::CMIObjectives, [] {
        return keptList(TrackedList::Objectives, SysFn::CMIGetObjCount, kObjectiveEntries);
    });
}

}  // namespace loom
