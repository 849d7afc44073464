/*
 * Keeps the table of registered expressions and decides when they are evaluated again. An event
 * either marks the expressions that wait for it as due, for the next update, or has them evaluated
 * at once; both ways end in the same evaluation, which calls the handler only on news. Variable
 * changes go a third way: they set bits, and the table is searched for their users when an update
 * or a save comes. Handlers may change the table, so the walks that lead to them go over a copy.
 * The table and its due marks pass through a state slot.
 */
#include "engine/tracking/live_expressions.h"

#include <algorithm>
#include <bitset>
#include <map>

#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/run_table.h"
#include "engine/run/runtime_module.h"
#include "engine/state/runtime_tasks.h"
#include "engine/state/state_slots.h"
#include "engine/tracking/tracked_expression.h"
#include "engine/variables/redirection.h"
#include "engine/variables/variables.h"
#include "lang/values/comparison.h"
#include "lang/values/conversion.h"
#include "lang/variables/variable_kind.h"
#include "platform/base/scope.h"
#include "storage/icons/icon_properties.h"
#include "storage/libraries/link_resolve.h"

namespace loom {
namespace {

struct TrackerState {
    TrackedExpressions table;
    // All the dependency masks of the table joined, so that an event nobody waits for is dismissed
    // without a walk.
    EventMask listened = 0;
    // One bit for each variable, so a variable that changes a hundred times between two updates
    // costs one search and one evaluation.
    std::bitset<raw(kLastRuntimeVariable) + 1> changedVariables;
    bool variablesChanged = false;
    // Set whenever there may be work. It can be true with nothing due, as after a restore.
    bool pending = false;
    StateSlot slot = StateSlot::None;
} tracker;

std::map<TriggerKind, TriggerHandler> triggerHandlers;

/// A copy, which stays as it is whatever the handlers do to the table.
template <typename Wanted>
TrackedExpressions selectWhere(Wanted wanted) {
    // The shared pointers also keep an expression alive when a handler forgets it in the middle of
    // the walk.
    TrackedExpressions selected;
    for (const auto& expression : tracker.table) {
        if (wanted(*expression)) selected.push_back(expression);
    }
    return selected;
}

TrackedExpression* findTracked(IconId icon, PropertyTag tag, int32_t object = 0) {
    for (const auto& expression : tracker.table) {
        if (expression->icon == icon && expression->tag == tag && expression->object == object)
            return expression.get();
    }
    return nullptr;
}

// Works the mask out afresh, because a bit cannot simply be cleared when an expression goes:
// others may wait for the same kind of event.
void rebuildMask() {
    exVarForgetPlaces();
    tracker.listened = 0;
    for (const auto& expression : tracker.table) tracker.listened |= expression->dependencies.mask;
}

/// Tells the kernel which icons' entering and leaving the expression waits for.
void setIconsListened(const TrackedExpression& expression, bool listened) {
    for (const Dependency& entry : expression.dependencies.entries) {
        if (entry.event == RuntimeEvent::IconEntered) exRunEntry(IconId(entry.argument)).listened = listened;
    }
}

template <typename Wanted>
void forgetWhere(Wanted wanted) {
    const TrackedExpressions going = selectWhere(wanted);
    if (going.empty()) return;
    // Walks already under way hold the same objects, and see by this mark that they must pass over
    // them.
    for (const auto& expression : going) {
        expression->forgotten = true;
        setIconsListened(*expression, false);
    }
    std::erase_if(tracker.table, [](const auto& expression) { return expression->forgotten; });
    // Two expressions may wait for the same icon. If one of them goes, the loop above has cleared
    // the icon's flag for both, and this sets it again for the one that stays.
    for (const auto& expression : tracker.table) setIconsListened(*expression, true);
    rebuildMask();
}

/// The list was stored with the code, in another session and perhaps in a library.
void adjustToRun(TrackedExpression& expression) {
    // An entry that names the holder comes to mean the icon being presented; other icons keep
    // their number and are named relative to that icon. Variables are redirected only when the
    // code lies with another icon than the one presented.
    const TriggerContext trigger(expression.icon);
    const FileIndex codeFile = expression.holder.file();
    for (Dependency& entry : expression.dependencies.entries) {
        if (entry.event == RuntimeEvent::VariableChanged) {
            const IconId owner(codeFile, entry.qualifier.number());
            entry.qualifier = owner.withNumber(owner.number());
            if (expression.holder != expression.icon)
                entry.argument = raw(exVarRedirect({owner, VariableId(entry.argument)}).variable);
        } else if (eventConcernsIcon(entry.event)) {
            const IconId named(entry.argument);
            const bool itself = expression.holder.number() == named.number();
            entry.argument = (itself ? expression.icon : expression.icon.withNumber(named.number())).bits();
        }
    }
}

void markDue(TrackedExpression& expression) {
    expression.due = true;
    tracker.pending = true;
}

void markUsersOfChangedVariables() {
    if (!std::exchange(tracker.variablesChanged, false)) return;
    // A negative argument becomes a huge number in the cast and fails the bounds test, so it never
    // reaches the bitset.
    const auto changed = [](const Dependency& entry) {
        return entry.event == RuntimeEvent::VariableChanged &&
               size_t(entry.argument) < tracker.changedVariables.size() &&
               tracker.changedVariables[entry.argument];
    };
    // The mark is only ever added here: an expression that was due for another reason stays due.
    for (const auto& expression : tracker.table)
        expression->due = expression->due || std::ranges::any_of(expression->dependencies.entries, changed);
    tracker.changedVariables.reset();
    exVarForgetPlaces();
}

Value currentValue(const TrackedExpression& expression) {
    const TriggerContext trigger(expression.icon);
    const Value value = exEvalIconExpr(expression.holder, expression.tag).value_or(Evaluation()).value;
    // A condition is reduced to 0 or 1 before it is compared, so a change from 5 to 7 is no news,
    // while one from 5 to 0 is.
    return expression.flags.has(LiveFlag::Condition) ? Value(int32_t(valueIsTrue(value))) : value;
}

/// A list is the same list after its elements have changed, so it always counts as new.
bool isNews(const TrackedExpression& expression, const Value& value) {
    // Without a last value anything is news. Last values are not saved, so the first evaluation
    // after a restore reaches the handler even if the result is what it was.
    return !expression.lastValue || value.isObject() || !valueEqual(*expression.lastValue, value);
}

// The caller must hold a shared pointer to the expression, since the handler may remove it from
// the table.
void exTriggerEvaluate(TrackedExpression& expression) {
    if (expression.forgotten || expression.flags.has(LiveFlag::Suspended)) return;
    // An evaluation that leads back to the same expression is put off, not nested: it is marked
    // due, and the scope exit below sets `pending` so that the next update takes it up.
    if (expression.evaluating) {
        expression.due = true;
        return;
    }

    expression.evaluating = true;
    const ScopeExit done([&] {
        expression.evaluating = false;
        if (expression.due && !expression.forgotten) tracker.pending = true;
    });
    Value value = currentValue(expression);
    // Evaluating may itself have had the expression forgotten, and then its handler must not be
    // called.
    if (expression.forgotten || !isNews(expression, value)) return;
    // A kind without a handler yields an empty function here; the value is remembered all the
    // same.
    if (const TriggerHandler handler = triggerHandlers[expression.kind])
        handler(expression.icon, expression.tag, value, expression.object);
    // Stored only after the handler has returned. Until then `exLiveValueGet` gives the previous
    // value, and one set from within the handler is overwritten here.
    expression.lastValue = std::move(value);
}

TrackedExpressions waitingFor(RuntimeEvent event, int32_t argument) {
    if (!exIsListened(event)) return {};
    return selectWhere([=](const TrackedExpression& e) {
        return e.dependencies.waitsFor({event, argument, {}});
    });
}

/// The descriptor: u32 0, u16 slot, the table's size twice as i16, u32 event mask.
constexpr size_t kDescriptorSize = 14;

class TrackingModule : public RuntimeModule {
public:
    size_t descriptorSize() const override { return kDescriptorSize; }

