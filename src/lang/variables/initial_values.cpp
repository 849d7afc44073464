// The initial values of user variables. Each is stored as a value record; lists and symbols as the text
// that writes them, and a long text in a record of its own.

#include <algorithm>

#include "core/text/string_table.h"
#include "lang/character_map.h"
#include "lang/code/code_walker.h"
#include "lang/host.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "lang/values/value_record.h"
#include "lang/variables/system_variables.h"
#include "lang/variables/user_variables.h"
#include "lang/variables/variable_items.h"
#include "storage/groups/file_group.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

/// Zeros and the cleared value are stored as their type alone.
constexpr size_t kTypeOnlySize = 2;

constexpr ValueFormat kStoredListStyle{.escapeTexts = true, .plainDecimalPoint = true};

enum class Constructors : bool { Refused, Allowed };

// The first reference that is not allowed decides the result: anything but a function, so a
// variable too, gives UndefinedVariable, and a function other than Rect or Point gives
// UndefinedFunction. Code without references passes.
ExprError checkIsConstant(const CompiledCode& code, Constructors constructors) {
    for (const CodeReference& reference : exprReferences(code.bytes())) {
        const FunctionId* function = std::get_if<FunctionId>(&reference);
        if (!function) return ExprError::UndefinedVariable;
        const bool constructs = *function == functionId(SysFn::Rect) || *function == functionId(SysFn::Point);
        if (!constructs || constructors == Constructors::Refused) return ExprError::UndefinedFunction;
    }
    return ExprError::None;
}

// Serves as the trial before a list is stored and again to read it back, so both sides apply the
// same rule. The separators are fixed and do not follow a caller's choice.
std::optional<CompiledCode> compileObjectText(IconId holder, std::string_view text) {
    const Result<CompiledCode, CompileError> code =
        exprCompile(holder, text, {.separators = kPlainSeparators});
    if (!code || failed(checkIsConstant(*code, Constructors::Allowed))) return std::nullopt;
    return *code;
}

/// Nothing for what no initial value can be: a file's bytes are not trusted.
std::optional<ValueRecord> varReadStoredValue(IconId holder, VariableId id) {
    if (!varExists(holder, id)) return std::nullopt;
    const ValueRecord record = readValueRecord(VariableItems::values(holder).get(id));
    // A text may lie inline or in a record of the course file; StateRecord is refused. Of the
    // other types only integers and reals pass, so a bare symbol or object id never gets to
    // valueFromRecord.
    const bool sound =
        record.holdsText()
            ? record.storage == TextStorage::Inline || record.storage == TextStorage::CourseRecord
            : record.type == ValueType::Integer || record.type == ValueType::Real;
    return sound ? std::optional(record) : std::nullopt;
}

std::string storedText(FileIndex file, const ValueRecord& record) {
    std::string text = record.inlineText;
    if (record.storage == TextStorage::CourseRecord) {
        // The stored id has the slot in which the file was open when it was written.
        text = textBeforeNul(rmCopyRecord(RecordId(file, record.textRecord.number())).valueOr({}));
    }
    return record.origin == TextOrigin::Foreign ? translateForeignValue(text) : text;
}

// textSize counts the NUL: "abc" gets 4 and an empty text 1, which keeps it apart from the cleared
// value's 0. Seven characters still lie inline; eight take a LongText record, which the caller
// must delete if the item is not stored.
Result<ValueRecord> storeText(FileIndex file, ValueType type, std::string_view text) {
    ValueRecord record{.type = type, .textSize = int32_t(text.size()) + 1};
    if (textNeedsOriginMark(text)) record.origin = TextOrigin::Native;
    if (text.size() <= kMaxInlineText) {
        record.inlineText = text;
        return record;
    }
    const Result<RecordId> textRecord = rmNewRecord(file, RecordType::LongText, terminatedText(text));
    if (!textRecord) return textRecord.error();
    record.storage = TextStorage::CourseRecord;
    record.textRecord = *textRecord;
    return record;
}

/// Makes the text record too, if the value needs one.
Result<ValueRecord> storedForm(IconId holder, const Value& value) {
    // A cleared value has to leave here, since storeText would give it a textSize of 1, that of an
    // empty text.
    if (value.isNumber() || value.isCleared()) return *valueToRecord(value);
    if (value.isText()) return storeText(holder.file(), ValueType::Text, value.text());
    if (value.isSymbol()) return storeText(holder.file(), kStoredSymbolText, '#' + symName(value.symbol()));

    const std::optional<std::string> text =
        value.isObject() ? listToText(*value.object(), kStoredListStyle) : std::nullopt;
    // The trial turns away a list whose text would not load again, for instance one that names a
    // variable, before any record is made. A value that is no number, text, symbol or object ends
    // here too, having no text.
    if (!text || !compileObjectText(holder, *text)) return kNoSuchVariable;
    return storeText(holder.file(), kStoredObjectText, *text);
}

