/*
 * Brings a new picture from one device context to another, piece by piece over a set time, and
 * sees to it that the whole rectangle has arrived at the end. transRun settles the settings, the
 * area and whether a plug-in draws; a plug-in that cannot run becomes a plain copy through
 * transRunEffect. That one hands the work to timed rectangle copies or to four stipples, and
 * copies the full rectangle itself when they report that they did not finish.
 */
#include "engine/transitions/transition_effects.h"

#include "engine/transitions/effect_plans.h"
#include "engine/transitions/plugin_transitions.h"
#include "engine/transitions/transition_registry.h"
#include "engine/transitions/transition_timer.h"
#include "platform/drawing/blit.h"
#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

/// A quarter of the pixels, half, three quarters, all.
constexpr std::array<Pattern, 4> kStipples{{{0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00},
                                            {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
                                            {0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55},
                                            {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}};

void copyParts(Dc dst, Dc src, const EffectStep& parts) {
    for (const Rect& part : parts) {
        if (!part.empty()) blit(dst, part, src, part.topLeft());
    }
}

bool runPlan(Dc dst, Dc src, const EffectPlan& plan, int durationMs) {
    TransitionTimer timer(durationMs, int(plan.steps.size()));
    copyParts(dst, src, plan.atOnce);
    for (const EffectStep& step : plan.steps) {
        if (!timer.waitForStep()) return false;
        copyParts(dst, src, step);
    }
    // A plan without steps counts as unfinished, so transRunEffect then copies the whole
    // rectangle; a plan's `atOnce` parts alone are not taken as the full picture.
    return !plan.steps.empty();
}

bool runStipples(Dc dst, Dc src, const Rect& rect, int durationMs) {
    const DcSaver saver(dst);
    // The raster operation copies only where the pattern is white, so set bits must show as white.
    // Each later stipple keeps the bits of the one before it and the last has them all, so a full
    // run needs no closing copy.
    setTextColor(dst, kBlack);
    setBackgroundColor(dst, kWhite);
    TransitionTimer timer(durationMs, kStipples.size());
    for (const Pattern& stipple : kStipples) {
        if (!timer.waitForStep()) return false;
        setBrush(dst, Brush::patterned(stipple));
        blit(dst, rect, src, rect.topLeft(), RasterOp::SourceWherePatternWhite);
    }
    return true;
}

}  // namespace

bool transRunEffect(Dc dst, Dc src, const Rect& rect, Transition id, const TransitionParams& params) {
    if (rect.empty()) return true;
    const bool finished =
        id == Transition::Pattern
            ? runStipples(dst, src, rect, params.durationMs)
            : runPlan(dst, src, transPlanEffect(id, rect, params.divisions()), params.durationMs);
    if (!finished) copyParts(dst, src, {rect});
    return finished;
}

bool transRun(Dc dst, Dc src, const Rect& area, const Rect& whole, Transition id, IconId icon,
              TransitionSlot slot) {
    TransitionParams params;
    std::optional<size_t> plugin;
    ByteView settings;
    // That of a file that has been left for this one is carried, since its icon has gone with it.
    const std::optional<CarriedTransition> carried = icon ? std::nullopt : transTakeCarried();
    if (icon) {
        params = transIconParams(icon, slot);
        plugin = transPluginOf(icon, slot);
        settings = iconPropView(icon, transSlotTags(slot).settings);
    } else if (carried) {
        params = carried->params;
        plugin = transPluginIndex(carried->registryName);
        // This is a view into `carried`, which must therefore live until the run is over.
        settings = carried->settings;
        if (transIsPlugIn(id) && !plugin) transLookupOrAdd(carried->plugInName);
    } else {
        id = Transition::None;
    }
    const Rect rect = params.wholeWindow ? whole : area;
    if (transIsPlugIn(id)) {
        // A plug-in run that Esc ended also gives true; only a failure to run falls through to the
        // plain copy.
        if (plugin && transRunPlugin(*plugin, dst, src, rect, settings, params)) return true;
        id = Transition::None;
    }
    return transRunEffect(dst, src, rect, id, params);
}

}  // namespace loom
