#include "components/assets/zorb_asset.h"

#include <algorithm>

#include "components/assets/asset_icon.h"
#include "components/assets/asset_media_link.h"
#include "components/assets/asset_registry.h"
#include "components/host/asset_properties.h"
#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "components/host/sprite_callbacks.h"
#include "components/registry/registrations.h"
#include "components/values/kov_values.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/system/clock.h"
#include "platform/windows/keys.h"

namespace loom {
namespace {

constexpr int32_t kOneWord = 1;

KovRect kovRectOf(const Rect& rect) { return {rect.top, rect.left, rect.bottom, rect.right}; }

// The asset callback object: the plug-in's calls become operations of its wrapper.
struct CallbackFields {
    ZorbAsset* owner = nullptr;
};

ZorbAsset* ownerOf(const void* self) { return hostFields<CallbackFields>(self).owner; }

template <typename Body>
KovResult withOwner(const void* self, Body body) {
    ZorbAsset* owner = ownerOf(self);
    if (!owner) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_WRONG_STATE, [&] { return body(*owner); });
}

template <typename I>
struct Changes {
    static KovResult getFlags(I* self, int32_t* flags) {
        if (!flags) return KOV_E_BAD_ARGUMENT;
        return withOwner(self, [&](ZorbAsset& owner) {
            *flags = int32_t(owner.dirty());
            return KOV_OK;
        });
    }
    static KovResult addFlags(I* self, int32_t flags) {
        return withOwner(self, [&](ZorbAsset& owner) {
            owner.changed(uint32_t(flags));
            return KOV_OK;
        });
    }
    static KovResult notify(I* self, int32_t a, int32_t b) {
        return withOwner(self, [&](ZorbAsset& owner) {
            owner.broadcast(a, b);
            return KOV_OK;
        });
    }
    static KovResult forgetRect(I* self) {
        return withOwner(self, [&](ZorbAsset& owner) {
            owner.resetBounds();
            return KOV_OK;
        });
    }
};

KovResult reloadMedia(KovAssetChanges2* self) {
    return withOwner(self, [](ZorbAsset& owner) { return owner.reloadMedia(); });
}
KovResult flushMedia(KovAssetChanges2* self) {
    return withOwner(self, [](ZorbAsset& owner) { return owner.flush(); });
}

KovResult setOwner(KovAssetOwner* self, void* owner) {
    hostFields<CallbackFields>(self).owner = static_cast<ZorbAsset*>(owner);
    return KOV_OK;
}

using C1 = Changes<KovAssetChanges>;
using C2 = Changes<KovAssetChanges2>;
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

constexpr HostInterface kCallbackInterfaces[] = {
    {&IID_KovAssetChanges2, makeHostInterface<kChanges2Methods>},
    {&IID_KovAssetChanges, makeHostInterface<kChangesMethods>},
    {&IID_KovAssetOwner, makeHostInterface<kOwnerMethods>},
    {&IID_KovAssetIcon, makeAssetIconInterface},
    {&IID_KovAssetMediaLink, makeAssetMediaLinkInterface},
};

const HostClass& assetCallbackClass() {
    static const HostClass hostClass{&CLSID_KovAssetCallback, HostFieldsOf<CallbackFields>::size,
                                     HostFieldsOf<CallbackFields>::init, HostFieldsOf<CallbackFields>::term,
                                     kCallbackInterfaces};
    return hostClass;
}

}  // namespace

ZorbAsset* assetCallbackOwner(const void* interfaceObject) { return ownerOf(interfaceObject); }

Error assetCallbackRegister() { return kovAddBuiltinClass(assetCallbackClass()); }

ZorbAsset::~ZorbAsset() { destroyAsset(); }

void ZorbAsset::clear() {
    asset_.reset();
    callback_.reset();
    caps_ = 0;
    dirty_ = 0;
    propsLoaded_ = mediaLoaded_ = false;
    rectKnown_ = false;
}

KovResult ZorbAsset::create(const AssetType& type) {
    KovPtr<KovAsset> asset;
    const KovResult made = kovRegCreateInstance(type.registration.get(), &IID_KovAsset, asset.out());
    if (made != KOV_OK) return made;
    return attach(std::move(asset), type.caps);
}

