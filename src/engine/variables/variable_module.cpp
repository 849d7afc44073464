/*
 * Ties the variables to the life of a run, and defines the descriptor that leads from a state file
 * to their records. initialise and restore make a fresh store, save writes it out through
 * saveVariables, and release drops it. lastSave_ keeps the names of the records last saved or
 * restored, so that the next save or a stop can delete them. Scripting objects and awaited events
 * are saved in slots of their own beside those that saveVariables fills.
 */
#include <array>

#include "components/events/plugin_events.h"
#include "components/scripting/scripting.h"
#include "engine/run/idle_loop.h"
#include "engine/run/runtime_module.h"
#include "engine/variables/saved_variables.h"
#include "engine/variables/variables.h"

namespace loom {
namespace {

/// The descriptor begins with these. The gap is reserved.
constexpr std::array<StateSlot SavedVariables::*, 13> kDescriptorSlots = {&SavedVariables::table,
                                                                          &SavedVariables::symbolTable,
                                                                          &SavedVariables::symbolNames,
                                                                          &SavedVariables::pluginObjects,
                                                                          &SavedVariables::awaitedEvents,
                                                                          &SavedVariables::objects,
                                                                          nullptr,
                                                                          &SavedVariables::runtimeVariables,
                                                                          &SavedVariables::entryTexts,
                                                                          &SavedVariables::eventValues,
                                                                          &SavedVariables::prerollValues,
                                                                          &SavedVariables::scriptArray,
                                                                          &SavedVariables::studentResponses};

/// The events that a saved run holds name senders of another run, which their tokens must not reach.
void releaseSenders(const RunValues& values) {
    for (const auto& [holder, value] : values.table.entries()) zevReleaseSenders(value);
    // These three groups and the table are the parts of RunValues that hold values; the remaining
    // maps hold texts and names.
    for (const auto* items : {&values.eventValues, &values.prerollValues, &values.scriptArray}) {
        for (const auto& [number, value] : *items) zevReleaseSenders(value);
    }
}

class VariableModule : public RuntimeModule {
public:
    Error initialise(bool) override {
        zevResetRun();
        zevSetWake(exWakeNow);
        exVarStoreCreate();
        return Error::None;
    }

    size_t descriptorSize() const override { return SavedVariables::kDescriptorSize; }

    Error save(ByteWriter& descriptor) override {
        // The former records go first, to make room. They stay on the disk until a save is committed.
        lastSave_.deleteRecords();
        // Without a run there is nothing to save: the result is Failed, and lastSave_ becomes
        // empty.
        Result<SavedVariables> saved = runValues() ? saveVariables(*runValues()) : Error::Failed;
        lastSave_ = saved.valueOr({});
        if (saved) {
            // These two are extras: when one cannot be stored, the save still counts as done, and
            // its error is dropped.
            if (const std::optional<Bytes> objects = mmzSaveObjects())
                (void)exSlotStore(lastSave_.pluginObjects, *objects);
            if (zevWatchedCount() > 0) (void)exSlotStore(lastSave_.awaitedEvents, zevSaveWatch());
        }
        // Comes after the two slots above are filled, since the descriptor holds them. After a
        // failure it is still written, with empty slots, and so keeps its fixed size.
        lastSave_.writeDescriptor(descriptor);
        return saved.error();
    }

    Error restore(ByteReader& descriptor) override {
        lastSave_ = SavedVariables::readDescriptor(descriptor);
        zevResetRun();
        RunValues& values = exVarStoreCreate();
        // The store stays partly filled after this error, until release drops it or a new store
        // replaces it.
        if (!restoreVariables(lastSave_, values)) return kUnusableState;
        releaseSenders(values);
        // Objects that cannot all be had again are told of, and the run goes on without them.
        if (lastSave_.pluginObjects != StateSlot::None) {
            if (const Result<Bytes> objects = exSlotGet(lastSave_.pluginObjects))
                (void)mmzRestoreObjects(*objects);
        }
        if (lastSave_.awaitedEvents != StateSlot::None) {
            if (const Result<Bytes> watched = exSlotGet(lastSave_.awaitedEvents))
                (void)zevRestoreWatch(*watched);
        }
        return Error::None;
    }

    void release() override {
        mmzForgetObjects(true);
        zevEndRun();
        exVarStoreRelease();
        // This forgets which records there are but leaves them in their slots, unlike stop.
        lastSave_ = {};
    }

    void stop() override {
        // Must come before release, which empties lastSave_ and with it the names of the records
        // to delete.
        lastSave_.deleteRecords();
        release();
    }

    void authoringChanged(const AuthoringChange& change) override {
        if (!runValues()) return;
        ValueTable& table = runValues()->table;
        const VariableHolder holder{change.icon, change.variable};
        // A variable made during a run gets an empty entry at once, so its first reading finds
        // that and does not ask for an initial value. An entry that is already there keeps its
        // value.
        if (change.kind == AuthoringChange::Kind::VariableCreated && !table.find(holder))
            table.put(holder, {});
        // Removing the entry also raises the epoch, so places remembered for it no longer count as
        // current.
        if (change.kind == AuthoringChange::Kind::VariableDeleted) table.remove(holder);
    }

private:
    SavedVariables lastSave_;
};

}  // namespace

void SavedVariables::writeDescriptor(ByteWriter& out) const {
    // The order of kDescriptorSlots is the stored layout. Its 13 slots take 26 bytes, and the next
    // id and the entry count add 2 and 4, which makes the 32 of kDescriptorSize. A change here
    // must be matched in readDescriptor and in that constant.
    for (const auto slot : kDescriptorSlots) out.u16(raw(slot ? this->*slot : StateSlot::None));
    out.u16(raw(nextRuntimeVariable)).u32(tableEntries);
}

SavedVariables SavedVariables::readDescriptor(ByteReader& in) {
    SavedVariables saved;
    for (const auto slot : kDescriptorSlots) {
        const auto number = StateSlot(in.u16());
        // The number in the gap is read and dropped, which keeps the fields after it in place.
        if (slot) saved.*slot = number;
    }
    saved.nextRuntimeVariable = VariableId(in.u16());
    saved.tableEntries = in.u32();
    return saved;
}

void SavedVariables::deleteRecords() {
    for (const auto slot : kDescriptorSlots) {
        if (slot) exSlotDelete(this->*slot);
    }
    // The descriptor does not list the texts, so they are deleted from the set. It is emptied
    // first, and a second call finds none left to delete.
    for (StateSlot text : std::exchange(texts, {})) exSlotDelete(text);
}

RuntimeModule& exModVariables() {
    // One module serves the whole program and is made on the first call, so lastSave_ lasts from
    // one run to the next unless release clears it.
    static VariableModule module;
    return module;
}

}  // namespace loom
