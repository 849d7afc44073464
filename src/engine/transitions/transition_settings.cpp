/*
 * Works out an icon's transition and its settings, and puts them into words for menus and dialogs.
 * transPlaceOf is the base of the icon functions: it maps an icon's type and slot to the selectors
 * and property tags that the others then read. transIconParams evaluates the stored expressions
 * and fills gaps from transBuiltinDefaults, whose values for the blinds depend on the current
 * content size. Names come from the string table for built-in transitions and from the gathered
 * plug-ins for the rest.
 */
#include "engine/transitions/transition_settings.h"

#include "core/number_text.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/presentation/presentation_window.h"
#include "engine/transitions/plugin_transitions.h"
#include "engine/transitions/transition_registry.h"
#include "platform/system/clock.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

using enum TransitionCapability;

constexpr int kBuiltInCategoryText = 7864;
constexpr int kMissingTransitionText = 7866;
constexpr int kUsualDurationMs = 500;
/// By default a blind has one slat for so many pixels.
constexpr int kSlatPixels = 10;
/// The blinds take a second.
constexpr int kBlindDurationMs = 1000;

constexpr auto kAdjustable = OffersChangedArea | UsesSmoothness | UsesDuration;
constexpr auto kOnChangedArea = kAdjustable | ChangedAreaByDefault;
// This and kOnWholeWindow both offer the two areas; they differ only in which is the default.
constexpr auto kOnEitherArea = kOnChangedArea | OffersWholeWindow;
constexpr auto kOnWholeWindow = kAdjustable | OffersWholeWindow | WholeWindowByDefault;

TransitionDefaults defaults(int chunk, int durationMs, Flags<TransitionCapability> capabilities) {
    // WholeWindowByDefault alone decides the area, so an empty set of flags gives the changed
    // area.
    return {{chunk, durationMs, capabilities.has(WholeWindowByDefault)}, capabilities};
}

/// Ten slats whatever the size: past 1280 pixels the smoothness is below 0, which only the blinds can have.
TransitionDefaults blindDefaults(int side) {
    // divisions() turns this back into side / 10: a side of 480 gives smoothness 80 and 48 slats,
    // and one of 1600 gives -32 and 160 slats.
    return defaults(kMaxTransitionChunk - side / kSlatPixels, kBlindDurationMs, kOnWholeWindow);
}

/// Nothing when it is absent or negative.
std::optional<int> evaluated(IconId icon, PropertyTag tag, double factor, int limit) {
    const double value = exEvalIconReal(icon, tag, -1) * factor;
    // An absent expression counts as -1, which fails this test with either factor. Put this way
    // round, the test also rejects NaN. Values between -1 and 0 pass and are cut to 0, so a
    // smoothness of -0.5 becomes 0.
    if (!(value > -1)) return std::nullopt;
    // The limit is applied before the conversion, so a huge number cannot overflow the int: 45
    // seconds is 45000 and becomes 30000.
    return int(std::min<double>(value, limit));
}

/// The categories of transitions that plug-ins may name, in the words they are listed under.
constexpr std::string_view kStandardCategories[] = {"Cover",  "Dissolve", "Other", "Push",
                                                    "Reveal", "Strips",   "Wipe"};
constexpr std::string_view kUnnamedCategory = "Other";

}  // namespace

const std::string& transBuiltInCategory() { return strLoadText(kBuiltInCategoryText); }

// For example, "wipe" becomes "Wipe", an empty category becomes "Other", and a category that is
// not a standard one is passed on as it was written.
std::string transCategoryShown(std::string_view category) {
    if (category.empty()) return std::string(kUnnamedCategory);
    for (const std::string_view standard : kStandardCategories)
        if (strEqualNoCase(category, standard)) return std::string(standard);
    return std::string(category);
}

TransitionDefaults transBuiltinDefaults(Transition id) {
    using enum Transition;
    switch (id) {
    case ZoomFromPoint:
    case ZoomFromLine: return defaults(73, kUsualDurationMs, kOnChangedArea);
    case SmoothChange: return defaults(0, 0, kOnChangedArea);
    case Spiral: return defaults(112, 2000, kOnEitherArea);
    case BuildUp:
    case BuildDown:
    case BuildToRight:
    case BuildToLeft:
    case IrisIn: return defaults(64, kUsualDurationMs, kOnEitherArea);
    case IrisOut: return defaults(65, kUsualDurationMs, kOnEitherArea);
    // The size is read on each call, so the blinds' defaults follow the content's height or width
    // at that moment.
    case VenetianBlind: return blindDefaults(simContentSize().height);
    case VerticalBlind: return blindDefaults(simContentSize().width);
    case BarnDoorClose:
    case BarnDoorOpen: return defaults(48, kUsualDurationMs, kOnEitherArea);
    case Fade:
    case Mosaic: return defaults(96, kUsualDurationMs, kOnEitherArea);
    // The stipples are a fixed set of four, so smoothness has nothing to act on and only the
    // duration is offered.
    case Pattern: return defaults(0, kUsualDurationMs, kOnEitherArea.without(UsesSmoothness));
    // Ids without a case, such as None and PlugIn, get zeros, no capabilities and the changed
    // area.
    default: return defaults(0, 0, {});
    }
}

