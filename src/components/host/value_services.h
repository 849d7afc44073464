/*
 * Lets plug-ins make, inspect, convert, copy and release component values through addresses that
 * are tested before use. A call enters at a static function of `ValueSlots`, which copies the
 * input into a local and works on that copy, either answering itself or passing on to the free
 * functions declared here. Out arguments are first written through `writeModuleOut`, and later
 * plain stores to the same address rely on that write having succeeded. Where making a result may
 * run short of memory, the work goes through `kovShield`, whose first argument is the answer for
 * that failure.
 */
#pragma once

// The value services of `KovValues` and `KovUtilities`, written once for both tables.

#include <courseloom/plugin.h>

#include <cstring>

#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "components/values/kov_values.h"
#include "core/symbols.h"
#include "core/text/strings.h"
#include "lang/values/lists.h"
#include "platform/base/arithmetic.h"
#include "platform/system/shared_library.h"

namespace loom {

/// The longest text that a string value holds, a block's size less its terminator.
inline constexpr size_t kLongestPluginString = size_t(INT32_MAX) - 1;

/// Turns a plug-in's handle of the instance's table into a string value; the block must hold a text.
KovResult kovValueFromPluginHandle(KovInstance* instance, int32_t handle, KovValue* out);
// This and the rectangle version expect an `out` that the caller has already found writable.
KovResult kovValueFromPointWords(const KovPoint& point, KovValue* out);
KovResult kovValueFromRectWords(const KovRect& rect, KovValue* out);
KovResult kovSymbolFromName(const char* text, KovSymbol* out);
// `size` is the whole buffer, terminator included, so it must be at least 1.
KovResult kovSymbolName(KovSymbol symbol, char* buffer, int32_t size);
/// Copies the text and its terminator into a buffer of `size` bytes, without splitting a character.
KovResult kovStringCopy(const KovValue* value, char* buffer, int32_t size);
// An unreadable value may be passed on as null; this and the rectangle version refuse it.
KovResult kovValueToPointWords(const KovValue* value, KovPoint* out);
KovResult kovValueToRectWords(const KovValue* value, KovRect* out);

/// A value that a plug-in gives, read without trusting its address into `local`; null when it cannot be read.
inline const KovValue* readValue(const KovValue* given, KovValue& local) {
    // Just the bytes of the `KovValue` itself are copied; what its payload may point to is not.
    // Callers assign the result back to their own pointer, so that the plug-in's address is not
    // read again.
    return given && readModuleBytes(given, &local, sizeof local) ? &local : nullptr;
}

/// The same for a value that is changed in place: it must also be writable.
inline bool readWritableValue(KovValue* given, KovValue& local) {
    // Writing back the bytes just read tests the address without changing the value.
    return given && readModuleBytes(given, &local, sizeof local) && writeModuleOut(given, local);
}

// `I` is the interface whose table the slots fill, and it serves only to type the first parameter.
// `fromHandle` alone uses that parameter, to find its instance.
template <typename I>
struct ValueSlots {
    static KovResult symbolFromName(I*, const char* text, KovSymbol* out) {
        return kovSymbolFromName(text, out);
    }
    static KovResult symbolName(I*, KovSymbol symbol, char* buffer, int32_t size) {
        return kovSymbolName(symbol, buffer, size);
    }
    // Unlike the conversions below, a refused value leaves `code` untouched, as no default is
    // stored first.
    static KovResult type(I*, const KovValue* value, int32_t* code) {
        KovValue local{};
        value = readValue(value, local);
        if (!value || !code) return KOV_E_BAD_ARGUMENT;
        return writeModuleOut(code, kovValueType(*value)) ? KOV_OK : KOV_E_BAD_ARGUMENT;
    }
    // The value is read, changed aside and written back, so that one that cannot be written keeps its
    // payload.
    static KovResult duplicate(I*, KovValue* value) {
        KovValue local{};
        if (!readWritableValue(value, local)) return KOV_E_BAD_ARGUMENT;
        return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
            const KovResult made = kovValueDuplicate(local);
            // A failed duplicate is not stored, so the plug-in's value stays as it was.
            if (made == KOV_OK) *value = local;
            return made;
        });
    }
    static KovResult release(I*, KovValue* value) {
        KovValue local{};
        // Releasing null succeeds, whereas `duplicate` refuses null.
        if (!value) return KOV_OK;
        // The write test must come before the release: otherwise an unwritable value would go on
        // naming a payload that has been let go.
        if (!readWritableValue(value, local)) return KOV_E_BAD_ARGUMENT;
        kovValueRelease(local);
        *value = local;
        return KOV_OK;
    }
    // `out` holds 0 whenever the value turns out to be no number. An integer keeps the low 32 bits
    // of its payload, and a float goes through `truncateReal`.
    static KovResult toInt(I*, const KovValue* value, int32_t* out) {
        KovValue local{};
        value = readValue(value, local);
        if (!value || !out || !writeModuleOut(out, int32_t(0))) return KOV_E_BAD_ARGUMENT;
        if (value->type == KOV_VALUE_INTEGER)
            *out = int32_t(value->payload);
        else if (const std::optional<double> real = kovFloatValue(*value))
            *out = truncateReal(*real);
        else
            return KOV_E_NOT_A_NUMBER;
        return KOV_OK;
    }
    // A value of another type stores 0 and is answered with `KOV_E_BAD_ARGUMENT`, the same code as
    // for a bad address.
    static KovResult toSymbol(I*, const KovValue* value, KovSymbol* out) {
        KovValue local{};
        value = readValue(value, local);
        if (!value || !out) return KOV_E_BAD_ARGUMENT;
        const bool symbol = value->type == KOV_VALUE_SYMBOL;
        if (!writeModuleOut(out, symbol ? KovSymbol(value->payload) : KovSymbol(0)))
            return KOV_E_BAD_ARGUMENT;
        return symbol ? KOV_OK : KOV_E_BAD_ARGUMENT;
    }
    // An integer is widened, so 7 gives 7.0. A value that is neither kind leaves 0.0 and answers
    // `KOV_E_BAD_ARGUMENT`, where `toInt` answers `KOV_E_NOT_A_NUMBER`.
    static KovResult toFloat(I*, const KovValue* value, double* out) {
        KovValue local{};
        value = readValue(value, local);
        if (!value || !out || !writeModuleOut(out, 0.0)) return KOV_E_BAD_ARGUMENT;
        if (const std::optional<double> real = kovFloatValue(*value))
            *out = *real;
        else if (value->type == KOV_VALUE_INTEGER)
            *out = double(int32_t(value->payload));
        else
            return KOV_E_BAD_ARGUMENT;
        return KOV_OK;
    }
    static KovResult stringLength(I*, const KovValue* value, int32_t* length) {
        KovValue local{};
        value = readValue(value, local);
        if (!value || !length) return KOV_E_BAD_ARGUMENT;
        const std::optional<std::string_view> text = kovStringText(*value);
        // The length is in bytes. The cast to 32 bits holds because a string value's text is at
        // most `kLongestPluginString` bytes long.
        if (!writeModuleOut(length, text ? int32_t(text->size()) : int32_t(0))) return KOV_E_BAD_ARGUMENT;
        return text ? KOV_OK : KOV_E_NOT_A_STRING;
    }
    static KovResult stringCopy(I*, const KovValue* value, char* buffer, int32_t size) {
        KovValue local{};
        value = readValue(value, local);
        return kovStringCopy(value, buffer, size);
    }
    // Hands out the address of the text itself, not a copy, and null for a value that is no
    // string. No lock is recorded, so `stringUnlock` has nothing to undo and only checks the
    // value.
    static KovResult stringLock(I*, const KovValue* value, const char** text) {
        KovValue local{};
        value = readValue(value, local);
        if (!value || !text) return KOV_E_BAD_ARGUMENT;
        const std::optional<std::string_view> found = kovStringText(*value);
        if (!writeModuleOut(text, found ? found->data() : static_cast<const char*>(nullptr)))
            return KOV_E_BAD_ARGUMENT;
        return found ? KOV_OK : KOV_E_NOT_A_STRING;
    }
    static KovResult stringUnlock(I*, const KovValue* value) {
        KovValue local{};
        value = readValue(value, local);
        // An unreadable value gets the same answer here as one of another type.
        return value && kovStringText(*value) ? KOV_OK : KOV_E_NOT_A_STRING;
    }
    static KovResult toPoint(I*, const KovValue* value, KovPoint* out) {
        KovValue local{};
        value = readValue(value, local);
        return kovValueToPointWords(value, out);
    }
    static KovResult toRect(I*, const KovValue* value, KovRect* out) {
        KovValue local{};
        value = readValue(value, local);
        return kovValueToRectWords(value, out);
    }
    // An integer needs no separate payload, so the finished value is written in one step without
    // clearing `out` first. What `out` held before is overwritten, not released.
    static KovResult fromInt(I*, int32_t integer, KovValue* out) {
        return out && writeModuleOut(out, kovValueFromInt(integer)) ? KOV_OK : KOV_E_BAD_ARGUMENT;
    }
    static KovResult fromSymbol(I*, KovSymbol symbol, KovValue* out) {
        return out && writeModuleOut(out, KovValue{KOV_VALUE_SYMBOL, intptr_t(symbol)}) ? KOV_OK
                                                                                        : KOV_E_BAD_ARGUMENT;
    }
    static KovResult fromFloat(I*, uint32_t low, uint32_t high, KovValue* out) {
        // Nothing is made for an out value that cannot be written.
        if (!out || !writeModuleOut(out, KovValue{})) return KOV_E_BAD_ARGUMENT;
        // The two halves form the 64 bits of the double: low 0 and high 0x3FF00000 give
        // 0x3FF0000000000000, which is 1.0. `high` is widened before the shift, since shifting a
        // 32-bit value by 32 is undefined.
        const std::optional<KovValue> made =
            kovValueFromFloat(std::bit_cast<double>(uint64_t(high) << 32 | low));
        *out = made.value_or(KovValue{});
        return made ? KOV_OK : KOV_E_OUT_OF_MEMORY;
    }
    static KovResult fromString(I*, const char* text, KovValue* out) {
        if (!out || !text || !writeModuleOut(out, KovValue{})) return KOV_E_BAD_ARGUMENT;
        return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
            // A text that leads nowhere readable is refused; one of any length that a string holds is read.
            const std::optional<std::string> read = readModuleText(text, kLongestPluginString);
            // `out` was emptied above, so a refusal here leaves an empty value.
            if (!read) return KOV_E_BAD_ARGUMENT;
            const std::optional<KovValue> made = kovValueFromString(*read);
            *out = made.value_or(KovValue{});
            return made ? KOV_OK : KOV_E_OUT_OF_MEMORY;
        });
    }
    static KovResult fromHandle(I* self, int32_t handle, KovValue* out) {
        // Handles are looked up in the table of the instance that this interface belongs to.
        return kovValueFromPluginHandle(hostInstance(self), handle, out);
    }
    static KovResult fromPoint(I*, const KovPoint* point, KovValue* out) {
        KovPoint words{};
        // The tests run left to right: the point is copied into `words` before `out` is cleared,
        // so overlapping addresses do no harm.
        return point && readModuleBytes(point, &words, sizeof words) && out && writeModuleOut(out, KovValue{})
                   ? kovShield(KOV_E_OUT_OF_MEMORY, [&] { return kovValueFromPointWords(words, out); })
                   : KOV_E_BAD_ARGUMENT;
    }
    static KovResult fromRect(I*, const KovRect* rect, KovValue* out) {
        KovRect words{};
        return rect && readModuleBytes(rect, &words, sizeof words) && out && writeModuleOut(out, KovValue{})
                   ? kovShield(KOV_E_OUT_OF_MEMORY, [&] { return kovValueFromRectWords(words, out); })
                   : KOV_E_BAD_ARGUMENT;
    }
};

// The entries fill a method table by position, so their order must match the table's declaration.
// `duplicate` and `release` have the same signature: swapping them would still compile, and
// plug-ins would then call the wrong one.
#define KOV_VALUE_METHODS(I)                                                                                 \
    ValueSlots<I>::symbolFromName, ValueSlots<I>::symbolName, ValueSlots<I>::type, ValueSlots<I>::duplicate, \
        ValueSlots<I>::release, ValueSlots<I>::toInt, ValueSlots<I>::toSymbol, ValueSlots<I>::toFloat,       \
        ValueSlots<I>::stringLength, ValueSlots<I>::stringCopy, ValueSlots<I>::stringLock,                   \
        ValueSlots<I>::stringUnlock, ValueSlots<I>::toPoint, ValueSlots<I>::toRect, ValueSlots<I>::fromInt,  \
        ValueSlots<I>::fromSymbol, ValueSlots<I>::fromFloat, ValueSlots<I>::fromString,                      \
        ValueSlots<I>::fromHandle, ValueSlots<I>::fromPoint, ValueSlots<I>::fromRect

}  // namespace loom
