// The asset callback object that the host hands each asset: the plug-in's calls become operations of the
// asset's wrapper.

#include "components/assets/asset_callback.h"

#include <algorithm>

#include "components/assets/asset_icon.h"
#include "components/assets/asset_media_link.h"
#include "components/assets/zorb_asset.h"
#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "platform/system/shared_library.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

// Kept per callback object. The owner is null until setOwner runs, and until then the operations
// that go through withAssetOwner answer KOV_E_WRONG_STATE.
struct CallbackFields {
    ZorbAsset* owner = nullptr;
};

ZorbAsset* ownerOf(const void* self) { return hostFields<CallbackFields>(self).owner; }

// The methods that both versions of the changes interface share; only the type of `self` differs,
// so each method table gets its own instance.
template <typename I>
struct Changes {
    static KovResult getFlags(I* self, int32_t* flags) {
        if (!flags) return KOV_E_BAD_ARGUMENT;
        // The plug-in's out argument is written without trusting its address.
        return withAssetOwner(self, [&](ZorbAsset& owner) {
            return writeModuleOut(flags, int32_t(owner.dirty())) ? KOV_OK : KOV_E_BAD_ARGUMENT;
        });
    }
    static KovResult addFlags(I* self, int32_t flags) {
        return withAssetOwner(self, [&](ZorbAsset& owner) {
            owner.changed(uint32_t(flags));
            return KOV_OK;
        });
    }
    static KovResult notify(I* self, int32_t a, int32_t b) {
        return withAssetOwner(
            self, [&](ZorbAsset& owner) { return owner.broadcast(a, b) ? KOV_OK : KOV_E_WRONG_STATE; });
    }
    static KovResult forgetRect(I* self) {
        return withAssetOwner(self, [&](ZorbAsset& owner) {
            owner.resetBounds();
            return KOV_OK;
        });
    }
};

// Only the second interface has this and flushMedia; the wrapper's own result is passed on
// unchanged.
KovResult reloadMedia(KovAssetChanges2* self) {
    return withAssetOwner(self, [](ZorbAsset& owner) { return owner.reloadMedia(); });
}
KovResult flushMedia(KovAssetChanges2* self) {
    return withAssetOwner(self, [](ZorbAsset& owner) { return owner.flush(); });
}

KovResult setOwner(KovAssetOwner* self, void* owner) {
    // `owner` arrives untyped, so it must pass kovIsLent before the cast. Only the bare pointer is
    // kept, so the wrapper has to outlive its use here.
    if (!kovIsLent(owner)) return KOV_E_BAD_ARGUMENT;
    hostFields<CallbackFields>(self).owner = static_cast<ZorbAsset*>(owner);
    return KOV_OK;
}

using C1 = Changes<KovAssetChanges>;
using C2 = Changes<KovAssetChanges2>;
// The entries must stand in the order of the table's fields, since a plug-in calls them by
// position.
constexpr KovAssetChangesVtbl kChangesMethods = {KOV_HOST_UNKNOWN(KovAssetChanges), C1::getFlags,
                                                 C1::addFlags, C1::notify, C1::forgetRect};
constexpr KovAssetChanges2Vtbl kChanges2Methods = {KOV_HOST_UNKNOWN(KovAssetChanges2),
                                                   C2::getFlags,
                                                   C2::addFlags,
                                                   C2::notify,
                                                   C2::forgetRect,
                                                   reloadMedia,
                                                   flushMedia};
constexpr KovAssetOwnerVtbl kOwnerMethods = {KOV_HOST_UNKNOWN(KovAssetOwner), setOwner};

// Pairs each interface id with the function that makes the interface. The icon interface is built
// in its own source but finds its wrapper through assetCallbackOwner.
constexpr HostInterface kCallbackInterfaces[] = {
    {&IID_KovAssetChanges, makeHostInterface<kChangesMethods>},
    {&IID_KovAssetChanges2, makeHostInterface<kChanges2Methods>},
    {&IID_KovAssetOwner, makeHostInterface<kOwnerMethods>},
    {&IID_KovAssetIcon, makeAssetIconInterface},
    {&IID_KovAssetMediaLink, makeAssetMediaLinkInterface},
};

const HostClass& assetCallbackClass() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const HostClass hostClass =
        hostClassOf<CallbackFields>(&CLSID_KovAssetCallback, kCallbackInterfaces);
    return hostClass;
}

}  // namespace

// Members are initialised in the order of their declaration, so `holder_` is settled before
// `before_` is read through it. An empty `holder` means that the icon holds the property itself.
AssetIconEdit::AssetIconEdit(IconId icon, PropertyTag tag, IconId holder)
    : icon_(icon),
      holder_(holder ? holder : icon),
      tag_(tag),
      before_(iconPropGet(holder_, tag)),
      wasLinked_(iconHasMediaLink(icon)) {}

AssetIconEdit::~AssetIconEdit() {
    // Either icon may be gone by now, so each is checked before it is read. Property and link are
    // judged apart: the first marks the holder, the second the asset's own icon.
    if (iconIsValid(holder_) && !std::ranges::equal(iconPropView(holder_, tag_), before_))
        iconChanged(holder_);
    if (iconIsValid(icon_) && iconHasMediaLink(icon_) != wasLinked_) iconChanged(icon_);
}

ZorbAsset* assetCallbackOwner(const void* interfaceObject) { return ownerOf(interfaceObject); }

Error assetCallbackRegister() { return kovAddBuiltinClass(assetCallbackClass()); }

}  // namespace loom