std::string transDurationText(const TransitionParams& params) {
    // The division is done in floating point to keep the fraction: 500 ms is shown as 0.50.
    return fmtNumber(params.durationMs / double(kMillisecondsPerSecond),
                     NumberStyle::decimals(2) | NumberStyle::kKeepTrailingZeros);
}

std::string transSmoothnessText(const TransitionParams& params) {
    // The defaults of the blinds can lie below 0 on a large window; -32 is shown as 0.
    return std::to_string(std::clamp(params.chunk, 0, kMaxTransitionChunk));
}

std::vector<NamedTransition> transMenuEntries(TransitionMenu menu) {
    std::vector<NamedTransition> entries;
    for (const CodedName& entry : strCodeListEntries(strLoadText(raw(menu)))) {
        entries.push_back({Transition(entry.code), std::string(entry.name)});
    }
    return entries;
}

// The slot matters only for an Interaction; other types give their one place for either value.
// transSlotTags does go by the slot alone, so pass Main for the other types, or the plug-in names
// would be looked for under the erase tags.
std::optional<TransitionPlace> transPlaceOf(IconId icon, TransitionSlot slot) {
    const auto place = [](IconSelector id, std::optional<IconSelector> wholeWindow, TransitionMenu menu) {
        return TransitionPlace{id, wholeWindow, PropertyTag::TransitionDuration,
                               PropertyTag::TransitionSmoothness, menu};
    };
    switch (iconType(icon)) {
    case IconType::Display:
    case IconType::Sprite:
        return place(sel::kDisplayTransition, sel::kDisplayTransitionWholeWindow, TransitionMenu::Display);
    case IconType::Erase: return place(sel::kEraseTransition, sel::kEraseWholeWindow, TransitionMenu::Erase);
    case IconType::Framework:
        return place(sel::kPageTransition, sel::kPageTransitionWholeWindow, TransitionMenu::Page);
    case IconType::Interaction:
        if (slot == TransitionSlot::Main) {
            return place(sel::kDisplayTransition, sel::kInteractionTransitionWholeWindow,
                         TransitionMenu::Display);
        }
        return TransitionPlace{sel::kInteractionEraseTransition, sel::kInteractionEraseWholeWindow,
                               PropertyTag::EraseTransitionDuration, PropertyTag::EraseTransitionSmoothness,
                               TransitionMenu::Erase};
    default:
        // The top icon is known by its number, not by its type, so it has to be tested after the
        // typed cases.
        if (icon.number() != kTopIconNumber) return std::nullopt;
        return place(sel::kReturnTransition, std::nullopt, TransitionMenu::Display);
    }
}

Transition transIconTransition(IconId icon, TransitionSlot slot) {
    const std::optional<TransitionPlace> place = transPlaceOf(icon, slot);
    return place ? Transition(iconGetSetting(icon, place->id)) : Transition::None;
}

TransitionParams transIconParams(IconId icon, TransitionSlot slot) {
    const std::optional<TransitionPlace> place = transPlaceOf(icon, slot);
    if (!place) return {};
    const auto duration = evaluated(icon, place->duration, kMillisecondsPerSecond, kMaxTransitionDurationMs);
    const auto chunk = evaluated(icon, place->smoothness, 1, kMaxTransitionChunk);
    // The stored choice of area counts only when both expressions give a value. A BarnDoorOpen
    // with a duration of 2 seconds and no smoothness gets 2000 ms, the usual 48 and the usual
    // changed area, whatever its area setting says.
    if (duration && chunk) {
        return {*chunk, *duration, !place->wholeWindow || iconGetSetting(icon, *place->wholeWindow) != 0};
    }
    const TransitionParams usual = transBuiltinDefaults(transIconTransition(icon, slot)).params;
    return {chunk.value_or(usual.chunk), duration.value_or(usual.durationMs), usual.wholeWindow};
}

std::string transIconTransitionName(IconId icon, TransitionSlot slot) {
    const Transition id = transIconTransition(icon, slot);
    if (transIsPlugIn(id)) {
        const std::optional<size_t> plugin = transPluginOf(icon, slot);
        // The name is the one that the installed plug-in registers now, not the display name
        // stored in the icon.
        return plugin ? transPlugins()[*plugin].displayName : strLoadText(kMissingTransitionText);
    }
    const std::optional<TransitionPlace> place = transPlaceOf(icon, slot);
    // The menu belongs to the icon's place, so the same id is looked up in the erase list for an
    // Erase icon and in the page list for a Framework.
    const TransitionMenu menu = place ? place->menu : TransitionMenu::Display;
    return std::string(strCodeListName(raw(menu), 0, raw(id)).value_or(""));
}

}  // namespace loom
