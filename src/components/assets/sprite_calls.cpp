// Calls into a sprite plug-in: script values converted for a property or method and released afterwards,
// and events sent to a sprite instance.

#include "components/assets/sprite_calls.h"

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
            kovToValue(answer, out, kovHoldsPayloadOf(answer, arguments) ? Ownership::Copy : Ownership::Take);
    kovReleaseEachOnce(arguments);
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
