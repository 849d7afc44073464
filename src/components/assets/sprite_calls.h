#pragma once

// Calls into a sprite plug-in with the language's values, and the events that a sprite instance is sent.

#include <courseloom/plugin.h>

#include <functional>
#include <optional>
#include <span>

#include "core/symbols.h"
#include "lang/values/value.h"
#include "platform/base/geometry.h"

namespace loom {

/// What an event tells besides its kind: where the mouse was, in the presentation window's logical
/// coordinates (where the pointer is now when not given), and the character and key code of a key event.
struct SpriteEventPlace {
    std::optional<Point> mouse;
    int32_t character = 0;
    int32_t keyCode = 0;
};

/// The modifier keys held now, as a sprite's event tells them.
int32_t zorbSpriteModifiers();

/// The mode pair that goes with a sprite's events and drawings: 1 while a run goes on outside authoring,
/// else 0; then 1.
inline KovSpriteEventMode zorbSpriteMode(bool running) { return {running ? 1 : 0, 1}; }

inline KovSymbol kovSymbolOf(SymbolId symbol) { return KovSymbol(uint32_t(symbol)); }

/// A plug-in's property read, property write or method call with script values: the arguments follow the
/// empty value that stands for the callee, and every converted value is released afterwards. On a failure
/// the out value is empty.
using KovGetCall = std::function<KovResult(KovValue* out)>;
using KovSetCall = std::function<KovResult(const KovValue* value)>;
using KovMethodCall = std::function<KovResult(int32_t count, KovValue* args, KovValue* out)>;
KovResult kovGetAsValue(Value& out, const KovGetCall& get);
KovResult kovSetFromValue(const Value& value, const KovSetCall& set);
KovResult kovCallWithValues(std::span<const Value> args, Value& out, const KovMethodCall& call);

/// Sends an event of the kind to a sprite instance, with the tick count and the modifier keys held; a drawing
/// event carries a drawing context over the presentation window.
KovResult zorbSpriteEvent(KovSpriteInstance* sprite, int32_t kind, const SpriteEventPlace& place,
                          int32_t* result = nullptr);

}  // namespace loom
