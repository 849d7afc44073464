#pragma once

// The host's classes for plug-ins that draw in displays: the sprite callback, which a sprite instance is
// given, and the display object. What they ask of the presentation, the sprite work answers here.

#include <courseloom/plugin.h>

#include <functional>

#include "components/core/kov_core.h"
#include "platform/drawing/dc_handle.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// The presentation's answers for sprites; while one is missing its request fails with
/// `KOV_E_WRONG_STATE`.
struct SpriteHostHooks {
    std::function<KovResult(int32_t object)> redraw;  ///< Redraws a sprite's runtime object.
    std::function<KovResult(int32_t object)> update;  ///< Re-layers, redraws and updates the screen.
    std::function<bool()> running;                    ///< A presentation runs outside authoring.
};

SpriteHostHooks& spriteHostHooks();

/// A new sprite callback (its `KovSpriteHost`) that knows the sprite instance and its runtime object.
KovResult kovNewSpriteCallback(KovUnknown* sprite, int32_t object, KovSpriteHost** out);

/// The host lets go of a sprite instance, which may be freed now: every callback that names it, whoever
/// holds the callback, forgets the sprite and its runtime object, and refuses their requests from then on.
void kovForgetSprite(const void* sprite);

/// A new drawing context over a device context, not owned and locked: a window's (`KOV_SURFACE_WINDOW`,
/// naming the window) when a window is given, else a bitmap's (`KOV_SURFACE_DC`). When it cannot be made,
/// or does not take its setup, the result says why and `out` is empty.
KovResult kovNewDrawContext(Dc dc, Window window, KovPtr<KovGraphics>& out);

/// A new display object (its `KovInvalidate`) for a runtime display object.
KovResult kovNewDisplayObject(int32_t object, KovInvalidate** out);

}  // namespace loom