KovResult ZorbAsset::attach(KovPtr<KovAsset> asset, int32_t caps) {
    clear();
    if (!asset) return KOV_E_BAD_ARGUMENT;
    KovResult result = KOV_OK;
    KovPtr<KovAssetOwner> owner = kovMake<KovAssetOwner>(CLSID_KovAssetCallback, IID_KovAssetOwner, &result);
    if (!owner) return result;
    owner->SetOwner(owner.get(), this);
    KovPtr<KovUnknown> callback = owner.query<KovUnknown>(IID_KovAssetChanges2);
    if (!callback) return KOV_E_MISSING_INTERFACE;
    KovAsset* raw = asset.get();
    result = kovCallPlugin([&] { return raw->vtbl->SetCallback(raw, callback.get()); });
    if (result != KOV_OK) {
        // The callback may outlive us in the plug-in's hands; it must not reach a wrapper that is gone.
        owner->SetOwner(owner.get(), nullptr);
        return result;
    }
    asset_ = std::move(asset);
    callback_ = owner.query<KovUnknown>(IID_KovAssetOwner);
    caps_ = caps;
    return KOV_OK;
}

void ZorbAsset::destroyAsset() {
    if (!asset_) return;
    for (KovPtr<KovSpriteInstance>& sprite : instances_) sprite.reset();
    instances_.clear();
    if (mediaLoaded_) freeMedia();
    if (propsLoaded_) {
        KovAsset* raw = asset_.get();
        kovCallPlugin([&] { return raw->vtbl->FreeProperties(raw); });
        propsLoaded_ = false;
    }
    if (KovPtr<KovAssetOwner> owner = callback_.query<KovAssetOwner>(IID_KovAssetOwner))
        owner->SetOwner(owner.get(), nullptr);
    KovAsset* raw = asset_.get();
    kovCallPlugin([&] { return raw->vtbl->SetCallback(raw, nullptr); });
    clear();
}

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
    while (converted > 0) kovValueRelease(given[converted--]);
    if (result == KOV_OK) result = kovToValue(answer, out, Ownership::Take);
    if (result != KOV_OK) out = Value();
    return result;
}

KovResult ZorbAsset::getProp(SymbolId name, Value& out) {
    if (!asset_) return KOV_E_WRONG_STATE;
    touch();
    KovAsset* raw = asset_.get();
    return kovGetAsValue(
        out, [&](KovValue* value) { return raw->vtbl->GetProperty(raw, kovSymbolOf(name), value); });
}

KovResult ZorbAsset::setProp(SymbolId name, const Value& value) {
    if (!asset_) return KOV_E_WRONG_STATE;
    touch();
    KovAsset* raw = asset_.get();
    return kovSetFromValue(
        value, [&](const KovValue* given) { return raw->vtbl->SetProperty(raw, kovSymbolOf(name), given); });
}

KovResult ZorbAsset::call(SymbolId method, std::span<const Value> args, Value& out) {
    if (!asset_) return KOV_E_WRONG_STATE;
    touch();
    KovAsset* raw = asset_.get();
    return kovCallWithValues(args, out, [&](int32_t count, KovValue* given, KovValue* answer) {
        return raw->vtbl->CallMethod(raw, kovSymbolOf(method), count, given, answer);
    });
}

KovResult ZorbAsset::bounds(Rect& out) {
    if (!asset_) return KOV_E_WRONG_STATE;
    if (!rectKnown_) {
        KovRect rect{};
        KovAsset* raw = asset_.get();
        const KovResult asked = kovCallPlugin([&] { return raw->vtbl->DefaultRect(raw, &rect); });
        if (asked != KOV_OK) return asked;
        defaultRect_ = {int16_t(rect.left), int16_t(rect.top), int16_t(rect.right), int16_t(rect.bottom)};
        rectKnown_ = true;
    }
    out = defaultRect_;
    return KOV_OK;
}

