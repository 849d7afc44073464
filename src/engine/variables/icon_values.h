#pragma once

// What a run keeps beside its variables: texts and values for each icon, and the scripts' array.

#include <optional>
#include <string>

#include "lang/values/value.h"

namespace loom {

/// What was last typed into the interaction's field; nothing before the first entry.
std::optional<std::string> exEntryTextGet(IconId interaction);
/// Raises `RuntimeEvent::EntryText`.
void exEntryTextSet(IconId interaction, std::string_view text);

/// The answers given so far, joined by commas, as they are reported to a management system.
std::string exStudentResponseGet(IconId interaction);
/// Adds the entry text or the response's position, as the interaction's question type asks.
void exStudentResponseAdd(IconId interaction, IconId matchedResponse);
void exStudentResponseClear(IconId interaction);

/// The icon's `EventLastMatched`; nothing when it has none.
std::optional<Value> exVarSlotGet(IconId icon);
void exVarSlotPut(IconId icon, const Value& value);

/// The icon's `Preroll`; nothing when it has none.
std::optional<Value> exArrayGet(IconId icon);
void exArraySet(IconId icon, const Value& value);

inline constexpr int kLastScriptArrayIndex = 2500;

/// The array of `ArrayGet` and `ArraySet`, from index 0. What is unset or out of range reads as the cleared
/// value; writing out of range answers false.
Value exScriptArrayGet(int index);
bool exScriptArraySet(int index, const Value& value);

}  // namespace loom