    Error save(ByteWriter& descriptor) override {
        // The bits of changed variables are not saved, so they are first turned into due marks,
        // which are.
        markUsersOfChangedVariables();
        const Bytes table = writeTrackedTable(tracker.table);
        const Error error = exSlotStore(tracker.slot, table);
        descriptor.u32(0).u16(raw(tracker.slot)).u16(table.size()).u16(table.size()).u32(tracker.listened);
        return error;
    }

    Error restore(ByteReader& descriptor) override {
        tracker.slot = StateSlot(descriptor.skip(sizeof(uint32_t)).u16());
        descriptor.rest();
        std::optional<TrackedExpressions> table = readTrackedTable(exSlotGet(tracker.slot).valueOr({}));
        if (!table) return kUnusableState;
        tracker.table = std::move(*table);
        // Records may come back with their due mark set, and the next update has to look for them.
        tracker.pending = true;
        // The mask follows from the entries just read; the one in the descriptor is passed over.
        rebuildMask();
        return Error::None;
    }

    void release() override {
        // Comes before the reset, so that the icons are no longer listened to and walks under way
        // see their expressions as forgotten.
        forgetWhere([](const TrackedExpression&) { return true; });
        tracker = {};
        exVarForgetPlaces();
    }

    void stop() override {
        // The slot must go first, because `release` resets the number by which it is known.
        exSlotDelete(tracker.slot);
        release();
    }

