// KovAssetMediaLink: whether an asset's icon takes its media from a linked file or address, and a stream
// over a linked address for the asset to read.
#include "components/assets/asset_media_link.h"

#include "components/assets/zorb_asset.h"
#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "components/media/media_link.h"
#include "components/services/download_stream.h"
#include "platform/base/not_built.h"
#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

constexpr int kOperation5 = 5;

template <typename Body>
KovResult withOwner(const void* self, Body body) {
    ZorbAsset* owner = assetCallbackOwner(self);
    if (!owner) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_WRONG_STATE, [&] { return body(*owner); });
}

KovResult fileSpecsNotBuilt() {
    return kovShield(KOV_E_NOT_IN_AUTHORING,
                     [] { return notBuilt("file specifications of plug-ins"), KOV_E_NOT_IN_AUTHORING; });
}

KovResult copyFileSpec(KovAssetMediaLink*, KovUnknown*, intptr_t, KovUnknown*) noexcept {
    return fileSpecsNotBuilt();
}
KovResult setLinkedFile(KovAssetMediaLink*, KovUnknown* fileSpec) noexcept {
    if (!fileSpec) return KOV_E_BAD_ARGUMENT;
    return fileSpecsNotBuilt();
}
KovResult getLinkedFile(KovAssetMediaLink*, KovUnknown* fileSpec) noexcept {
    if (!fileSpec) return KOV_E_BAD_ARGUMENT;
    return fileSpecsNotBuilt();
}

KovResult callOperation5(KovAssetMediaLink*, KovUnknown* object, intptr_t value) noexcept {
    if (!object) return KOV_E_BAD_ARGUMENT;
    using Call = KovResult (*)(KovUnknown*, intptr_t);
    const auto* slots = reinterpret_cast<const Call*>(object->vtbl);
    return kovCallPlugin([&] { return slots[kOperation5](object, value); });
}

/// Taken off its link, the asset first reads its media once more from there, to keep them.
KovResult setLinked(KovAssetMediaLink* self, int32_t flag) noexcept {
    return withOwner(self, [&](ZorbAsset& owner) {
        if (iconHasMediaLink(owner.icon()) && !flag)
            if (const KovResult reloaded = owner.reloadMedia(); reloaded != KOV_OK) return reloaded;
        return failed(iconSetMediaLinked(owner.icon(), flag != 0)) ? KOV_E_OUT_OF_MEMORY : KOV_OK;
    });
}

KovResult isLinked(KovAssetMediaLink* self) noexcept {
    const ZorbAsset* owner = assetCallbackOwner(self);
    return owner && iconHasMediaLink(owner->icon()) ? 1 : 0;
}

KovResult openLinkedStream(KovAssetMediaLink* self, KovStream** out) noexcept {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    return withOwner(self, [&](ZorbAsset& owner) {
        const MediaLink link(owner.icon(), PropertyTag::MediaFile);
        const std::optional<std::string> path = link.pathText();
        if ((owner.caps() & KOV_SPRITE_CAP_NO_LINKED_MEDIA) || !iconHasMediaLink(owner.icon()) || !path ||
            !link.isUrl())
            return KOV_E_BAD_ARGUMENT;
        return urlOpenStream(path->c_str(), out);
    });
}

KovResult reserved10(KovAssetMediaLink*, intptr_t, intptr_t, intptr_t, intptr_t) noexcept { return KOV_OK; }

KovResult setFlag14(KovAssetMediaLink* self, int32_t flag) noexcept {
    return withOwner(self, [&](ZorbAsset& owner) {
        owner.setRuntimeFlag(flag != 0);
        return KOV_OK;
    });
}

KovResult getFlag14(KovAssetMediaLink* self) noexcept {
    const ZorbAsset* owner = assetCallbackOwner(self);
    return owner && (owner->caps() & KOV_SPRITE_CAP_RUNTIME_FLAG) ? 1 : 0;
}

constexpr KovAssetMediaLinkVtbl kLinkMethods = {KOV_HOST_UNKNOWN(KovAssetMediaLink),
                                                copyFileSpec,
                                                setLinkedFile,
                                                getLinkedFile,
                                                callOperation5,
                                                setLinked,
                                                isLinked,
                                                openLinkedStream,
                                                reserved10,
                                                setFlag14,
                                                getFlag14};

}  // namespace

KovResult makeAssetMediaLinkInterface(KovInstance* instance, void** out) noexcept {
    return makeHostInterface<kLinkMethods>(instance, out);
}

}  // namespace loom