Bytes itemOf(const ValueRecord& record) {
    Bytes item = writeValueRecord(record);
    // readValueRecord takes the cut bytes as zeros, so the integer 0 needs 2 bytes of the 16. An
    // empty text has textSize 1 and stays whole.
    if (record.textSize == 0 && record.number == 0 && record.real == 0) item.resize(kTypeOnlySize);
    return item;
}

// The id may come from a stored item, so a record of another file or of a type other than LongText
// is left alone.
void deleteTextRecord(FileIndex file, const std::optional<ValueRecord>& record) {
    if (record && record->textRecord.file() == file &&
        rmRecordType(record->textRecord) == RecordType::LongText)
        rmDeleteRecord(record->textRecord);
}

}  // namespace

std::optional<Value> varInitialValue(IconId holder, VariableId id) {
    if (const SysVarDescriptor* system = sysvarDescriptor(id)) return sysvarInitialValue(system->id);
    const std::optional<ValueRecord> record = varReadStoredValue(holder, id);
    if (!record) return std::nullopt;
    if (!record->holdsText()) return valueFromRecord(*record);

    const std::string text = storedText(holder.file(), *record);
    if (record->type == kStoredSymbolText) return valueToSymbol(text);
    if (record->type == kStoredObjectText) {
        const std::optional<CompiledCode> code = compileObjectText(holder, text);
        // Text that does not compile gives the cleared value, whereas an unsound record gave
        // nothing above. Assignments are refused, so that reading an initial value cannot set
        // variables.
        return code ? exprEvaluate(holder, *code, Assignments::Refused).value : Value();
    }
    // Both tests are needed: a long text whose record cannot be copied is empty as well, but its
    // size is at least 9, so it becomes an empty text and not the cleared value.
    return record->textSize == 0 && text.empty() ? Value() : Value(text);
}

bool varLongTextsAreWhole(FileIndex file) {
    bool whole = true;
    fg_for_each(fileRecordOf(file, HeaderWord::VariableValues), [&](uint16_t, ByteView item) {
        const ValueRecord record = readValueRecord(item);
        if (!record.holdsText() || record.storage != TextStorage::CourseRecord) return true;
        const Bytes text = rmCopyRecord(RecordId(file, record.textRecord.number())).valueOr({});
        // A record that cannot be copied counts as empty, so it has no NUL and fails like one that
        // was cut short. Returning false ends the walk there.
        whole = std::ranges::find(text, 0) != text.end();
        return whole;
    });
    return whole;
}

Error varSetInitialValue(IconId holder, VariableId id, const Value& value) {
    if (varKind(id) != VariableKind::User || (holder && !iconIsValid(holder))) return kNoSuchVariable;
    const std::optional<ValueRecord> former = varReadStoredValue(holder, id);
    const Result<ValueRecord> record = storedForm(holder, value);
    if (!record) return record.error();

    const Error error = VariableItems::values(holder).put(id, itemOf(*record));
    // One text record is now unreferenced: the new one if put failed, else the former, which had
    // to be read before put replaced the item.
    deleteTextRecord(holder.file(), failed(error) ? *record : former);
    return error;
}

void varDeleteInitialValue(IconId holder, VariableId id) {
    const std::optional<ValueRecord> former = varReadStoredValue(holder, id);
    // The item goes first. If that fails it still refers to its long text, which then has to stay.
    if (!failed(VariableItems::values(holder).put(id, {}))) deleteTextRecord(holder.file(), former);
}

Error varSetValueAndInit(IconId holder, VariableId id, const Value& value) {
    if (const Error error = varSetInitialValue(holder, id, value); failed(error)) return error;
    // The running value is set for the course file only. A null holder can still carry a file, so
    // a plain null id is passed in its place.
    if (holder.file() == kCourseFile) variableStore().exVarSet(holder, id, holder ? holder : IconId(), value);
    return Error::None;
}

Result<Value, CompileError> varEvaluateInitial(IconId icon, std::string_view text, InitialValueText allowed,
                                               Separators separators) {
    const Result<CompiledCode, CompileError> code = exprCompile(icon, text, {.separators = separators});
    if (!code) return code.error();

    const SourceRange everything{0, text.size()};
    // The check precedes evaluation, so a text that has to be constant is turned away before a
    // call in it could run.
    if (allowed != InitialValueText::AnyExpression) {
        const Constructors constructors =
            allowed == InitialValueText::ConstantObject ? Constructors::Allowed : Constructors::Refused;
        if (const ExprError error = checkIsConstant(*code, constructors); failed(error))
            return CompileError{error, everything};
    }
    const Evaluation evaluation = exprEvaluate(icon, *code, Assignments::Refused);
    if (failed(evaluation.error)) return CompileError{evaluation.error, everything};
    return evaluation.value;
}

std::string varInitialErrorText(const CompileError& error, std::string_view text) {
    constexpr int kNoVariablesText = 8055;
    constexpr int kNoFunctionsText = 8056;
    if (error.code == ExprError::UndefinedVariable) return strLoadText(kNoVariablesText);
    if (error.code == ExprError::UndefinedFunction) return strLoadText(kNoFunctionsText);
    return exprErrorText(error, text);
}

}  // namespace loom
