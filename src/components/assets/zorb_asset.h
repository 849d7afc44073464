#pragma once

// The host's hold on one asset of a sprite plug-in: whether its media and properties are loaded and
// changed, its default rectangle, and the sprite instances it made. A Sprite icon's node derives from it
// and says where the properties and media are stored.

#include <courseloom/plugin.h>
#include <algorithm>

#include <functional>
#include <span>
#include <vector>

#include "components/core/kov_core.h"
#include "core/ids.h"
#include "core/symbols.h"
#include "lang/values/value.h"
#include "platform/base/geometry.h"

namespace loom {

struct AssetType;

/// Where the mouse was, in the presentation window's logical coordinates, and the modifier keys.
struct SpriteEventPlace {
    Point mouse;
};

/// The modifier keys held now, as a sprite's event tells them.
int32_t zorbSpriteModifiers();

class ZorbAsset {
public:
    ZorbAsset() = default;
    ZorbAsset(const ZorbAsset&) = delete;
    ZorbAsset& operator=(const ZorbAsset&) = delete;
    /// Frees media and properties that are loaded and releases the asset.
    virtual ~ZorbAsset();

    /// Makes the type's asset and hands it the host's callback object.
    KovResult create(const AssetType& type);
    KovResult attach(KovPtr<KovAsset> asset, int32_t caps);
    void destroyAsset();

    KovAsset* asset() const { return asset_.get(); }
    int32_t caps() const { return caps_; }
    uint32_t dirty() const { return dirty_; }
    bool mediaLoaded() const { return mediaLoaded_; }
    bool propsLoaded() const { return propsLoaded_; }

    KovResult getProp(SymbolId name, Value& out);
    KovResult setProp(SymbolId name, const Value& value);
    KovResult call(SymbolId method, std::span<const Value> args, Value& out);

    /// Left, top, right, bottom; asked of the plug-in once until forgotten.
    KovResult bounds(Rect& out);
    void resetBounds() { rectKnown_ = false; }

    KovResult newMedia(int32_t argument);
    KovResult loadMedia();
    KovResult freeMedia();
    KovResult reloadMedia();
    /// Stores changed media, then frees them; media whose store failed stay.
    KovResult flush();
    KovResult saveMedia();
    KovResult loadProps();
    KovResult saveProps();

    KovResult edit();
    KovResult editProps();
    KovResult finishEdit(bool commit);
    KovResult thumbnail(KovGraphics* context, const Rect& rect);
    /// The plug-in's own about box.
    KovResult about();

    /// Marks what changed and tells every sprite instance.
    void changed(uint32_t flags);

    KovResult newSprite(KovPtr<KovSpriteInstance>& out);
    /// 1 when the instance is not one of this asset's.
    KovResult dropSprite(KovSpriteInstance* sprite);
    size_t spriteCount() const { return instances_.size(); }
    bool madeSprite(const void* sprite) const {
        return std::ranges::any_of(instances_, [&](const auto& each) { return each.get() == sprite; });
    }
    void broadcast(int32_t a, int32_t b);

    /// The run-time flag a plug-in sets in its caps.
    void setRuntimeFlag(bool on);

    // What a node of a Sprite icon supplies.
    virtual IconId icon() const { return {}; }
    virtual void touch() {}
    virtual void cacheUpdate() {}
    virtual void addUse() {}
    virtual void dropUse() {}
    virtual void mediaSizeChanged() {}
    virtual KovResult loadPropsFromStorage() { return KOV_OK; }
    virtual KovResult storeProps() { return KOV_OK; }
    virtual KovResult loadMediaFromStorage() { return KOV_OK; }
    virtual KovResult storeMedia() { return KOV_OK; }

protected:
    void clear();

private:
    KovPtr<KovAsset> asset_;
    KovPtr<KovUnknown> callback_;
    int32_t caps_ = 0;
    uint32_t dirty_ = 0;
    bool propsLoaded_ = false;
    bool mediaLoaded_ = false;
    Rect defaultRect_;
    bool rectKnown_ = false;
    std::vector<KovPtr<KovSpriteInstance>> instances_;  ///< Newest first.
};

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

/// Sends an event of the kind to a sprite instance; a drawing event carries a drawing context over the
/// presentation window.
KovResult zorbSpriteEvent(KovSpriteInstance* sprite, int32_t kind, const SpriteEventPlace& place,
                          int32_t* result = nullptr);

/// The wrapper that an interface object of the host's asset callback serves; null when none is set.
ZorbAsset* assetCallbackOwner(const void* interfaceObject);

/// The host's asset callback class, for the start of hosting.
Error assetCallbackRegister();

}  // namespace loom
