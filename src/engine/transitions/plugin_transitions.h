#pragma once

// Transitions that plug-ins provide: those that register the asset interface with "actorType" 2.

#include <optional>
#include <string>
#include <vector>

#include "engine/transitions/transition_settings.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"

#include <courseloom/plugin.h>

namespace loom {

struct PluginTransition {
    std::string name;         ///< "symbolString", by which an icon names it.
    std::string displayName;  ///< "displayNameString", or else the name.
    std::string category;     ///< "displayCategoryString"
    std::string file;         ///< The plug-in's file name.
    KovDictionary* registration = nullptr;
};

/// Gathers them from the plug-in registry, sorted by name; of two with one name the first stays.
void transPluginsStart();
void transPluginsStop();

/// In name order; an entry's position + 1 is its registry index.
const std::vector<PluginTransition>& transPlugins();

/// By the first 31 characters of the name, without regard to case.
std::optional<size_t> transPluginIndex(std::string_view name);

/// Where one must pass as a transition code, it is 255 + its registry index.
Transition transPluginId(size_t index);
/// Nothing for a code that names no installed one.
std::optional<size_t> transPluginIdIndex(Transition id);

/// What it offers and the settings it starts with.
TransitionDefaults transPluginDefaults(size_t index);

/// Makes an icon's slot name plug-in `index`. Without `settings` a slot that named another one takes those
/// that a fresh instance of it writes, or none when it writes none, and one that named it already keeps its
/// own. Fails, leaving the slot as it was, when the names or settings do not fit among the icon's properties.
[[nodiscard]] Error transStorePlugin(IconId icon, TransitionSlot slot, size_t index,
                                     std::optional<Bytes> settings = {});

/// Runs one over `rect` of the window from `src`, with its saved `settings` (none when empty), and ends on
/// exactly the new picture; Esc ends it early. False when it could not run.
bool transRunPlugin(size_t index, Dc dst, Dc src, const Rect& rect, ByteView settings,
                    const TransitionParams& params);

}  // namespace loom
