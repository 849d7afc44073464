#include "engine/transitions/plugin_transitions.h"

#include <algorithm>

#include "components/core/kov_core.h"
#include "components/host/asset_properties.h"
#include "components/host/draw_surfaces.h"
#include "components/host/host_calls.h"
#include "components/host/sprite_callbacks.h"
#include "components/registry/registrations.h"
#include "components/registry/registry.h"
#include "core/text/strings.h"
#include "engine/presentation/presentation_window.h"
#include "engine/transitions/transition_registry.h"
#include "engine/transitions/transition_timer.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/dc.h"
#include "platform/system/clock.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

/// A transition's name is kept in a field of 32 bytes, and the name that the author sees in one of 64, as an
/// icon stores it.
constexpr size_t kNameField = 32;
constexpr size_t kDisplayNameField = 64;

struct PluginTransitions {
    std::vector<PluginTransition> entries;
    std::vector<KovPtr<KovDictionary>> held;
} plugins;

std::string nameKey(std::string_view name) { return textToUpper(strCopyN(name, kNameField)); }

/// The area is always 1: the rectangle that the plug-in is given is already the one the author chose.
KovTransitionParams paramsOf(const TransitionParams& params) {
    return {params.chunk, params.durationMs, 1, 0, 0};
}

/// What a plug-in reads the new picture from: a copy of it, so that what the plug-in draws there cannot
/// change the picture that the window is to end on, nor what later changes are shown over.
OwnedDc copyOfSource(Dc src) {
    OwnedDc copy(dcBitmap(src).clone());
    setMapping(copy, dcAttributes(src).mapping);
    return copy;
}

bool runActor(KovTransitionActor* actor, Dc dst, Dc src, const Rect& rect, const TransitionParams& given) {
    // Made in this order, they are let go of in the other.
    KovPtr<KovGraphics> source;
    KovPtr<KovGraphics> destination;
    if (kovNewDrawContext(src, {}, source) != KOV_OK ||
        kovNewDrawContext(dst, simGetWindow(), destination) != KOV_OK)
        return false;
    const KovRect area = kovRectOf(rect);
    KovTransitionParams params = paramsOf(given);
    const uint64_t start = tickCount64();
    if (kovCallPlugin([&] {
            return actor->vtbl->Begin(actor, destination.get(), source.get(), &area, &params);
        }) != KOV_OK)
        return false;
    int32_t finished = 0;
    while (!finished && !transUserCancels()) {
        params.elapsedMs = int32_t(tickCount64() - start);
        if (kovCallPlugin([&] {
                return actor->vtbl->Step(actor, destination.get(), source.get(), &area, &params, &finished);
            }) != KOV_OK)
            break;
        if (!finished) clockSleep(1);
    }
    params.elapsedMs = int32_t(tickCount64() - start);
    kovCallPlugin([&] { return actor->vtbl->End(actor, destination.get(), source.get(), &area, &params); });
    return true;
}

}  // namespace

void transPluginsStart() {
    transPluginsStop();
    for (const Registration& reg : kovRegistrationsOf(IID_KovAsset)) {
        if (kovRegInt(reg.reg, regkey::kActorType) != KOV_ACTOR_TYPE_TRANSITION) continue;
        const std::optional<std::string> name = kovRegText(reg.reg, regkey::kSymbol);
        if (!name || name->empty()) continue;
        const std::string file = reg.path.substr(reg.path.find_last_of("\\/") + 1);
        plugins.entries.push_back(
            {strCopyN(*name, kNameField),
             strCopyN(kovRegText(reg.reg, regkey::kDisplayName).value_or(*name), kDisplayNameField),
             kovRegText(reg.reg, regkey::kDisplayCategory).value_or(""), file, reg.reg});
        plugins.held.push_back(KovPtr<KovDictionary>::share(reg.reg));
    }
    // Of names that differ only in case, the one that sorts first by its bytes is kept.
    std::ranges::sort(plugins.entries, [](const PluginTransition& a, const PluginTransition& b) {
        const std::string keyA = nameKey(a.name), keyB = nameKey(b.name);
        return keyA != keyB ? keyA < keyB : a.name < b.name;
    });
    plugins.entries.erase(std::unique(plugins.entries.begin(), plugins.entries.end(),
                                      [](const PluginTransition& a, const PluginTransition& b) {
                                          return nameKey(a.name) == nameKey(b.name);
                                      }),
                          plugins.entries.end());
}

void transPluginsStop() { plugins = {}; }

const std::vector<PluginTransition>& transPlugins() { return plugins.entries; }

std::optional<size_t> transPluginIndex(std::string_view name) {
    const std::string key = nameKey(name);
    for (size_t index = 0; index < plugins.entries.size(); ++index)
        if (nameKey(plugins.entries[index].name) == key) return index;
    return std::nullopt;
}

Transition transPluginId(size_t index) { return Transition(raw(Transition::PlugIn) + 1 + index); }

std::optional<size_t> transPluginIdIndex(Transition id) {
    if (raw(id) <= raw(Transition::PlugIn) ||
        size_t(raw(id) - raw(Transition::PlugIn)) > plugins.entries.size())
        return std::nullopt;
    return size_t(raw(id) - raw(Transition::PlugIn) - 1);
}

