/*
 * Rebuilds a run's values from the slots that saveVariables wrote. The symbol dictionary and the
 * objects are loaded first, because value records name both by saved ids, which getSymbol and
 * getObject look up while the table and the groups are read. getText fetches texts kept outside
 * their records and notes the slots in SavedVariables, so that deleteRecords can later remove
 * them. The first failure ends the work with false and leaves the values partly filled.
 */
#include <limits>

#include "engine/variables/saved_variables.h"
#include "lang/values/saved_values.h"
#include "lang/values/value_memory.h"
#include "storage/records/records.h"

namespace loom {
namespace {

// Half the range, 1073741823, leaves room for 1073741824 more definitions before the signed count
// would overflow.
constexpr int32_t kMostUses = std::numeric_limits<int32_t>::max() / 2;

class VariableRestorer : ValueRestorer {
public:
    explicit VariableRestorer(SavedVariables& saved) : saved_(saved) {}

    bool restore(RunValues& values) {
        // Taken over unchecked here; runtimeIdsAreSound tests it at the end, when the ids in use
        // are known.
        values.nextRuntimeVariable = saved_.nextRuntimeVariable;
        return loadWhatValuesReferTo() && restoreTable(values.table) &&
               restoreGroup(saved_.eventValues, values.eventValues) &&
               restoreGroup(saved_.prerollValues, values.prerollValues) &&
               restoreGroup(saved_.scriptArray, values.scriptArray) &&
               restoreGroup(saved_.entryTexts, values.entryTexts) &&
               restoreGroup(saved_.studentResponses, values.studentResponses) &&
               restoreGroup(saved_.runtimeVariables, values.runtimeVariables) && runtimeIdsAreSound(values);
    }

private:
    Result<std::string> getText(const ValueRecord& record) override {
        const uint16_t number = record.textRecord.number();
        const bool inCourse = record.storage == TextStorage::CourseRecord;
        const Result<Bytes> text =
            inCourse ? rmCopyRecord(RecordId(kCourseFile, number)) : exSlotGet(StateSlot(number));
        if (!text) return text.error();
        // Several records may name one text, and each call makes a new string, so room is asked
        // for every time.
        if (!valueMemoryHasRoom(text->size())) return Error::OutOfMemory;
        // A text in a course record belongs to the course, so it must not join the slots that
        // deleteRecords removes.
        if (!inCourse) saved_.texts.insert(StateSlot(number));
        return std::string(textBeforeNul(*text));
    }

    Result<SymbolId> getSymbol(uint32_t savedId) override {
        const std::string name = symbols_.nameOf(SymbolId(savedId));
        // None may lack a name, since putSymbol saves a nameless symbol as None. Other ids without
        // a name mean damage. Saved ids count within the saved dictionary, so the symbol is
        // interned by name to get this run's id.
        if (name.empty() && SymbolId(savedId) != SymbolId::None) return Error::DamagedFile;
        return symIntern(name);
    }

    Result<Bytes> getObject(uint16_t id) override {
        const auto object = objects_.find(id);
        if (object == objects_.end()) return Error::DamagedFile;
        return object->second;
    }

    bool read(ByteView saved, Value& value) {
        // Group items come with whatever length was stored, so the size is tested before the
        // record is read.
        if (saved.size() != kValueRecordSize) return false;
        const Result<Value> restored = valueFromSaved(readValueRecord(saved));
        value = restored.valueOr({});
        return bool(restored);
    }
    static bool read(ByteView saved, std::string& text) {
        text = textBeforeNul(saved);
        return true;
    }
    static bool read(ByteView saved, RuntimeVariable& variable) {
        ByteReader in(saved);
        variable.uses = in.i32();
        variable.name = in.text();
        // exVarReleaseRuntime drops a name when its count reaches exactly 0. A saved count of 0
        // would go to -1 and the name would stay.
        return in.ok() && variable.uses > 0 && variable.uses <= kMostUses;
    }

    bool loadWhatValuesReferTo() {
        Result<StateGroup> objects = exGroupGet(saved_.objects);
        if (!objects) return false;
        objects_ = std::move(*objects);
        // No table slot means that no symbols were saved, which is not a failure.
        if (saved_.symbolTable == StateSlot::None) return true;

        Result<SymbolDictionary> symbols = SymbolDictionary::fromBytes(
            exSlotGet(saved_.symbolTable).valueOr({}), exSlotGet(saved_.symbolNames).valueOr({}));
        if (symbols) symbols_ = std::move(*symbols);
        return bool(symbols);
    }

    bool restoreTable(ValueTable& table) {
        const Result<Bytes> entries = exSlotGet(saved_.table);
        if (!entries) return false;
        ByteReader in(*entries);
        for (uint32_t index = 0; index < saved_.tableEntries; ++index) {
            const VariableHolder holder{IconId(in.u32()), VariableId(in.u16())};
            Value value;
            if (!read(in.bytes(kValueRecordSize), value) || varKind(holder.variable) == VariableKind::None)
                return false;
            // Going through `put` tells a list which variable holds it.
            table.put(holder, value);
        }
        return true;
    }

    template <typename Number, typename Item>
    bool restoreGroup(StateSlot slot, std::map<Number, Item>& items) {
        const Result<StateGroup> group = exGroupGet(slot);
        if (!group) return false;
        for (const auto& [number, saved] : *group) {
            // The type of the item selects the overload of `read`. The item is created before it
            // is read, so a failure leaves it behind.
            if (!read(saved, items[Number(number)])) return false;
        }
        return true;
    }

    static bool runtimeIdsAreSound(const RunValues& values) {
        for (const auto& [id, variable] : values.runtimeVariables) {
            // An id at or above the next one could be handed out a second time by
            // exVarDefineRuntime, and two names would then share it.
            if (varKind(id) != VariableKind::Runtime || id >= values.nextRuntimeVariable) return false;
        }
        return values.nextRuntimeVariable >= kFirstRuntimeVariable;
    }

    SavedVariables& saved_;
    SymbolDictionary symbols_;
    StateGroup objects_;
};

}  // namespace

bool restoreVariables(SavedVariables& saved, RunValues& values) {
    return VariableRestorer(saved).restore(values);
}

}  // namespace loom
