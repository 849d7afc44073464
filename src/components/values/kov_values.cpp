/*
 * Converts between the program's values and the tagged values that plug-ins exchange, and owns
 * what their payloads stand for. Integers and symbols lie in the payload itself; a float is the
 * address of a block, a string a memory handle, and a point, rect or list a token of a table.
 * Blocks and tokens are registered in `tokens` when made and looked up there before use, so a
 * payload that is not registered is refused unread. Each stays until it is given up through
 * `kovValueRelease`, directly or by a conversion that takes ownership.
 */
#include "components/values/kov_values.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>

#include "core/memory.h"
#include "core/text/format.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "platform/base/handle.h"

namespace loom {
namespace {

using ObjectToken = Handle<struct KovObjectTag>;

// A payload has meaning only while its entry is here, so whatever makes a block must register it,
// and whatever frees one must remove it.
struct ValueTokens {
    HandleTable<ObjectToken, Value> objects;
    /// The blocks of the floats that the host made and has not yet freed. A float's payload is an address
    /// that a plug-in hands back, so one that is not among them is no float: it is neither read nor freed.
    std::unordered_set<const double*> floats;
    /// The blocks of the texts that the host made for string values and has not yet freed. A string's payload
    /// is a handle that a plug-in hands back, of the same form as those of every other block of the program
    /// and of the tokens of lists, so one that is not among them is no string: it is neither read nor freed.
    std::unordered_set<uint32_t> strings;
} tokens;

// Relies on the numbering: point, rect, list and property list must fill this range, with no other
// kind between them.
bool isComplex(int32_t type) { return type >= KOV_VALUE_POINT && type <= KOV_VALUE_PROP_LIST; }

ObjectToken tokenOf(const KovValue& value) { return ObjectToken(uint32_t(value.payload)); }

Value* objectOf(const KovValue& value) {
    return isComplex(value.type) ? tokens.objects.find(tokenOf(value)) : nullptr;
}

double* floatOf(const KovValue& value) {
    if (value.type != KOV_VALUE_FLOAT) return nullptr;
    // The address is only compared here; it is read after it has been found in the set.
    auto* block = reinterpret_cast<double*>(value.payload);
    return tokens.floats.contains(block) ? block : nullptr;
}

MemHandle stringOf(const KovValue& value) {
    // Checked before narrowing: a payload of 0x100000005 would otherwise become 5 and could match
    // the handle of another string.
    if (value.type != KOV_VALUE_STRING || uint64_t(value.payload) > UINT32_MAX) return {};
    const uint32_t bits = uint32_t(uint64_t(value.payload));
    return tokens.strings.contains(bits) ? MemHandle(bits) : MemHandle();
}

/// The payload of a string value that owns the block; 0, with the block left to the caller, when it cannot be
/// kept.
intptr_t adoptStringBlock(MemHandle block) {
    if (!block) return 0;
    try {
        tokens.strings.insert(block.bits());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return intptr_t(block.bits());
}

/// A string value of a new block holding the text; 0 when it cannot be had.
intptr_t newStringBlock(std::string_view text) {
    const MemHandle block = strNewHandle(text);
    const intptr_t payload = adoptStringBlock(block);
    // The block was not adopted and still belongs here, so it is freed rather than lost.
    if (!payload) memFree(block);
    return payload;
}

// Returns the block's address as the payload, and 0 on failure, which no block has. A block that
// cannot be registered is freed at once, since no later lookup would find it.
intptr_t newFloatBlock(double real) {
    auto* block = static_cast<double*>(std::malloc(sizeof(double)));
    if (!block) return 0;
    *block = real;
    try {
        tokens.floats.insert(block);
    } catch (const std::bad_alloc&) {
        std::free(block);
        return 0;
    }
    return reinterpret_cast<intptr_t>(block);
}

int32_t complexKind(ValueType type) {
    switch (type) {
    case ValueType::Rect: return KOV_VALUE_RECT;
    case ValueType::Point: return KOV_VALUE_POINT;
    case ValueType::LinearList: return KOV_VALUE_LIST;
    // Property lists and event lists both go out as property lists. The stored value keeps its own
    // type, so an event list converted back is still one.
    default: return KOV_VALUE_PROP_LIST;
    }
}

}  // namespace

// With `Ownership::Take` the source is emptied once its content has been handed over; otherwise it
// stays as it was. The new value in `out` has to be released by whoever ends up holding it.
KovResult valueToKov(Value& value, KovValue& out, Ownership ownership) {
    // Cleared first, so that a failure leaves no old payload in `out`.
    out = {};
    switch (value.type()) {
    case ValueType::Text: {
        const intptr_t block = newStringBlock(value.text());
        if (!block) return KOV_E_OUT_OF_MEMORY;
        out = {KOV_VALUE_STRING, block};
        break;
    }
    case ValueType::Integer: out = kovValueFromInt(value.integer()); break;
    case ValueType::Real: {
        const intptr_t block = newFloatBlock(value.real());
        if (!block) return KOV_E_OUT_OF_MEMORY;
        out = {KOV_VALUE_FLOAT, block};
        break;
    }
    case ValueType::Symbol: out = {KOV_VALUE_SYMBOL, intptr_t(raw(value.symbol()))}; break;
    case ValueType::Rect:
    case ValueType::Point:
    case ValueType::LinearList:
    case ValueType::PropertyList:
    case ValueType::EventList: {
        const int32_t kind = complexKind(value.type());
        const ObjectToken token = ownership == Ownership::Take ? tokens.objects.emplace(std::move(value))
                                                               : tokens.objects.emplace(Value(value));
        if (!token) return KOV_E_OUT_OF_MEMORY;
        out = {kind, intptr_t(token.bits())};
        // Leaves early because taking ownership has already moved the value into the table; the
        // simple kinds are emptied below.
        return KOV_OK;
    }
    // Other types have no form for plug-ins. The value is left untouched, even when ownership was
    // to be taken.
    default: return KOV_E_BAD_ARGUMENT;
    }
    if (ownership == Ownership::Take) value = Value();
    return KOV_OK;
}

// Copies the content out and releases the source only after success: when this fails, the caller
// still holds `value`, even with `Ownership::Take`.
KovResult kovToValue(KovValue& value, Value& out, Ownership ownership) {
    out = Value();
    switch (value.type) {
    case KOV_VALUE_VOID: break;
    case KOV_VALUE_INTEGER: out = Value(int32_t(value.payload)); break;
    case KOV_VALUE_FLOAT: {
        const double* real = floatOf(value);
        if (!real) return KOV_E_BAD_ARGUMENT;
        out = Value(*real);
        break;
    }
    case KOV_VALUE_STRING: {
        const std::optional<std::string_view> text = kovStringText(value);
        if (!text) return KOV_E_BAD_ARGUMENT;
        // A copy is needed because the text is a view into the block, which the release below may
        // free.
        out = Value(std::string(*text));
        break;
    }
    case KOV_VALUE_SYMBOL: out = Value(SymbolId(uint32_t(value.payload))); break;
    // Unknown type numbers end here too and are refused, because `objectOf` finds nothing for
    // them.
    default: {
        Value* object = objectOf(value);
        if (!object) return KOV_E_BAD_ARGUMENT;
        out = *object;
    }
    }
    if (ownership == Ownership::Take) kovValueRelease(value);
    return KOV_OK;
}

// Frees whichever of the three forms the payload is registered as; for integers, symbols and
// unregistered payloads it only clears the value. Other copies of the same value keep the old
// payload, so a group that may share one goes through `kovReleaseEachOnce`.
void kovValueRelease(KovValue& value) {
    if (double* real = floatOf(value)) {
        // Removed from the set before the block is freed, as the pointer may not be used
        // afterwards.
        tokens.floats.erase(real);
        std::free(real);
    }
    if (const MemHandle block = stringOf(value)) {
        tokens.strings.erase(block.bits());
        memFree(block);
    }
    if (isComplex(value.type)) tokens.objects.erase(tokenOf(value));
    // A second release of this same variable then finds nothing to free.
    value = {};
}

bool kovHoldsPayloadOf(const KovValue& value, std::span<const KovValue> others) {
    // These kinds own nothing: two integers of 5 have equal payloads but share no block.
    if (value.type == KOV_VALUE_VOID || value.type == KOV_VALUE_INTEGER || value.type == KOV_VALUE_SYMBOL)
        return false;
    return std::ranges::any_of(others, [&](const KovValue& other) {
        return other.type == value.type && other.payload == value.payload;
    });
}

// Goes from the back and compares each value with those before it, which are still unchanged, so
// the first holder of a payload is the one that releases it. For A, B, A the last A is only
// cleared, then B and the first A are released. Going forward, the first A would already be
// cleared when the last is compared.
void kovReleaseEachOnce(std::span<KovValue> values) {
    for (size_t at = values.size(); at > 0; --at) {
        if (kovHoldsPayloadOf(values[at - 1], values.first(at - 1))) {
            values[at - 1] = {};
        } else {
            kovValueRelease(values[at - 1]);
        }
    }
}

// Gives `value` a block or token of its own in place of the one it shares with the value it was
// copied from. The old payload is not released, since the other holder still owns it. When memory
// runs out, the payload is unchanged and so still shared.
KovResult kovValueDuplicate(KovValue& value) {
    if (const double* real = floatOf(value)) {
        const intptr_t block = newFloatBlock(*real);
        if (!block) return KOV_E_OUT_OF_MEMORY;
        value.payload = block;
    } else if (const MemHandle block = stringOf(value)) {
        const MemHandle copy = memDuplicate(block);
        const intptr_t payload = adoptStringBlock(copy);
        // 0 means that either the copy or its registration failed; in the second case the copy is
        // still ours to free.
        if (!payload) {
            memFree(copy);
            return KOV_E_OUT_OF_MEMORY;
        }
        value.payload = payload;
    } else if (const Value* object = objectOf(value)) {
        const ObjectToken token = tokens.objects.emplace(Value(*object));
        if (!token) return KOV_E_OUT_OF_MEMORY;
        value.payload = intptr_t(token.bits());
    }
    return KOV_OK;
}

// Goes by the type tag alone; the payload is not looked up, so a value already released elsewhere
// still reports its kind.
int32_t kovValueType(const KovValue& value) {
    switch (value.type) {
    case KOV_VALUE_INTEGER: return KOV_TYPE_INTEGER;
    case KOV_VALUE_FLOAT: return KOV_TYPE_FLOAT;
    case KOV_VALUE_STRING: return KOV_TYPE_STRING;
    case KOV_VALUE_SYMBOL: return KOV_TYPE_SYMBOL;
    case KOV_VALUE_POINT: return KOV_TYPE_POINT;
    case KOV_VALUE_RECT: return KOV_TYPE_RECT;
    case KOV_VALUE_LIST: return KOV_TYPE_LIST;
    case KOV_VALUE_PROP_LIST: return KOV_TYPE_PROP_LIST;
    default: return KOV_TYPE_VOID;
    }
}

KovValue kovValueFromInt(int32_t integer) { return {KOV_VALUE_INTEGER, intptr_t(integer)}; }

std::optional<KovValue> kovValueFromFloat(double real) {
    const intptr_t block = newFloatBlock(real);
    if (!block) return std::nullopt;
    return KovValue{KOV_VALUE_FLOAT, block};
}

std::optional<KovValue> kovValueFromString(std::string_view text) {
    const intptr_t block = newStringBlock(text);
    if (!block) return std::nullopt;
    return KovValue{KOV_VALUE_STRING, block};
}

// True while a string value owns the block, which is then freed by releasing that value.
bool kovBlockIsValueText(MemHandle block) { return block && tokens.strings.contains(block.bits()); }

// Takes over the caller's block without copying it. When there is no result, the block still
// belongs to the caller.
std::optional<KovValue> kovValueOwningText(MemHandle block) {
    const intptr_t payload = adoptStringBlock(block);
    if (!payload) return std::nullopt;
    return KovValue{KOV_VALUE_STRING, payload};
}

std::optional<double> kovFloatValue(const KovValue& value) {
    if (const double* real = floatOf(value)) return *real;
    return std::nullopt;
}

// The view points into the block and ends with it, so copy the text before releasing the value.
// Text stops at the first zero byte: a block holding "ab", a zero and "cd" gives "ab".
std::optional<std::string_view> kovStringText(const KovValue& value) {
    const MemHandle block = stringOf(value);
    if (!block) return std::nullopt;
    const ByteSpan data = memData(block);
    if (data.empty()) return std::nullopt;
    return textBeforeNul(data);
}

std::string kovValueToText(const KovValue& value) {
    switch (value.type) {
    case KOV_VALUE_INTEGER: return std::to_string(int32_t(value.payload));
    // The limit of 256 bytes applies to the name, without the "#".
    case KOV_VALUE_SYMBOL: return "#" + symName(SymbolId(uint32_t(value.payload))).substr(0, 256);
    // A string that is not registered shows as an empty pair of quotes.
    case KOV_VALUE_STRING: return "\"" + std::string(kovStringText(value).value_or("")) + "\"";
    case KOV_VALUE_FLOAT:  // Up to eleven decimals.
        if (const std::optional<double> real = kovFloatValue(value)) return valueToText(Value(*real));
        // A float that is not registered falls through to the raw form at the end.
        break;
    default:
        // A list, point or rect that is no longer there shows as nothing, as one that cannot be written does.
        if (isComplex(value.type)) {
            const Value* object = objectOf(value);
            return object ? valueToText(*object) : std::string();
        }
        break;
    }
    // The type number and the low 32 bits of the payload in hexadecimal: a payload of 255 shows as
    // "ff".
    return fmtPrintf("<%ld, %lx>", int32_t(value.type), uint32_t(uint64_t(value.payload)));
}

// Points at the stored value itself, so a change made through it is seen by everyone who holds the
// token. It must not be used once the token is released.
Value* kovValueObject(const KovValue& value) { return objectOf(value); }

// Counts points, rects and lists only; blocks of floats and strings are not included.
size_t kovLiveValueTokens() { return tokens.objects.size(); }

}  // namespace loom