TransitionDefaults transPluginDefaults(size_t index) {
    KovDictionary* reg = plugins.entries.at(index).registration;
    TransitionDefaults defaults;
    const int32_t caps = kovRegInt(reg, "transitionCaps").value_or(0);
    if (caps & KOV_TRANSITION_CAP_AREA) {
        defaults.capabilities |= TransitionCapability::OffersWholeWindow;
        defaults.capabilities |= TransitionCapability::OffersChangedArea;
        defaults.params.wholeWindow = kovRegInt(reg, "transitionDefaultArea").value_or(0) == 0;
    }
    if (caps & KOV_TRANSITION_CAP_CHUNK) {
        defaults.capabilities |= TransitionCapability::UsesSmoothness;
        defaults.params.chunk =
            std::clamp(kovRegInt(reg, "transitionDefaultChunkSize").value_or(0), 0, kMaxTransitionChunk);
    }
    if (caps & KOV_TRANSITION_CAP_DURATION) {
        defaults.capabilities |= TransitionCapability::UsesDuration;
        defaults.params.durationMs =
            std::clamp(kovRegInt(reg, "transitionDefaultDuration").value_or(0), 0, kMaxTransitionDurationMs);
    }
    return defaults;
}

Error transStorePlugin(IconId icon, TransitionSlot slot, size_t index, std::optional<Bytes> settings) {
    const std::optional<TransitionPlace> place = transPlaceOf(icon, slot);
    if (!place || index >= plugins.entries.size()) return Error::InvalidArgument;
    const PluginTransition& plugin = plugins.entries[index];
    const TransitionTags tags = transSlotTags(slot);
    const bool sameAsStored =
        transIsPlugIn(transIconTransition(icon, slot)) && transPluginOf(icon, slot) == index;
    if (!settings && !sameAsStored) {
        KovPtr<KovAsset> asset;
        // An asset whose method table cannot be read up to its last routine gives no settings.
        if (kovRegCreateInstance(plugin.registration, &IID_KovAsset, asset.out()) == KOV_OK &&
            KOV_MODULE_METHOD(asset.get(), KovAssetVtbl, DrawThumbnail)) {
            if (Result<Bytes, KovResult> saved = kovSaveAssetProperties(asset.get()))
                settings = std::move(*saved);
        }
    }
    // What the icon named stays whole when the new names or settings do not fit beside its other properties.
    const uint16_t numberBefore = iconGetSetting(icon, place->id);
    const PropertyTag kept[] = {tags.registryName, tags.displayName, tags.settings};
    std::vector<Bytes> before;
    for (const PropertyTag tag : kept) before.push_back(iconPropGet(icon, tag));
    Error error = iconPropSetString(icon, tags.registryName, plugin.name);
    if (!failed(error)) error = iconPropSetString(icon, tags.displayName, plugin.displayName);
    // A slot that named another plug-in keeps none of that one's settings, which this one could not read.
    if (!failed(error) && (settings || !sameAsStored)) {
        error = !settings || settings->empty() ? iconPropDelete(icon, tags.settings)
                                               : iconPropSet(icon, tags.settings, *settings);
    }
    if (failed(error)) {
        for (size_t at = 0; at < before.size(); ++at)
            static_cast<void>(iconPropSet(icon, kept[at], before[at]));
        iconSetSetting(icon, place->id, numberBefore);
        return error;
    }
    iconSetSetting(icon, place->id, raw(Transition::PlugIn));
    return Error::None;
}

bool transRunPlugin(size_t index, Dc dst, Dc src, const Rect& rect, ByteView settings,
                    const TransitionParams& params) {
    if (index >= plugins.entries.size()) return false;
    KovPtr<KovAsset> asset;
    if (kovRegCreateInstance(plugins.entries[index].registration, &IID_KovAsset, asset.out()) != KOV_OK)
        return false;
    // A plug-in whose asset has a method table that cannot be read up to its last routine is not run.
    if (!KOV_MODULE_METHOD(asset.get(), KovAssetVtbl, DrawThumbnail)) return false;
    if (!settings.empty() && kovLoadAssetProperties(asset.get(), settings) != KOV_OK) return false;
    const auto newActor = KOV_MODULE_METHOD(asset.get(), KovAssetVtbl, NewSpriteInstance);
    KovPtr<KovUnknown> actor;
    if (!newActor || kovCallPlugin([&] {
                         return newActor(asset.get(), reinterpret_cast<KovUnknown**>(actor.out()));
                     }) != KOV_OK ||
        !actor)
        return false;
    // An actor whose method table cannot be read, or lacks a routine the run calls, is refused, and not
    // released through that table.
    if (!KOV_MODULE_METHOD(actor.get(), KovTransitionActorVtbl, Release) ||
        !KOV_MODULE_METHOD(actor.get(), KovTransitionActorVtbl, Begin) ||
        !KOV_MODULE_METHOD(actor.get(), KovTransitionActorVtbl, Step) ||
        !KOV_MODULE_METHOD(actor.get(), KovTransitionActorVtbl, End)) {
        (void)actor.release();
        return false;
    }
    const bool ran =
        runActor(reinterpret_cast<KovTransitionActor*>(actor.get()), dst, copyOfSource(src), rect, params);
    // Whatever the plug-in drew, and also after Esc, the window ends on the new picture.
    blit(dst, rect, src, rect.topLeft());
    return ran;
}

}  // namespace loom
