/*
 * Keeps values for each icon and the scripts' array in the maps of the current RunValues. The
 * accessors go through getItem and putItem, which pick a map by a member pointer and use the
 * icon's number as key. When there is no current run, reads find nothing and writes are dropped,
 * so callers need not test for one.
 */
#include "engine/variables/icon_values.h"

#include "engine/tracking/live_expressions.h"
#include "engine/variables/run_values.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

template <typename T>
using NumberedItems = std::map<uint16_t, T> RunValues::*;

template <typename T>
std::optional<T> getItem(NumberedItems<T> items, uint16_t number) {
    if (!runValues()) return std::nullopt;
    const std::map<uint16_t, T>& all = runValues()->*items;
    const auto item = all.find(number);
    return item == all.end() ? std::nullopt : std::optional<T>(item->second);
}

template <typename T>
void putItem(NumberedItems<T> items, uint16_t number, T item) {
    // Number 0 is refused, so nothing can be stored for an icon whose number is 0.
    if (runValues() && number != 0) (runValues()->*items)[number] = std::move(item);
}

std::optional<std::string> answerGiven(IconId interaction, IconId response) {
    switch (iconGetInfo(interaction, sel::kQuestionType)) {
    case QuestionType::FillIn: return exEntryTextGet(interaction);
    case QuestionType::MultipleChoice:
    case QuestionType::FromSlot:
        // A response that does not belong to this interaction falls through to no answer.
        if (iconParent(response) == interaction) return std::to_string(iconPosition(response));
    }
    return std::nullopt;
}

bool isScriptArrayIndex(int index) { return index >= 0 && index <= kLastScriptArrayIndex; }

}  // namespace

std::optional<std::string> exEntryTextGet(IconId interaction) {
    return getItem(&RunValues::entryTexts, interaction.number());
}

void exEntryTextSet(IconId interaction, std::string_view text) {
    putItem(&RunValues::entryTexts, interaction.number(), std::string(text));
    // Raised after the text is stored, so that whoever reacts reads the new one.
    exRaiseEvent(RuntimeEvent::EntryText, interaction);
}

std::string exStudentResponseGet(IconId interaction) {
    return getItem(&RunValues::studentResponses, interaction.number()).value_or("");
}

// After "a", a further answer of "3" makes the text "a,3". Without an answer the text stays as it
// was.
void exStudentResponseAdd(IconId interaction, IconId matchedResponse) {
    const std::optional<std::string> answer = answerGiven(interaction, matchedResponse);
    if (!answer) return;
    const std::string earlier = exStudentResponseGet(interaction);
    putItem(&RunValues::studentResponses, interaction.number(),
            earlier.empty() ? *answer : earlier + "," + *answer);
}

void exStudentResponseClear(IconId interaction) {
    // Stores an empty text, which the next addition treats like none at all, so no leading comma
    // appears.
    putItem(&RunValues::studentResponses, interaction.number(), std::string());
}

std::optional<Value> exVarSlotGet(IconId icon) { return getItem(&RunValues::eventValues, icon.number()); }
void exVarSlotPut(IconId icon, const Value& value) { putItem(&RunValues::eventValues, icon.number(), value); }

std::optional<Value> exArrayGet(IconId icon) { return getItem(&RunValues::prerollValues, icon.number()); }
void exArraySet(IconId icon, const Value& value) { putItem(&RunValues::prerollValues, icon.number(), value); }

Value exScriptArrayGet(int index) {
    // Shifted by one because putItem refuses number 0: indexes 0 to 2500 are kept under 1 to 2501.
    return isScriptArrayIndex(index) ? getItem(&RunValues::scriptArray, index + 1).value_or(Value())
                                     : Value();
}

bool exScriptArraySet(int index, const Value& value) {
    if (isScriptArrayIndex(index)) putItem(&RunValues::scriptArray, index + 1, value);
    // The answer depends on the range alone, also when no run is there to take the value.
    return isScriptArrayIndex(index);
}

}  // namespace loom
