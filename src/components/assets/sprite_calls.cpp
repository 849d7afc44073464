// Calls into a sprite plug-in: script values converted for a property or method and released afterwards,
// and events sent to a sprite instance.

#include "components/assets/sprite_calls.h"

#include <algorithm>
#include <vector>

#include "components/host/host_calls.h"
#include "components/host/sprite_callbacks.h"
#include "components/values/kov_values.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/system/clock.h"
#include "platform/windows/cursor.h"
#include "platform/windows/keys.h"
#include "platform/windows/placement.h"

namespace loom {
namespace {

/// The pointer in the presentation window's logical coordinates; the origin without a window.
Point pointerInPresentation() {
    const Window window = screenWindow();
    return window ? screenPointToLogical(screenToClient(window, cursorPosition())) : Point{};
}

/// Whether the value holds the float, text or object of one of the others: a plug-in that answers with an
/// argument itself, or puts one argument into the place of another, hands over what the program owns already.
bool holdsPayloadOf(const KovValue& value, std::span<const KovValue> others) {
    if (value.type == KOV_VALUE_VOID || value.type == KOV_VALUE_INTEGER || value.type == KOV_VALUE_SYMBOL)
        return false;
    return std::ranges::any_of(others, [&](const KovValue& other) {
        return other.type == value.type && other.payload == value.payload;
    });
}

/// Frees what the values hold, each payload once.
void releaseEachOnce(std::span<KovValue> values) {
    for (size_t at = values.size(); at > 0; --at) {
        if (holdsPayloadOf(values[at - 1], values.first(at - 1))) {
            values[at - 1] = {};
        } else {
            kovValueRelease(values[at - 1]);
        }
    }
}

}  // namespace

KovResult kovGetAsValue(Value& out, const KovGetCall& get) {
    KovValue value{};
    const KovResult got = kovCallPlugin([&] { return get(&value); });
    if (got != KOV_OK) {
        out = Value();
        return got;
    }
    return kovToValue(value, out, Ownership::Take);
}

KovResult kovSetFromValue(const Value& value, const KovSetCall& set) {
    Value copy = value;
    KovValue given{};
    const KovResult converted = valueToKov(copy, given);
    if (converted != KOV_OK) return converted;
    const KovResult result = kovCallPlugin([&] { return set(&given); });
    kovValueRelease(given);
    return result;
}

KovResult kovCallWithValues(std::span<const Value> args, Value& out, const KovMethodCall& call) {
    std::vector<Value> copies(args.begin(), args.end());
    std::vector<KovValue> given(args.size() + 1, KovValue{});
    size_t converted = 0;
    KovResult result = KOV_OK;
    for (; converted < copies.size(); ++converted) {
        result = valueToKov(copies[converted], given[converted + 1]);
        if (result != KOV_OK) break;
    }
    KovValue answer{};
    if (result == KOV_OK)
        result = kovCallPlugin([&] { return call(int32_t(given.size()), given.data(), &answer); });
    // The answer is read before the arguments go, and is not freed apart when it is one of them.
    const std::span<KovValue> arguments = std::span(given).subspan(1, converted);
    if (result == KOV_OK)
        result =
            kovToValue(answer, out, holdsPayloadOf(answer, arguments) ? Ownership::Copy : Ownership::Take);
    releaseEachOnce(arguments);
    if (result != KOV_OK) out = Value();
    return result;
}

int32_t zorbSpriteModifiers() {
    int32_t bits = 0;
    if (isKeyDownNow(VirtualKey::Control)) bits += KOV_SPRITE_MOD_CONTROL;
    if (isKeyDownNow(VirtualKey::Shift)) bits += KOV_SPRITE_MOD_SHIFT;
    if (isKeyDownNow(VirtualKey::Alt)) bits += KOV_SPRITE_MOD_ALT;
    return bits;
}

KovResult zorbSpriteEvent(KovSpriteInstance* sprite, int32_t kind, const SpriteEventPlace& place,
                          int32_t* result) {
    if (!sprite) return KOV_E_BAD_ARGUMENT;
    KovSpriteEventRecord event{};
    event.kind = kind;
    const Point mouse = place.mouse.value_or(pointerInPresentation());
    event.mouseV = mouse.y;
    event.mouseH = mouse.x;
    event.ticks = tickCount();
    event.modifiers = zorbSpriteModifiers();
    event.character = place.character;
    event.keyCode = place.keyCode;
    const SpriteHostHooks& hooks = spriteHostHooks();
    const KovSpriteEventMode mode = zorbSpriteMode(hooks.running && hooks.running());
    KovPtr<KovGraphics> context;
    OwnedDc dc;
    if (kind == KOV_SPRITE_EVENT_DRAW) {
        // A sprite is never told to draw without a context to draw on.
        dc = screenGetDC();
        if (const KovResult made = kovNewDrawContext(dc.get(), screenWindow(), context); made != KOV_OK)
            return made;
        event.context = intptr_t(context.get());
    }
    int32_t answer = 0;
    const KovResult sent = kovCallPlugin([&] { return sprite->vtbl->Event(sprite, &event, &mode, &answer); });
    if (result) *result = answer;
    return sent;
}

}  // namespace loom
