/*
 * Holds one plug-in asset for the host, calls it through its method table, and tracks its media,
 * properties, default rectangle and sprite instances. An asset comes in through create or attach;
 * without one, operations that need it answer KOV_E_WRONG_STATE. Virtual hooks of the derived node
 * read and store the data, while dirty_ says what still has to be stored and mediaLoaded_ and
 * propsLoaded_ say what is loaded. A plug-in call may come back into the same wrapper, so guards
 * mark the work under way: a busy count, movingMedia_, telling_ and broadcasting_. destroyAsset
 * lets go in a fixed order.
 */
#include "components/assets/zorb_asset.h"

#include <algorithm>

#include "components/assets/asset_registry.h"
#include "components/assets/sprite_calls.h"
#include "components/host/asset_properties.h"
#include "components/host/draw_surfaces.h"
#include "components/host/host_calls.h"
#include "components/registry/registrations.h"
#include "platform/base/scope.h"
#include "platform/drawing/image_codec.h"

namespace loom {
namespace {

/// The callback takes its wrapper from the host alone.
void setCallbackOwner(const KovPtr<KovAssetOwner>& owner, ZorbAsset* wrapper) {
    const KovHostLoan loan(wrapper);
    owner->SetOwner(owner.get(), wrapper);
}

}  // namespace

// Virtual calls made from here reach the empty hooks of this class, as the derived part is already
// gone. A node whose own hooks must run has to call destroyAsset in its own destructor; the second
// call then finds no asset and does nothing.
ZorbAsset::~ZorbAsset() { destroyAsset(); }

// Forgets state without asking the plug-in to free anything; destroyAsset makes those calls first.
// The old defaultRect_ may stay, since bounds does not read it while rectKnown_ is false.
void ZorbAsset::clear() {
    asset_.reset();
    callback_.reset();
    caps_ = 0;
    dirty_ = 0;
    propsLoaded_ = mediaLoaded_ = false;
    rectKnown_ = false;
}

// When the registry cannot make an asset, the wrapper keeps what it had, because only attach
// clears it.
KovResult ZorbAsset::create(const AssetType& type) {
    KovPtr<KovAsset> asset;
    const KovResult made = kovRegCreateInstance(type.registration.get(), &IID_KovAsset, asset.out());
    if (made != KOV_OK) return made;
    return attach(std::move(asset), type.caps);
}

// Takes over the caller's reference. The wrapper is emptied before the argument is looked at, so a
// null asset leaves it empty too.
KovResult ZorbAsset::attach(KovPtr<KovAsset> asset, int32_t caps) {
    clear();
    if (!asset) return KOV_E_BAD_ARGUMENT;
    // An asset whose method table cannot be read up to its last routine is refused without being called;
    // one that began without the routines of every interface is not released through that table either.
    if (!KOV_MODULE_METHOD(asset.get(), KovAssetVtbl, QueryInterface) ||
        !KOV_MODULE_METHOD(asset.get(), KovAssetVtbl, DrawThumbnail)) {
        if (!KOV_MODULE_METHOD(asset.get(), KovAssetVtbl, Release)) (void)asset.release();
        return KOV_E_BAD_ARGUMENT;
    }
    KovResult result = KOV_OK;
    KovPtr<KovAssetOwner> owner = kovMake<KovAssetOwner>(CLSID_KovAssetCallback, IID_KovAssetOwner, &result);
    if (!owner) return result;
    // The owner is set before the plug-in learns of the callback, since it may use the callback
    // inside SetCallback itself. asset_ is still null then, so operations that check it answer
    // KOV_E_WRONG_STATE until the asset has been accepted.
    setCallbackOwner(owner, this);
    KovPtr<KovUnknown> callback = owner.query<KovUnknown>(IID_KovAssetChanges2);
    if (!callback) return KOV_E_MISSING_INTERFACE;
    KovAsset* raw = asset.get();
    result = kovCallPlugin([&] { return raw->vtbl->SetCallback(raw, callback.get()); });
    if (result != KOV_OK) {
        // The callback may outlive us in the plug-in's hands; it must not reach a wrapper that is gone.
        setCallbackOwner(owner, nullptr);
        return result;
    }
    asset_ = std::move(asset);
    // Kept so that destroyAsset can get back to SetOwner and cut the link to this wrapper.
    callback_ = owner.query<KovUnknown>(IID_KovAssetOwner);
    caps_ = caps;
    return KOV_OK;
}

// Changes not yet stored are dropped with dirty_; a caller that wants them kept saves first.
// asset_ stays set until the final clear, because freeMedia and the calls below still need it.
void ZorbAsset::destroyAsset() {
    if (!asset_) return;
    // The instances leave the list before they are let go of, since each may call back as it goes.
    std::vector<KovPtr<KovSpriteInstance>> leaving = std::move(instances_);
    instances_.clear();
    // The instances are released here, while the asset still has its media and properties.
    leaving.clear();
    if (mediaLoaded_) freeMedia();
    if (propsLoaded_) {
        KovAsset* raw = asset_.get();
        kovCallPlugin([&] { return raw->vtbl->FreeProperties(raw); });
        propsLoaded_ = false;
    }
    // The callback loses its owner before the plug-in is told to give it up, so a plug-in that
    // calls back during SetCallback, or keeps a reference afterwards, no longer reaches this
    // wrapper.
    if (KovPtr<KovAssetOwner> owner = callback_.query<KovAssetOwner>(IID_KovAssetOwner))
        setCallbackOwner(owner, nullptr);
    KovAsset* raw = asset_.get();
    kovCallPlugin([&] { return raw->vtbl->SetCallback(raw, nullptr); });
    clear();
}

// Busy is a count and not a flag because operations nest: edit calls loadMedia, and the count goes
// 1, 2, 1, 0, so busy() stays true until the outermost one returns.
KovResult ZorbAsset::getProp(SymbolId name, Value& out) {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    touch();
    KovAsset* raw = asset_.get();
    return kovGetAsValue(
        out, [&](KovValue* value) { return raw->vtbl->GetProperty(raw, kovSymbolOf(name), value); });
}

KovResult ZorbAsset::setProp(SymbolId name, const Value& value) {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    touch();
    KovAsset* raw = asset_.get();
    return kovSetFromValue(
        value, [&](const KovValue* given) { return raw->vtbl->SetProperty(raw, kovSymbolOf(name), given); });
}

KovResult ZorbAsset::call(SymbolId method, std::span<const Value> args, Value& out) {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    touch();
    KovAsset* raw = asset_.get();
    return kovCallWithValues(args, out, [&](int32_t count, KovValue* given, KovValue* answer) {
        return raw->vtbl->CallMethod(raw, kovSymbolOf(method), count, given, answer);
    });
}

KovResult ZorbAsset::bounds(Rect& out) {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    // Only a rectangle that passed the checks is remembered. After a failure rectKnown_ stays
    // false, out is untouched, and the next call asks the plug-in again.
    if (!rectKnown_) {
        KovRect rect{};
        KovAsset* raw = asset_.get();
        const KovResult asked = kovCallPlugin([&] { return raw->vtbl->DefaultRect(raw, &rect); });
        if (asked != KOV_OK) return asked;
        // A display's edges are 16-bit: a rectangle turned over, or longer on a side than they reach, is
        // refused, and one that fits is moved the least that keeps it within them.
        const int64_t width = int64_t(rect.right) - rect.left;
        // Widened before subtracting, like the width: a bottom of 2000000000 and a top of
        // -2000000000 give 4000000000, which 32 bits would wrap to a negative number.
        const int64_t height = int64_t(rect.bottom) - rect.top;
        if (width < 0 || height < 0 || width > kLongestPictureSide || height > kLongestPictureSide)
            return KOV_E_WRONG_SIZE;
        // The casts to int lose nothing, as both lengths were just found to lie between 0 and
        // kLongestPictureSide. A side of 0 is accepted.
        defaultRect_ = rectWithinCoordinates({rect.left, rect.top}, {int(width), int(height)});
        rectKnown_ = true;
    }
    out = defaultRect_;
    return KOV_OK;
}

KovResult ZorbAsset::newMedia(int32_t argument) {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    // New media may bring another default rectangle, so the remembered one is not used again.
    resetBounds();
    KovAsset* raw = asset_.get();
    KovResult result = kovCallPlugin([&] { return raw->vtbl->NewMedia(raw, argument); });
    if (result == KOV_OK) {
        propsLoaded_ = mediaLoaded_ = true;
        // Both flags are set because saveProps and saveMedia return at once when theirs is clear.
        // If storing the properties fails, the media are not tried and both flags stay set, so a
        // later save can still store them.
        dirty_ = KOV_ASSET_CHANGED_MEDIA | KOV_ASSET_CHANGED_PROPERTIES;
        result = saveProps();
        if (result == KOV_OK) result = saveMedia();
    }
    mediaSizeChanged();
    return result;
}

KovResult ZorbAsset::loadMedia() {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    if (mediaLoaded_) return KOV_OK;
    const MovingMedia moving(*this);
    const KovResult loaded = loadMediaFromStorage();
    if (loaded != KOV_OK) return loaded;
    // Set before the hooks run, so that they see the media as loaded; a failed read returned
    // earlier and left the flag false.
    mediaLoaded_ = true;
    cacheUpdate();
    mediaSizeChanged();
    return KOV_OK;
}

KovResult ZorbAsset::freeMedia() {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    const MovingMedia moving(*this);
    // Cleared before the plug-in is called, so the media count as unloaded even when FreeMedia
    // fails. A media change not yet stored keeps its flag in dirty_, but nothing is stored here;
    // flush does that first.
    mediaLoaded_ = false;
    cacheUpdate();
    mediaSizeChanged();
    KovAsset* raw = asset_.get();
    return kovCallPlugin([&] { return raw->vtbl->FreeMedia(raw); });
}

KovResult ZorbAsset::reloadMedia() {
    const Busy inCall(*this);
    // An asset that asks for its media again while they are read, written, let go of or measured would be
    // asked to read them again without end.
    if (movingMedia_) return KOV_E_WRONG_STATE;
    const MovingMedia moving(*this);
    // Without this loadMedia would find the media loaded and return without reading. Its own
    // MovingMedia finds movingMedia_ already true and puts true back, so a nested reload or flush
    // is refused until this call ends.
    mediaLoaded_ = false;
    const KovResult loaded = loadMedia();
    // Media that could not be read again are unloaded, and no longer counted or freed as loaded ones.
    if (loaded != KOV_OK) {
        cacheUpdate();
        mediaSizeChanged();
    }
    return loaded;
}

KovResult ZorbAsset::flush() {
    const Busy inCall(*this);
    // Nor are they stored and let go of meanwhile.
    if (movingMedia_) return KOV_E_WRONG_STATE;
    const MovingMedia moving(*this);
    // Unchanged media count as saved, so they go straight on to being freed.
    const KovResult saved = saveMedia();
    if (saved != KOV_OK) return saved;
    return freeMedia();
}

KovResult ZorbAsset::saveMedia() {
    const Busy inCall(*this);
    // clear sets dirty_ to 0, so a freshly emptied wrapper succeeds here without a check for the
    // asset.
    if (!(dirty_ & KOV_ASSET_CHANGED_MEDIA)) return KOV_OK;
    const MovingMedia moving(*this);
    const KovResult stored = storeMedia();
    if (stored != KOV_OK) return stored;
    // Only the media bit goes; a pending property change keeps its own. When the store fails this
    // line is not reached, and the next save tries again.
    dirty_ &= ~uint32_t(KOV_ASSET_CHANGED_MEDIA);
    cacheUpdate();
    return KOV_OK;
}

KovResult ZorbAsset::loadProps() {
    const Busy inCall(*this);
    if (propsLoaded_) return KOV_OK;
    const KovResult loaded = loadPropsFromStorage();
    if (loaded != KOV_OK) return loaded;
    propsLoaded_ = true;
    // What the plug-in holds now came from storage, so there is nothing to write back.
    dirty_ &= ~uint32_t(KOV_ASSET_CHANGED_PROPERTIES);
    return KOV_OK;
}

KovResult ZorbAsset::saveProps() {
    const Busy inCall(*this);
    if (!(dirty_ & KOV_ASSET_CHANGED_PROPERTIES)) return KOV_OK;
    const KovResult stored = storeProps();
    if (stored != KOV_OK) return stored;
    dirty_ &= ~uint32_t(KOV_ASSET_CHANGED_PROPERTIES);
    return KOV_OK;
}

KovResult ZorbAsset::edit() {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    // The use spans loading, the editor and the report of changes, and is dropped whether or not
    // they succeed.
    addUse();
    KovResult result = loadMedia();
    // Starts at 0 so that a plug-in that reports nothing marks nothing as changed.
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
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    addUse();
    KovResult result = caps_ & KOV_SPRITE_CAP_MEDIA_FOR_PROPERTIES ? loadMedia() : KOV_OK;
    if (result == KOV_OK) {
        KovAsset* raw = asset_.get();
        result = kovCallPlugin([&] { return raw->vtbl->BeginPropertyEdit(raw); });
    }
    // On success the use is kept past this call, for as long as the property edit is open, and
    // finishEdit drops it. Each successful editProps therefore needs exactly one finishEdit.
    if (result != KOV_OK) dropUse();
    return result;
}

KovResult ZorbAsset::finishEdit(bool commit) {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    int32_t changes = 0;
    KovAsset* raw = asset_.get();
    const KovResult result =
        kovCallPlugin([&] { return raw->vtbl->EndPropertyEdit(raw, commit ? 1 : 0, &changes); });
    // Changes reported for a cancelled edit are ignored. The use is dropped below even when the
    // plug-in fails to end the edit.
    if (result == KOV_OK && commit) changed(uint32_t(changes));
    dropUse();
    return result;
}

KovResult ZorbAsset::thumbnail(KovGraphics* context, const Rect& rect) {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    addUse();
    // Media are loaded only for an asset whose caps say that its thumbnail needs them; others are
    // drawn without touching storage.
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
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    KovAsset* raw = asset_.get();
    return kovCallPlugin([&] { return raw->vtbl->ShowAbout(raw); });
}

Result<Bytes, KovResult> ZorbAsset::keptMedia() {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    return kovReadAssetMedia(asset_.get());
}

// Hands the bytes to the asset alone: mediaLoaded_ and dirty_ are not set here, and storeMedia is
// not called.
KovResult ZorbAsset::giveKeptMedia(ByteView media) {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    return kovWriteAssetMedia(asset_.get(), media);
}

void ZorbAsset::changed(uint32_t flags) {
    const Busy inCall(*this);
    // Flags add up until a save clears them. A call made from inside the telling below still gets
    // this far, so its flags and cache update are not lost.
    dirty_ |= flags;
    cacheUpdate();
    if (flags & KOV_ASSET_CHANGED_MEDIA) mediaSizeChanged();
    // An instance that marks a change as it hears of one would otherwise be told again without end.
    if (telling_) return;
    telling_ = true;
    const ScopeExit told([this] { telling_ = false; });
    // The loop walks a copy because an event may add or drop instances, which would upset
    // iteration over instances_ itself. With C, B and A held, if C drops B while being told,
    // madeSprite fails for B, and A is told next.
    for (const KovPtr<KovSpriteInstance>& sprite : heldSprites())
        if (madeSprite(sprite.get())) zorbSpriteEvent(sprite.get(), KOV_SPRITE_EVENT_ASSET_CHANGED, {});
}

std::vector<KovPtr<KovSpriteInstance>> ZorbAsset::heldSprites() const {
    std::vector<KovPtr<KovSpriteInstance>> held;
    held.reserve(instances_.size());
    for (const KovPtr<KovSpriteInstance>& sprite : instances_)
        held.push_back(KovPtr<KovSpriteInstance>::share(sprite.get()));
    return held;
}

KovResult ZorbAsset::newSprite(KovPtr<KovSpriteInstance>& out) {
    const Busy inCall(*this);
    if (!asset_) return KOV_E_WRONG_STATE;
    // On success this use lasts as long as the instance is listed, and dropSprite gives it back;
    // on failure it is dropped below.
    addUse();
    KovResult result = loadMedia();
    KovPtr<KovSpriteInstance> sprite;
    if (result == KOV_OK) {
        KovAsset* raw = asset_.get();
        result = kovCallPlugin(
            [&] { return raw->vtbl->NewSpriteInstance(raw, reinterpret_cast<KovUnknown**>(sprite.out())); });
    }
    // A plug-in that reports success but hands out no instance is treated as having failed.
    if (result == KOV_OK && !sprite) result = KOV_E_OUT_OF_MEMORY;
    // An instance whose method table cannot be read up to its last routine is refused, and not released
    // through that table.
    if (result == KOV_OK && (!KOV_MODULE_METHOD(sprite.get(), KovSpriteInstanceVtbl, QueryInterface) ||
                             !KOV_MODULE_METHOD(sprite.get(), KovSpriteInstanceVtbl, Release) ||
                             !KOV_MODULE_METHOD(sprite.get(), KovSpriteInstanceVtbl, Event))) {
        (void)sprite.release();
        result = KOV_E_BAD_ARGUMENT;
    }
    if (result != KOV_OK) {
        dropUse();
        return result;
    }
    // The list takes a reference of its own and the caller gets the original, so an instance
    // dropped from the list lives on while the caller holds it.
    instances_.insert(instances_.begin(), KovPtr<KovSpriteInstance>::share(sprite.get()));
    out = std::move(sprite);
    return KOV_OK;
}

KovResult ZorbAsset::dropSprite(KovSpriteInstance* sprite) {
    const auto at = std::find_if(instances_.begin(), instances_.end(),
                                 [&](const KovPtr<KovSpriteInstance>& held) { return held.get() == sprite; });
    if (at == instances_.end()) return KovResult(1);
    // Moved out and erased before its release, since the release may run plug-in code that comes
    // back here; by then the list is whole again and no longer counts the instance. The use from
    // newSprite is dropped last.
    KovPtr<KovSpriteInstance> leaving = std::move(*at);
    instances_.erase(at);
    leaving.reset();
    dropUse();
    return KOV_OK;
}

bool ZorbAsset::broadcast(int32_t a, int32_t b) {
    const Busy inCall(*this);
    if (broadcasting_) return false;
    // Separate from telling_, so a broadcast may start while a change is being told, and the other
    // way round.
    broadcasting_ = true;
    const ScopeExit done([this] { broadcasting_ = false; });
    for (const KovPtr<KovSpriteInstance>& sprite : heldSprites()) {
        if (!madeSprite(sprite.get())) continue;
        KovSpriteInstance* raw = sprite.get();
        // The answer is ignored, so an instance that fails does not keep the rest from being told.
        kovCallPlugin([&] { return raw->vtbl->Broadcast(raw, a, b); });
    }
    return true;
}

// Changes that one bit and leaves the other caps alone. attach overwrites caps_, so a flag set
// before it is lost.
void ZorbAsset::setRuntimeFlag(bool on) {
    caps_ = on ? caps_ | KOV_SPRITE_CAP_RUNTIME_FLAG : caps_ & ~KOV_SPRITE_CAP_RUNTIME_FLAG;
}

}  // namespace loom
