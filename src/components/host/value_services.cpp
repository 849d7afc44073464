// KovValues and KovValueCoerce, and the value helpers that KovUtilities shares.
#include "components/host/value_services.h"

#include "components/host/host_services.h"
#include "lang/values/conversion.h"
#include "platform/system/shared_library.h"

namespace loom {

// Zero is stored in the out symbol before the text is looked at, so a failure past that point
// leaves 0 there. That first store also shows that the address can be written, which the plain
// store after interning relies on.
KovResult kovSymbolFromName(const char* text, KovSymbol* out) {
    if (!text || !out || !writeModuleOut(out, KovSymbol(0))) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        // A name that does not begin with an identifier names no symbol; running short of memory throws.
        const std::optional<std::string> name = readModuleText(text);
        if (!name) return KOV_E_BAD_ARGUMENT;
        const SymbolId symbol = symInternIdentifier(*name);
        if (symbol == SymbolId()) return KOV_E_BAD_ARGUMENT;
        *out = KovSymbol(raw(symbol));
        return KOV_OK;
    });
}

// A symbol of 0 has no name and is refused, as is one whose name comes back empty. `size` counts
// the terminator: with a size of 4, at most 3 bytes of the name are copied, and fewer when the cut
// would split a character.
KovResult kovSymbolName(KovSymbol symbol, char* buffer, int32_t size) {
    if (!buffer || size < 1) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_BAD_ARGUMENT, [&] {
        const std::string name = symbol ? symName(SymbolId(uint32_t(symbol))) : std::string();
        if (name.empty()) return KOV_E_BAD_ARGUMENT;
        return kovCopyTextOut(std::string_view(name).substr(0, strFitBytes(name, size_t(size) - 1)), buffer)
                   ? KOV_OK
                   : KOV_E_BAD_ARGUMENT;
    });
}

// The checks run in this order, so a value that is no string is answered with `KOV_E_NOT_A_STRING`
// even when the buffer is bad too.
KovResult kovStringCopy(const KovValue* value, char* buffer, int32_t size) {
    if (!value) return KOV_E_BAD_ARGUMENT;
    const std::optional<std::string_view> text = kovStringText(*value);
    if (!text) return KOV_E_NOT_A_STRING;
    if (!buffer || size < 1) return KOV_E_BAD_ARGUMENT;
    // The size is the whole buffer: the text that fits, then its terminator.
    return kovCopyTextOut(text->substr(0, strFitBytes(*text, size_t(size) - 1)), buffer) ? KOV_OK
                                                                                         : KOV_E_BAD_ARGUMENT;
}

// The out point is zeroed before the type is checked, so a value of another type leaves zeros
// behind. The words go out with y first: a point with x 10 and y 20 is written as {20, 10}.
KovResult kovValueToPointWords(const KovValue* value, KovPoint* out) {
    if (!value || !out || !writeModuleOut(out, KovPoint{})) return KOV_E_BAD_ARGUMENT;
    if (value->type != KOV_VALUE_POINT) return KOV_E_NOT_A_POINT;
    Value script;
    KovValue copy = *value;
    if (kovToValue(copy, script) != KOV_OK) return KOV_E_NOT_A_POINT;
    const std::optional<Point> point = pointValueGet(script);
    if (!point) return KOV_E_NOT_A_POINT;
    *out = {point->y, point->x};
    return KOV_OK;
}

// Works like the point version, but the words go out as top, left, bottom, right, while
// `kovValueFromRectWords` builds the program's rectangle from left, top, right, bottom. Keep the
// two orders apart when changing either.
KovResult kovValueToRectWords(const KovValue* value, KovRect* out) {
    if (!value || !out || !writeModuleOut(out, KovRect{})) return KOV_E_BAD_ARGUMENT;
    if (value->type != KOV_VALUE_RECT) return KOV_E_NOT_A_RECT;
    Value script;
    KovValue copy = *value;
    if (kovToValue(copy, script) != KOV_OK) return KOV_E_NOT_A_RECT;
    const std::optional<Rect> rect = rectValueGet(script);
    if (!rect) return KOV_E_NOT_A_RECT;
    *out = {rect->top, rect->left, rect->bottom, rect->right};
    return KOV_OK;
}

// `out` is dereferenced unchecked, so the caller must have found it writable first, as the
// `fromPoint` slot does.
KovResult kovValueFromPointWords(const KovPoint& point, KovValue* out) {
    Value script = valueNewPoint({point.h, point.v});
    return valueToKov(script, *out, Ownership::Take);
}

KovResult kovValueFromRectWords(const KovRect& rect, KovValue* out) {
    Value script = valueNewRect({rect.left, rect.top, rect.right, rect.bottom});
    return valueToKov(script, *out, Ownership::Take);
}

KovResult kovValueFromPluginHandle(KovInstance* instance, int32_t handle, KovValue* out) {
    // The handle's block is not taken for an out value that cannot be written.
    if (!out || !writeModuleOut(out, KovValue{})) return KOV_E_BAD_ARGUMENT;
    PluginHandleTable& handles = hostFields<HostServicesFields>(instance).handles;
    const MemHandle block = handles.block(handle);
    if (!block) return KOV_E_BAD_ARGUMENT;
    // A block without a terminator is no text.
    const ByteSpan data = memData(block);
    // The search covers no more than the block's own size, so a block of size 0 is refused as
    // well.
    if (std::memchr(data.data(), 0, data.size()) == nullptr) return KOV_E_NOT_A_STRING;
    // The handle leaves the table only once the value exists, so a refusal before that keeps it
    // valid for the plug-in.
    const std::optional<KovValue> made = kovValueOwningText(block);
    if (!made) return KOV_E_OUT_OF_MEMORY;
    (void)handles.take(handle);
    *out = *made;
    return KOV_OK;
}

namespace {

constexpr KovValuesVtbl kValuesMethods = {KOV_HOST_UNKNOWN(KovValues), KOV_VALUE_METHODS(KovValues)};

// The input is copied before the out value is cleared, so the clearing does not disturb it even
// when both name the same address. A refused type code, or a value that `kovToValue` cannot
// convert, leaves an empty value in `out`.
KovResult coerce(KovValueCoerce*, const KovValue* value, int32_t typeCode, KovValue* out) {
    // The plug-in's value and its out value, neither trusted by address.
    KovValue local{};
    value = readValue(value, local);
    if (!value || !out || !writeModuleOut(out, KovValue{})) return KOV_E_BAD_ARGUMENT;
    ValueType target;
    switch (typeCode) {
    case KOV_TYPE_INTEGER: target = ValueType::Integer; break;
    case KOV_TYPE_STRING: target = ValueType::Text; break;
    case KOV_TYPE_FLOAT: target = ValueType::Real; break;
    default: return KOV_E_BAD_ARGUMENT;
    }
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        KovValue copy = *value;
        Value script;
        if (const KovResult converted = kovToValue(copy, script); converted != KOV_OK) return converted;
        Value result = valueConvert(script, target);
        return valueToKov(result, *out, Ownership::Take);
    });
}

constexpr KovValueCoerceVtbl kCoerceMethods = {KOV_HOST_UNKNOWN(KovValueCoerce), coerce};

}  // namespace

KovResult makeValues(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kValuesMethods, out);
}

KovResult makeValueCoerce(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kCoerceMethods, out);
}

}  // namespace loom
