#pragma once

// The host's hold on one asset of a sprite plug-in: whether its media and properties are loaded and
// changed, its default rectangle, and the sprite instances it made. A Sprite icon's node derives from it
// and says where the properties and media are stored.

#include <courseloom/plugin.h>
#include <algorithm>

#include <span>
#include <vector>

#include "components/core/kov_core.h"
#include "core/ids.h"
#include "core/symbols.h"
#include "lang/values/value.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "platform/base/geometry.h"

namespace loom {

struct AssetType;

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
    /// What the asset keeps of its media through its media interface, as a saved run keeps it, and giving it
    /// back; nothing, and success, for an asset without that interface.
    Result<Bytes, KovResult> keptMedia();
    KovResult giveKeptMedia(ByteView media);

    /// Marks what changed and tells every sprite instance. The instances told are those there when it began,
    /// less those dropped meanwhile; each is held while it is told, even when it is dropped in its own call.
    /// Flags marked while the instances are being told are kept, and told by the telling under way.
    void changed(uint32_t flags);

    KovResult newSprite(KovPtr<KovSpriteInstance>& out);
    /// 1 when the instance is not one of this asset's.
    KovResult dropSprite(KovSpriteInstance* sprite);
    size_t spriteCount() const { return instances_.size(); }
    bool madeSprite(const void* sprite) const {
        return std::ranges::any_of(instances_, [&](const auto& each) { return each.get() == sprite; });
    }
    /// Tells the instances as `changed` does; false, with nothing told, when asked from inside a broadcast.
    bool broadcast(int32_t a, int32_t b);

    /// The run-time flag a plug-in sets in its caps.
    void setRuntimeFlag(bool on);

    /// Within one of the operations above, which may reach the piece through the plug-in: the wrapper is
    /// then not to be destroyed until the operation is done.
    bool busy() const { return busy_ > 0; }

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
    /// Marks the wrapper busy for as long as it lives.
    class Busy {
    public:
        explicit Busy(ZorbAsset& asset) : asset_(asset) { ++asset_.busy_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        ~Busy() { --asset_.busy_; }

    private:
        ZorbAsset& asset_;
    };

    /// Marks the media as being loaded, stored or freed for as long as it lives: what the asset is asked
    /// meanwhile, its media size included, may call back for them again.
    class MovingMedia {
    public:
        explicit MovingMedia(ZorbAsset& asset) : asset_(asset), was_(asset.movingMedia_) {
            asset_.movingMedia_ = true;
        }
        MovingMedia(const MovingMedia&) = delete;
        MovingMedia& operator=(const MovingMedia&) = delete;
        ~MovingMedia() { asset_.movingMedia_ = was_; }

    private:
        ZorbAsset& asset_;
        bool was_;
    };

    /// The instances as they are now, each with a reference of its own.
    std::vector<KovPtr<KovSpriteInstance>> heldSprites() const;

    KovPtr<KovAsset> asset_;
    KovPtr<KovUnknown> callback_;
    int32_t caps_ = 0;
    uint32_t dirty_ = 0;
    bool propsLoaded_ = false;
    bool mediaLoaded_ = false;
    Rect defaultRect_;
    bool rectKnown_ = false;
    std::vector<KovPtr<KovSpriteInstance>> instances_;  ///< Newest first.
    int busy_ = 0;
    bool telling_ = false;       ///< The instances are being told of a change,
    bool broadcasting_ = false;  ///< or of a broadcast.
    bool movingMedia_ = false;   ///< The media are being loaded, stored or freed.
};

}  // namespace loom