    void authoringChanged(const AuthoringChange& change) override {
        if (change.kind == AuthoringChange::Kind::IconsRemoved)
            forgetWhere([&](const TrackedExpression& e) { return change.removes(e.icon); });
    }
};

}  // namespace

void setTriggerHandler(TriggerKind kind, TriggerHandler handler) {
    triggerHandlers[kind] = std::move(handler);
}

bool exTrackAddFromProperty(TriggerKind kind, IconId icon, PropertyTag tag, Flags<LiveFlag> flags,
                            int32_t object) {
    const auto expression = std::make_shared<TrackedExpression>();
    expression->holder = libExpressionTarget(icon, tag);
    expression->dependencies = readDependencyList(iconPropView(expression->holder, dependencyTagOf(tag)));
    if (expression->dependencies.entries.empty()) return false;
    // A second registration leaves the first as it is, its flags and last value included.
    if (findTracked(icon, tag, object)) return true;
    if (!trackedTableHasRoom(tracker.table, *expression)) return false;

    expression->kind = kind;
    expression->icon = icon;
    expression->tag = tag;
    expression->object = object;
    expression->flags = flags;
    adjustToRun(*expression);
    setIconsListened(*expression, true);
    tracker.table.push_back(expression);
    tracker.listened |= expression->dependencies.mask;
    // The same is done wherever the table's variable entries change or changed variables are dealt
    // with.
    exVarForgetPlaces();
    if (const int32_t interval = expression->dependencies.interval; interval > 0)
        exTaskAdd(RuntimeTaskKind::LiveExpression, icon, raw(tag), interval);
    return true;
}

void exTrackInvalidate(IconId icon, TriggerKind kind) {
    forgetWhere([=](const TrackedExpression& e) { return e.icon == icon && e.kind == kind; });
}

void exTrackReset(IconId icon, PropertyTag tag) {
    forgetWhere([=](const TrackedExpression& e) { return e.icon == icon && e.tag == tag; });
}

std::optional<Value> exLiveValueGet(IconId icon, PropertyTag tag) {
    const TrackedExpression* expression = findTracked(icon, tag);
    // Empty both for an expression that is not registered and for one that has no value yet.
    return expression ? expression->lastValue : std::nullopt;
}

void exTrackValueSet(IconId icon, PropertyTag tag, const Value& value) {
    if (TrackedExpression* expression = findTracked(icon, tag)) expression->lastValue = value;
}

Flags<LiveFlag> exLiveGetFlags(IconId icon, PropertyTag tag) {
    const TrackedExpression* expression = findTracked(icon, tag);
    return expression ? expression->flags : Flags<LiveFlag>();
}

void exLiveSetFlags(IconId icon, PropertyTag tag, Flags<LiveFlag> flags) {
    // Replaces the whole set, so a caller who wants to change one flag reads the others first.
    // Lifting `Suspended` does not evaluate anything by itself.
    if (TrackedExpression* expression = findTracked(icon, tag)) expression->flags = flags;
}

void exLiveMarkDirty(IconId icon, PropertyTag tag) {
    if (TrackedExpression* expression = findTracked(icon, tag)) markDue(*expression);
}

bool exLiveEvaluateNow(IconId icon, PropertyTag tag) {
    const TrackedExpressions uses =
        selectWhere([=](const TrackedExpression& e) { return e.icon == icon && e.tag == tag; });
    // Due marks are left standing, so the next update may evaluate again, but it calls the handler
    // only on news.
    for (const auto& expression : uses) exTriggerEvaluate(*expression);
    return !uses.empty();
}

// An event numbered 32 or more has no bit and counts as not listened to.
bool exIsListened(RuntimeEvent event) { return (tracker.listened & eventBit(event)) != 0; }

void exRaiseEvent(RuntimeEvent event, int32_t argument) {
    if (event == RuntimeEvent::VariableChanged) return exVarChangedNotify(VariableId(argument));
    for (const auto& expression : waitingFor(event, argument)) markDue(*expression);
}

void exRaiseLayerChanged(IconId icon) {
    exRaiseEvent(SysVar::Layer);
    exRaiseEvent(RuntimeEvent::Display, icon);
}

void exRaiseEventIfListened(RuntimeEvent event, int32_t argument) {
    for (const auto& expression : waitingFor(event, argument)) exTriggerEvaluate(*expression);
}

void exVarChangedNotify(VariableId variable) {
    if (!exIsListened(RuntimeEvent::VariableChanged) || varKind(variable) == VariableKind::None) return;
    tracker.changedVariables.set(raw(variable));
    tracker.variablesChanged = tracker.pending = true;
}

bool exTrackPending() { return tracker.pending; }

void exTrackUpdate() {
    // Cleared before the work, so that whatever is marked by a handler during this update asks for
    // another one.
    if (!std::exchange(tracker.pending, false)) return;
    markUsersOfChangedVariables();
    for (const auto& expression : selectWhere([](const TrackedExpression& e) { return e.due; })) {
        // The mark is taken off before evaluating, so one set meanwhile survives. It is tested
        // again because a handler that runs an update itself may have dealt with the expression
        // already.
        if (std::exchange(expression->due, false)) exTriggerEvaluate(*expression);
    }
}

RuntimeModule& exModTracking() {
    static TrackingModule module;
    return module;
}

}  // namespace loom