KovResult ZorbAsset::newMedia(int32_t argument) {
    if (!asset_) return KOV_E_WRONG_STATE;
    resetBounds();
    KovAsset* raw = asset_.get();
    KovResult result = kovCallPlugin([&] { return raw->vtbl->NewMedia(raw, argument); });
    if (result == KOV_OK) {
        propsLoaded_ = mediaLoaded_ = true;
        dirty_ = KOV_ASSET_CHANGED_MEDIA | KOV_ASSET_CHANGED_PROPERTIES;
        result = saveProps();
        if (result == KOV_OK) result = saveMedia();
    }
    mediaSizeChanged();
    return result;
}

KovResult ZorbAsset::loadMedia() {
    if (!asset_) return KOV_E_WRONG_STATE;
    if (mediaLoaded_) return KOV_OK;
    const KovResult loaded = loadMediaFromStorage();
    if (loaded != KOV_OK) return loaded;
    mediaLoaded_ = true;
    cacheUpdate();
    mediaSizeChanged();
    return KOV_OK;
}

KovResult ZorbAsset::freeMedia() {
    if (!asset_) return KOV_E_WRONG_STATE;
    mediaLoaded_ = false;
    cacheUpdate();
    mediaSizeChanged();
    KovAsset* raw = asset_.get();
    return kovCallPlugin([&] { return raw->vtbl->FreeMedia(raw); });
}

KovResult ZorbAsset::reloadMedia() {
    mediaLoaded_ = false;
    return loadMedia();
}

KovResult ZorbAsset::flush() {
    const KovResult saved = saveMedia();
    if (saved != KOV_OK) return saved;
    return freeMedia();
}

KovResult ZorbAsset::saveMedia() {
    if (!(dirty_ & KOV_ASSET_CHANGED_MEDIA)) return KOV_OK;
    const KovResult stored = storeMedia();
    if (stored != KOV_OK) return stored;
    dirty_ &= ~uint32_t(KOV_ASSET_CHANGED_MEDIA);
    cacheUpdate();
    return KOV_OK;
}

KovResult ZorbAsset::loadProps() {
    if (propsLoaded_) return KOV_OK;
    const KovResult loaded = loadPropsFromStorage();
    if (loaded != KOV_OK) return loaded;
    propsLoaded_ = true;
    dirty_ &= ~uint32_t(KOV_ASSET_CHANGED_PROPERTIES);
    return KOV_OK;
}

KovResult ZorbAsset::saveProps() {
    if (!(dirty_ & KOV_ASSET_CHANGED_PROPERTIES)) return KOV_OK;
    const KovResult stored = storeProps();
    if (stored != KOV_OK) return stored;
    dirty_ &= ~uint32_t(KOV_ASSET_CHANGED_PROPERTIES);
    return KOV_OK;
}

KovResult ZorbAsset::edit() {
    if (!asset_) return KOV_E_WRONG_STATE;
    addUse();
    KovResult result = loadMedia();
    int32_t changes = 0;
    if (result == KOV_OK) {
        KovAsset* raw = asset_.get();
        result = kovCallPlugin([&] { return raw->vtbl->RunEditor(raw, &changes); });
    }
    if (result == KOV_OK) changed(uint32_t(changes));
    dropUse();
    return result;
}

KovResult ZorbAsset::editProps() {
    if (!asset_) return KOV_E_WRONG_STATE;
    addUse();
    KovResult result = caps_ & KOV_SPRITE_CAP_MEDIA_FOR_PROPERTIES ? loadMedia() : KOV_OK;
    if (result == KOV_OK) {
        KovAsset* raw = asset_.get();
        result = kovCallPlugin([&] { return raw->vtbl->BeginPropertyEdit(raw); });
    }
    if (result != KOV_OK) dropUse();
    return result;
}

KovResult ZorbAsset::finishEdit(bool commit) {
    if (!asset_) return KOV_E_WRONG_STATE;
    int32_t changes = 0;
    KovAsset* raw = asset_.get();
    const KovResult result =
        kovCallPlugin([&] { return raw->vtbl->EndPropertyEdit(raw, commit ? 1 : 0, &changes); });
    if (result == KOV_OK && commit) changed(uint32_t(changes));
    dropUse();
    return result;
}

