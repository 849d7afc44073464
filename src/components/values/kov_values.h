#pragma once

// Values that cross a component interface, and their conversion to the calculation language's values.
// A `KovValue` owns its payload: the float block, the string block, or one token of a list, point or
// rectangle, which holds a reference to the language's object.

#include <courseloom/plugin.h>

#include <optional>
#include <span>
#include <string>

#include "core/memory.h"
#include "lang/values/value.h"

namespace loom {

enum class Ownership : uint8_t { Copy, Take };

/// A script value as a component value. `KOV_E_BAD_ARGUMENT` for a variable reference. With `Take` the
/// script value is left cleared.
KovResult valueToKov(Value& value, KovValue& out, Ownership ownership = Ownership::Copy);
/// A component value as a script value. With `Take` the component value is left void.
KovResult kovToValue(KovValue& value, Value& out, Ownership ownership = Ownership::Copy);

/// Frees the payload; the value becomes void.
void kovValueRelease(KovValue& value);
/// Whether the value holds the float, text or object of one of the others: a plug-in that answers with an
/// argument itself, or puts one argument into the place of another, hands over what the program owns already.
bool kovHoldsPayloadOf(const KovValue& value, std::span<const KovValue> others);
/// Whether the block is the text of a string value that has not been released: the value owns it.
bool kovBlockIsValueText(MemHandle block);
/// Frees what the values hold, each payload once; they all become void.
void kovReleaseEachOnce(std::span<KovValue> values);
/// Makes the value independent of the one it was copied from.
KovResult kovValueDuplicate(KovValue& value);
int32_t kovValueType(const KovValue& value);

KovValue kovValueFromInt(int32_t integer);
std::optional<KovValue> kovValueFromFloat(double real);
std::optional<KovValue> kovValueFromString(std::string_view text);
/// A string value that takes over a block holding a text; none, with the block left to the caller, when it
/// cannot.
std::optional<KovValue> kovValueOwningText(MemHandle block);
/// The number of a float value; none for another type, or for a float that a module gave without its block.
std::optional<double> kovFloatValue(const KovValue& value);
/// The text of a string value; none for another type.
std::optional<std::string_view> kovStringText(const KovValue& value);

/// The text form of the program's formatter.
std::string kovValueToText(const KovValue& value);

/// The language's list, point or rectangle that a value of type 5 to 8 holds; null for another.
Value* kovValueObject(const KovValue& value);

/// Tokens of lists, points and rectangles alive now.
size_t kovLiveValueTokens();

}  // namespace loom
