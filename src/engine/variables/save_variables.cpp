/*
 * Writes a run's values to new slots and returns the SavedVariables that names them, or the first
 * error once the written slots are deleted. Converting a value calls back putText, putSymbol and
 * putObject: texts are stored at once, while symbols and objects are collected in memory.
 * saveWhatValuesReferTo therefore has to run after the table and all groups. Each step tests
 * error_ before it writes.
 */
#include "engine/variables/saved_variables.h"
#include "lang/values/saved_values.h"

namespace loom {
namespace {

/// Goes on to the end after a failure, writing nothing more, and remembers the first.
class VariableSaver : ValueSaver {
public:
    Result<SavedVariables> save(const RunValues& values) {
        saveTable(values.table);
        saveGroup(saved_.eventValues, values.eventValues);
        saveGroup(saved_.prerollValues, values.prerollValues);
        saveGroup(saved_.scriptArray, values.scriptArray);
        saveGroup(saved_.entryTexts, values.entryTexts);
        saveGroup(saved_.studentResponses, values.studentResponses);
        saveGroup(saved_.runtimeVariables, values.runtimeVariables);
        saved_.nextRuntimeVariable = values.nextRuntimeVariable;
        saveWhatValuesReferTo();

        if (!failed(error_)) return saved_;
        // The slots stored so far are all named in saved_, long texts included, so this takes back
        // a partial save.
        saved_.deleteRecords();
        return error_;
    }

private:
    Result<uint16_t> putText(std::string_view text) override {
        // The key is a view and not a copy, so the text must outlive the saver. A new text starts
        // with the slot None and is stored once; if it comes up a hundred times, the other 99 get
        // the same slot.
        StateSlot& slot = texts_[text];
        if (slot == StateSlot::None) {
            store(slot, savedForm(std::string(text)));
            saved_.texts.insert(slot);
        }
        if (failed(error_)) return error_;
        return raw(slot);
    }

    Result<uint32_t> putSymbol(SymbolId symbol) override {
        // A script can turn any number into a symbol. One without a name comes back as no symbol.
        const std::string name = symName(symbol);
        if (name.empty()) return raw(SymbolId::None);
        hasSymbols_ = true;
        return raw(symbols_.add(name));
    }

    Error putObject(uint16_t id, ByteView saved) override {
        objects_[id] = copyOf(saved);
        return Error::None;
    }

    Bytes savedForm(const Value& value) {
        // After a failure the old error passes through here unchanged, and an empty record lets
        // the callers run on to the end.
        const Result<ValueRecord> record = failed(error_) ? error_ : valueToSaved(value);
        error_ = record.error();
        return writeValueRecord(record.valueOr({}));
    }
    static Bytes savedForm(const std::string& text) { return ByteWriter().text(text).take(); }
    static Bytes savedForm(const RuntimeVariable& variable) {
        return ByteWriter().i32(variable.uses).text(variable.name).take();
    }

    void saveTable(const ValueTable& table) {
        ByteWriter out;
        // The order and widths must match restoreTable: four bytes of owner, two of variable, then
        // the value record.
        for (const auto& [holder, value] : table.entries())
            out.u32(holder.owner.bits()).u16(raw(holder.variable)).bytes(savedForm(value));
        // The slot holds no count of its own, so the descriptor carries it.
        saved_.tableEntries = table.entries().size();
        store(saved_.table, out.take());
    }

    template <typename Items>
    void saveGroup(StateSlot& slot, const Items& items) {
        StateGroup group;
        // The keys, variable ids or plain numbers, are stored as 16 bits, and restoreGroup turns
        // them back into the map's key type.
        for (const auto& [number, item] : items) group[uint16_t(number)] = savedForm(item);
        if (!failed(error_)) error_ = exGroupStore(slot, group);
    }

    void saveWhatValuesReferTo() {
        if (!failed(error_)) error_ = exGroupStore(saved_.objects, objects_);
        // Both slots then stay None, which the restorer reads as a save without symbols.
        if (!hasSymbols_) return;
        store(saved_.symbolTable, symbols_.tableBytes());
        store(saved_.symbolNames, copyOf(symbols_.poolBytes()));
    }

    void store(StateSlot& slot, Bytes content) {
        if (!failed(error_)) error_ = exSlotStore(slot, std::move(content));
    }

    SavedVariables saved_;
    Error error_ = Error::None;
    std::map<std::string_view, StateSlot> texts_;  ///< So that a text which fills a list is saved once.
    SymbolDictionary symbols_;
    bool hasSymbols_ = false;
    StateGroup objects_;
};

}  // namespace

// Each save gets a new saver, so no collected texts, symbols or errors carry over from the one
// before.
Result<SavedVariables> saveVariables(const RunValues& values) { return VariableSaver().save(values); }

}  // namespace loom