KovResult ZorbAsset::thumbnail(KovGraphics* context, const Rect& rect) {
    if (!asset_) return KOV_E_WRONG_STATE;
    addUse();
    KovResult result = caps_ & KOV_SPRITE_CAP_MEDIA_FOR_THUMBNAIL ? loadMedia() : KOV_OK;
    if (result == KOV_OK) {
        const KovRect area = kovRectOf(rect);
        KovAsset* raw = asset_.get();
        result = kovCallPlugin([&] { return raw->vtbl->DrawThumbnail(raw, context, &area); });
    }
    dropUse();
    return result;
}

KovResult ZorbAsset::about() {
    if (!asset_) return KOV_E_WRONG_STATE;
    KovAsset* raw = asset_.get();
    return kovCallPlugin([&] { return raw->vtbl->ShowAbout(raw); });
}

void ZorbAsset::changed(uint32_t flags) {
    dirty_ |= flags;
    cacheUpdate();
    if (flags & KOV_ASSET_CHANGED_MEDIA) mediaSizeChanged();
    for (const KovPtr<KovSpriteInstance>& sprite : instances_)
        zorbSpriteEvent(sprite.get(), KOV_SPRITE_EVENT_ASSET_CHANGED, {});
}

KovResult ZorbAsset::newSprite(KovPtr<KovSpriteInstance>& out) {
    if (!asset_) return KOV_E_WRONG_STATE;
    addUse();
    KovResult result = loadMedia();
    KovPtr<KovSpriteInstance> sprite;
    if (result == KOV_OK) {
        KovAsset* raw = asset_.get();
        result = kovCallPlugin(
            [&] { return raw->vtbl->NewSpriteInstance(raw, reinterpret_cast<KovUnknown**>(sprite.out())); });
    }
    if (result == KOV_OK && !sprite) result = KOV_E_OUT_OF_MEMORY;
    if (result != KOV_OK) {
        dropUse();
        return result;
    }
    instances_.insert(instances_.begin(), KovPtr<KovSpriteInstance>::share(sprite.get()));
    out = std::move(sprite);
    return KOV_OK;
}

KovResult ZorbAsset::dropSprite(KovSpriteInstance* sprite) {
    const auto at = std::find_if(instances_.begin(), instances_.end(),
                                 [&](const KovPtr<KovSpriteInstance>& held) { return held.get() == sprite; });
    if (at == instances_.end()) return KovResult(1);
    instances_.erase(at);
    dropUse();
    return KOV_OK;
}

void ZorbAsset::broadcast(int32_t a, int32_t b) {
    for (const KovPtr<KovSpriteInstance>& sprite : instances_) {
        KovSpriteInstance* raw = sprite.get();
        kovCallPlugin([&] { return raw->vtbl->Broadcast(raw, a, b); });
    }
}

void ZorbAsset::setRuntimeFlag(bool on) {
    caps_ = on ? caps_ | KOV_SPRITE_CAP_RUNTIME_FLAG : caps_ & ~KOV_SPRITE_CAP_RUNTIME_FLAG;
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
    event.mouseV = place.mouse.y;
    event.mouseH = place.mouse.x;
    event.ticks = tickCount();
    event.modifiers = zorbSpriteModifiers();
    const SpriteHostHooks& hooks = spriteHostHooks();
    const KovSpriteEventMode mode{hooks.running && hooks.running() ? 1 : 0, kOneWord};
    KovPtr<KovGraphics> context;
    OwnedDc dc;
    if (kind == KOV_SPRITE_EVENT_DRAW) {
        dc = screenGetDC();
        context = kovNewDrawContext(KOV_SURFACE_WINDOW, dc.get());
        event.context = intptr_t(context.get());
    }
    int32_t answer = 0;
    const KovResult sent = kovCallPlugin([&] { return sprite->vtbl->Event(sprite, &event, &mode, &answer); });
    if (result) *result = answer;
    return sent;
}

}  // namespace loom
